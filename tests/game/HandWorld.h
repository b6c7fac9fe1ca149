/*
 * Builds one playable scene per HandWorld object and gives tests the handles to drive and read it.
 * The constructor resets the global input state, builds sound in a batch of its own, then floor,
 * player, controls and quest in a second batch, and takes one step before silencing the effects. A
 * test then places targets with Wall, presses buttons through Down and Up, which go by way of the
 * event system, and reads the outcome with StateOf, TipOf and Sounding. The build order matters,
 * because later steps use pointers that earlier ones filled in.
 */
#pragma once
// A small chapter scene built in code for the player's input and the hand launcher: saved
// data and a sound manager with named effect clips, a floor, the player (motor, controller,
// launchers, input collector), a first-person camera at (0, 1.6, 0) looking along +Z with the
// two launchers under it, the four on-screen buttons with their button system and look area,
// a joystick, and one quest so quest-bound props react.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SavedDataFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Tween.h"
#include "engine/motor/CharacterCamera.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/BaseQuest.h"
#include "game/core/GameManager.h"
#include "game/interaction/CameraDragger.h"
#include "game/interaction/HandShot.h"
#include "game/interaction/InputComponent.h"
#include "game/interaction/InputSystem.h"
#include "game/interaction/MyCharacterController.h"
#include "game/interaction/MyPlayer.h"
#include "game/interaction/StretchHand.h"
#include "game/interaction/Tags.h"
#include "game/ui/AudioKey.h"
#include "game/ui/SoundManager.h"

namespace handtest {

using Vex::InputManager::InputComponent;
using Vex::InputManager::InputSystem;
using Vex::InputManager::InputType;
using Vex::Scripts::UI::CameraDragger;

// A quest that writes down the steps its objects report.
struct StepQuest : BaseQuest {
    // Kept in the order reported and with repeats, so a test comparing the whole vector also
    // catches a step that was reported twice.
    std::vector<int> steps;
    void OnDoStep(int indexInQuest) override { steps.push_back(indexInQuest); }
};

// The four launcher states, read off the three flags.
enum class ShotState { Home, FlyingOut, Attached, Returning, Invalid };

inline const char* Name(ShotState s) {
    switch (s) {
        case ShotState::Home:
            return "Home";
        case ShotState::FlyingOut:
            return "FlyingOut";
        case ShotState::Attached:
            return "Attached";
        case ShotState::Returning:
            return "Returning";
        case ShotState::Invalid:
            return "Invalid";
    }
    return "?";
}
inline std::ostream& operator<<(std::ostream& os, ShotState s) { return os << Name(s); }

// Three flags give eight combinations and four of them are named; the rest, such as not shot,
// ready, but unable to shoot, come out as Invalid. FlyingOut and Attached differ only in CanShoot,
// Home and Returning only in IsReadyToShot.
inline ShotState StateOf(const HandShot& h) {
    const bool shot = h.IsShot(), ready = h.IsReadyToShot(), can = h.CanShoot();
    if (!shot && ready && can) return ShotState::Home;
    if (shot && !ready && !can) return ShotState::FlyingOut;
    if (shot && !ready && can) return ShotState::Attached;
    if (!shot && !ready && can) return ShotState::Returning;
    return ShotState::Invalid;
}

// The pointers below are plain handles that the Build methods fill in; this struct deletes none of
// them.
struct HandWorld : gametest::SavedDataScope {
    SoundManager* sound = nullptr;
    std::vector<eng::AudioSource*> sfx;  // one-shot sources, then the loop source
    StepQuest* quest = nullptr;
    GameManager* gm = nullptr;

    eng::GameObject* playerGo = nullptr;
    eng::KinematicCharacterMotor* motor = nullptr;
    MyCharacterController* controller = nullptr;
    StretchHand* stretch = nullptr;
    MyPlayer* player = nullptr;
    eng::Camera* cam = nullptr;
    eng::CharacterCamera* rig = nullptr;
    eng::Transform* eye = nullptr;

    HandShot* left = nullptr;
    HandShot* right = nullptr;
    eng::Transform* blueHand = nullptr;
    eng::Transform* rightHand = nullptr;
    eng::GameObject* redModel = nullptr;
    eng::GameObject* maceModel = nullptr;
    eng::GameObject* greenModel = nullptr;
    eng::GameObject* electricFx = nullptr;
    eng::MeshRenderer* greenSkin = nullptr;

    eng::Canvas* canvas = nullptr;
    InputSystem* input = nullptr;
    // Button, Down and Up index this with the numeric value of InputType, while BuildControls
    // fills slots 0 to 3 by hand. The two must agree, or a test presses the wrong button.
    InputComponent* buttons[4] = {};  // by InputType
    CameraDragger* dragger = nullptr;
    eng::Joystick* joystick = nullptr;

    // launchersActive false: both launchers start switched off, as before any pickup.
    // cameraOnBody: the camera rides under the player's body, as in the player prefab.
    explicit HandWorld(bool launchersActive = true, bool cameraOnBody = false) {
        w.dt = 1.0 / 60.0;
        eng::Input::State() = {};
        // Parks the mouse far outside the 1920 by 1080 screen, so it rests on none of the
        // controls.
        eng::Input::State().mousePosition = {-1000, -1000};
        w.engine.screen().width = 1920;
        w.engine.screen().height = 1080;
        StartManager();
        BuildSound();
        // The order inside this batch counts: BuildPlayer makes the camera before the launchers
        // that hang under it, and BuildQuest passes on the motor that BuildPlayer made.
        w.engine.BeginBatch();
        BuildFloor();
        BuildPlayer(launchersActive, cameraOnBody);
        BuildControls();
        BuildQuest();
        w.engine.EndBatch();
        w.Step();  // physics takes in the scene before anything aims at it
        // Stops effects that began while the scene started, so a test's first Sounding() lists
        // just what the test caused. The background source is not in sfx and is left alone.
        Silence();
    }
    // The input state is global and outlives this object, so it is cleared here too; otherwise a
    // held key or touch would leak into the next test.
    ~HandWorld() { eng::Input::State() = {}; }
    HandWorld(const HandWorld&) = delete;
    HandWorld& operator=(const HandWorld&) = delete;

    // A solid box straight ahead of the camera whose near face is `distance` from it.
    eng::GameObject* Wall(const std::string& name, float distance, const std::string& tag = "Untagged", int layer = 3,
                          eng::Vec3 size = {4, 4, 0.5f}) {
        eng::GameObject* go = w.Create(name);
        go->SetTag(tag);
        go->SetLayer(layer);
        // The box is centred half its depth beyond the face: distance 5 with depth 0.5 puts the
        // centre at z 5.25 and the near face at 5. This holds while the camera stands at z 0
        // looking along +Z.
        go->transform().SetPosition({0, 1.6f, distance + size.z * 0.5f});
        go->AddComponent<eng::BoxCollider>()->size = size;
        return go;
    }
    // Lets the physics world take in objects made since the last step.
    void Sync() { eng::Physics::Get().SyncTransforms(); }

    // Where the palm tip of a launcher's hand is.
    eng::Vec3 TipOf(const HandShot& h) const { return h.point->position(); }

    // Effects sounding now (clips on busy one-shot sources), in source order.
    std::vector<std::string> Sounding() const {
        std::vector<std::string> out;
        // Stops one short of the end to leave out the loop source. Adding to i, not subtracting
        // from size(), keeps an empty list from wrapping round to a huge bound.
        for (size_t i = 0; i + 1 < sfx.size(); ++i)
            if (sfx[i]->isPlaying() && sfx[i]->clip) out.push_back(sfx[i]->clip->name());
        return out;
    }
    // Unlike Sounding, this covers the loop source as well.
    void Silence() {
        for (eng::AudioSource* s : sfx) s->Stop();
    }

    // A finger on an on-screen button, through the event system, as a player presses it.
    void Down(InputType t, int pointer = 1) {
        // Layout runs first so that the button's screen rectangle is current when CenterOf reads
        // it.
        eng::UiSystem::Get().Layout();
        eng::EventSystem::Get().PointerDown(pointer, CenterOf(t));
    }
    // Pass the same pointer number as in Down. Different numbers let a test hold several buttons
    // at once.
    void Up(InputType t, int pointer = 1) { eng::EventSystem::Get().PointerUp(pointer, CenterOf(t)); }
    eng::Vec2 CenterOf(InputType t) const {
        return buttons[static_cast<int>(t)]->GetComponent<eng::RectTransform>()->screenCenter();
    }
    InputComponent* Button(InputType t) const { return buttons[static_cast<int>(t)]; }

private:
    static eng::AudioClipPtr Tone(const std::string& name, double seconds) {
        // Adding 0.5 rounds the sample count before the cast cuts it off: 10 seconds give 441000
        // samples. The constant level is enough, since tests look at clip names and not at the
        // sound.
        return eng::AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 44100 + 0.5), 0.25f));
    }
    eng::AudioSource* Source(eng::GameObject* parent, const std::string& name) {
        auto* s = w.Create(name, &parent->transform())->AddComponent<eng::AudioSource>();
        s->playOnAwake = false;
        return s;
    }
    void BuildSound() {
        w.engine.BeginBatch();
        eng::GameObject* go = w.Create("SoundManager");
        sound = go->AddComponent<SoundManager>();
        eng::AudioSource* bg = Source(go, "Bg");
        // Five one-shot sources and, last, the loop source. Sounding relies on the loop source
        // being at the end.
        for (int i = 0; i < 6; ++i) sfx.push_back(Source(go, fmt::format("Sfx{}", i)));
        sound->bgAudioSource = bg;
        for (eng::AudioSource* s : sfx) sound->sfxAudioSources.emplace_back(s);
        // Clips are pushed in key order, so a clip's index equals its AudioKey number. Both lists
        // count from 0, each on its own.
        for (int i = 0; i < AudioKeys::kBackgroundCount; ++i)
            sound->bgClips.push_back(Tone(AudioKeys::BackgroundName(static_cast<AudioKey>(i)), 10.0));
        for (int i = 0; i < AudioKeys::kEffectCount; ++i)
            sound->sfxClips.push_back(Tone(AudioKeys::EffectName(static_cast<AudioKey>(i)), 1.0));
        w.engine.EndBatch();
    }

    void BuildFloor() {
        eng::GameObject* floor = w.Create("Floor");
        // The box is 1 thick, so a centre at -0.5 puts the walking surface at y 0.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<eng::BoxCollider>()->size = {200, 1, 200};
    }

    eng::Transform* HandObject(const std::string& name, const std::string& tag, eng::Transform* launcher) {
        eng::GameObject* go = w.Create(name, launcher);
        go->SetTag(tag);
        auto* c = go->AddComponent<eng::SphereCollider>();
        // A trigger on a kinematic body reports contacts without being pushed about or falling.
        c->isTrigger = true;
        c->radius = 0.1f;
        // The sphere reaches 0.06 + 0.1 = 0.16 forward, 0.04 beyond the tip that Launcher places
        // at 0.12.
        c->center = {0, 0, 0.06f};  // reaches past the palm tip, so the hand touches what it lands on
        auto* rb = go->AddComponent<eng::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        return &go->transform();
    }
    HandShot* Launcher(const std::string& name, Hand type, eng::Vec3 at, eng::Transform*& handOut,
                       const std::string& tag, bool active) {
        eng::GameObject* go = w.Create(name, &cam->transform());
        go->transform().SetLocalPosition(at);
        handOut = HandObject(name + "Hand", tag, &go->transform());
        eng::GameObject* tip = w.Create("Tip", handOut);
        tip->transform().SetLocalPosition({0, 0, 0.12f});
        auto* h = go->AddComponent<HandShot>();
        h->type = type;
        h->hand = handOut;
        h->point = &tip->transform();
        h->fpsCam = cam;
        // Switched last, once the hand, tip and camera are wired; switching the launcher off takes
        // its child hand along.
        go->SetActive(active);
        return h;
    }

    void BuildPlayer(bool launchersActive, bool cameraOnBody) {
        playerGo = w.Create("Player");
        playerGo->SetTag(Tags::Player);
        motor = playerGo->AddComponent<eng::KinematicCharacterMotor>();
        motor->capsuleRadius = 0.35f;
        motor->capsuleHeight = 1.8f;
        // Half of the 1.8 height, so the capsule spans y 0 to 1.8 above the player's origin and
        // its foot meets the floor's surface.
        motor->capsuleYOffset = 0.9f;
        controller = playerGo->AddComponent<MyCharacterController>();
        controller->Motor = motor;
        stretch = playerGo->AddComponent<StretchHand>();
        controller->stretchHand = stretch;
        eye = &w.Create("Eye", &playerGo->transform())->transform();
        eye->SetLocalPosition({0, 1.6f, 0});

        eng::GameObject* camGo = w.Create("PlayerCamera", cameraOnBody ? &playerGo->transform() : nullptr);
        camGo->SetTag("MainCamera");
        // Set in world space, so the camera starts at the same spot whether or not it has the
        // player as parent.
        camGo->transform().SetPosition({0, 1.6f, 0});
        cam = camGo->AddComponent<eng::Camera>();
        rig = camGo->AddComponent<eng::CharacterCamera>();
        // Zero distance keeps the orbit rig at the follow point, which makes the view
        // first-person.
        rig->defaultDistance = rig->minDistance = 0;
        rig->defaultVerticalAngle = 0;

        left = Launcher("LeftLauncher", Hand::Blue, {-0.25f, -0.2f, 0.4f}, blueHand, Tags::BlueHand, launchersActive);
        right = Launcher("RightLauncher", Hand::Red, {0.25f, -0.2f, 0.4f}, rightHand, Tags::RedHand, launchersActive);
        redModel = w.Create("RedModel", rightHand);
        maceModel = w.Create("MaceModel", rightHand);
        maceModel->SetActive(false);
        greenModel = w.Create("GreenModel", rightHand);
        greenModel->SetActive(false);
        greenSkin = greenModel->AddComponent<eng::MeshRenderer>();
        greenSkin->SetMaterial(eng::Material::Create("test_green_skin"));
        electricFx = w.Create("ElectricFx", rightHand);
        electricFx->SetActive(false);
        right->redHand = redModel;
        right->maceHand = maceModel;
        right->greenHand = greenModel;
        right->electricFx = electricFx;
        right->skinHand = greenSkin;
        // On StretchHand these fields hold launchers, whereas HandShot's redHand, set above, is a
        // model.
        stretch->blueHand = left;
        stretch->redHand = right;

        player = playerGo->AddComponent<MyPlayer>();
        player->OrbitCamera = rig;
        player->CameraFollowPoint = eye;
        player->Character = controller;
    }

    InputComponent* MakeButton(const std::string& name, InputType type, float x, float y) {
        auto* rt = eng::RectTransform::Create(name, &canvas->transform());
        // The anchor is the top-left corner and y grows upwards, hence the minus. A button at
        // (1700, 900) covers 1700 to 1850 across and 900 to 1050 down, with its centre at (1775,
        // 975).
        rt->Place({0, 1}, {x, -y}, {150, 150});  // top-left corner at (x, y) screen pixels
        rt->gameObject().AddComponent<eng::Image>();
        auto* c = rt->gameObject().AddComponent<InputComponent>();
        c->type = type;
        return c;
    }
    void BuildControls() {
        canvas = eng::Canvas::Create("Controls");
        canvas->scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
        auto* area = eng::RectTransform::Create("DragArea", &canvas->transform());
        // Covers the right half of the screen. The four buttons lie inside this rectangle, while
        // the joystick, ending at x 400, lies outside it.
        area->Place({0, 1}, {960, 0}, {960, 1080});
        area->gameObject().AddComponent<eng::Image>()->color = {0, 0, 0, 0};
        dragger = area->gameObject().AddComponent<CameraDragger>();
        auto* stick = eng::RectTransform::Create("Joystick", &canvas->transform());
        stick->Place({0, 1}, {100, 700}, {300, 300});
        stick->gameObject().AddComponent<eng::Image>();
        joystick = stick->gameObject().AddComponent<eng::Joystick>();
        buttons[0] = MakeButton("JumpButton", InputType::Jump, 1700, 900);
        buttons[1] = MakeButton("CrouchButton", InputType::Crouch, 1500, 900);
        buttons[2] = MakeButton("BlueHandButton", InputType::BlueHand, 1500, 700);
        buttons[3] = MakeButton("RightHandButton", InputType::RedHand, 1700, 700);
        input = canvas->gameObject().AddComponent<InputSystem>();
    }

    void BuildQuest() {
        eng::GameObject* go = w.Create("Quest0");
        quest = go->AddComponent<StepQuest>();
        quest->startPos = &w.Create("Start", &go->transform())->transform();
        gm = w.Create("GameManager")->AddComponent<GameManager>();
        gm->character = motor;
        // The chapter data and questList each get one entry, so quest index 0 means the same quest
        // in both.
        gm->_chapterInfor.allQuest.push_back({"Quest 0", "hint_0", "icon_0"});
        gm->questList.emplace_back(quest);
    }
};

}  // namespace handtest
