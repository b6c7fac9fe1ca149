// The player and on-screen controls as a chapter drops them in (the Player and Controls
// prefabs), played from the desktop: keys, mouse and buttons drive the same on-screen
// controls a finger would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestWorld.h"
#include "engine/core/Input.h"
#include "engine/data/SceneFile.h"
#include "engine/motor/CharacterCamera.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/DesktopControls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "game/interaction/CameraDragger.h"
#include "game/interaction/HandShot.h"
#include "game/interaction/InputSystem.h"
#include "game/interaction/MyCharacterController.h"
#include "game/interaction/MyPlayer.h"
#include "game/interaction/StretchHand.h"

namespace {

using eng::Key;
using eng::Vec3;
using Vex::InputManager::InputSystem;
using Vex::InputManager::InputType;

// Loads a small scene holding the Player and Controls prefabs and keeps direct pointers to the
// parts the tests look at. The objects belong to the engine inside w, so the pointers are good
// only while this struct lives, and copying is deleted because a copy would point into another
// world. The input state is global, so it is reset at both ends of the struct's life.
struct ControlsWorld {
    test::TestWorld w;
    MyPlayer* player = nullptr;
    MyCharacterController* controller = nullptr;
    eng::KinematicCharacterMotor* motor = nullptr;
    StretchHand* hands = nullptr;
    InputSystem* input = nullptr;
    eng::DesktopControls* desktop = nullptr;

    ControlsWorld() {
        // Wipes whatever an earlier test left in the global state, then parks the mouse far
        // outside the 1920x1080 screen so that it rests on no on-screen control.
        eng::Input::State() = {};
        eng::Input::State().mousePosition = {-1000, -1000};
        w.engine.screen().width = 1920;
        w.engine.screen().height = 1080;
        std::string error;
        // The floor is 1 thick and centred at -0.5, so its top is y = 0, where the player is
        // placed. The wall is 0.5 deep and centred at 8.25, so its near face is z = 8, the number
        // the cable check below relies on.
        const bool loaded = eng::SceneFile::LoadJson(eng::ParseJson(R"({"objects":[
            {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[40,1,40]}]},
            {"name":"Wall","layer":3,"position":[0,1.6,8.25],"components":[{"type":"BoxCollider","size":[6,6,0.5]}]},
            {"prefab":"Player","position":[0,0,0]},
            {"prefab":"Controls"}]})"),
                                                     "controls-test", error);
        // A constructor cannot use the ASSERT macros, since they return from the function, so a
        // failed load is only recorded here and the pointers below may then stay null.
        EXPECT_TRUE(loaded) << error;
        player = w.engine.FindObjectOfType<MyPlayer>();
        controller = w.engine.FindObjectOfType<MyCharacterController>();
        motor = w.engine.FindObjectOfType<eng::KinematicCharacterMotor>();
        hands = w.engine.FindObjectOfType<StretchHand>();
        input = w.engine.FindObjectOfType<InputSystem>();
        desktop = w.engine.FindObjectOfType<eng::DesktopControls>();
        w.Step(20);  // stand on the floor
    }
    // Runs before w is destroyed and drops keys, buttons and mouse capture a test left on, so the
    // next test does not start with them held.
    ~ControlsWorld() { eng::Input::State() = {}; }
    ControlsWorld(const ControlsWorld&) = delete;
    ControlsWorld& operator=(const ControlsWorld&) = delete;

    // Splits at the first slash only: "Controls/Joystick" finds the root "Controls" and then its
    // child "Joystick", while a longer path hands everything after the root to Transform::Find.
    // Gives null if either part is missing, and most callers dereference the result at once.
    eng::GameObject* Named(const std::string& path) const {
        const size_t slash = path.find('/');
        eng::GameObject* root = w.engine.Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        eng::Transform* t = root->transform().Find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    // Sets the raw state that the next step reads, so a key stays down until it is written false.
    // The parameter needs its full name because this method hides the eng::Key alias inside the
    // struct.
    static void Key(eng::Key k, bool down) { eng::Input::State().keys[static_cast<size_t>(k)] = down; }
    static void Mouse(eng::MouseButton b, bool down) { eng::Input::State().mouse[static_cast<size_t>(b)] = down; }
};

TEST(InputControls, ThePrefabsWireThemselvesUp) {
    ControlsWorld c;
    // Fatal, because each line below dereferences these pointers.
    ASSERT_TRUE(c.player && c.controller && c.motor && c.hands && c.input && c.desktop);
    EXPECT_EQ(c.player->joystick.Get(), c.Named("Controls/Joystick")->GetComponent<eng::Joystick>());
    EXPECT_EQ(c.controller->stretchHand.Get(), c.hands);
    EXPECT_EQ(c.controller->Motor.Get(), c.motor);
    EXPECT_EQ(c.motor->CharacterController, c.controller);
    // Holds only because the constructor has already run 20 steps.
    EXPECT_TRUE(c.motor->GroundingStatus.IsStableOnGround);
    EXPECT_EQ(c.motor->gameObject().tag(), "Player");
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->GetComponent<eng::CharacterCamera>(), c.player->OrbitCamera.Get());
    EXPECT_NEAR(cam->transform().position().y, c.motor->transform().position().y + 1.6f, 1e-3f);  // on the eye
    for (const char* name : {"JumpButton", "CrouchButton", "BlueHandButton", "RightHandButton"}) {
        eng::GameObject* b = c.Named(std::string("Controls/") + name);
        ASSERT_NE(b, nullptr) << name;
        // Looks the component up by the button's own type and expects the very same object back,
        // so two buttons sharing a type would fail here.
        EXPECT_EQ(c.input->GetInputComponent(b->GetComponent<Vex::InputManager::InputComponent>()->type),
                  b->GetComponent<Vex::InputManager::InputComponent>())
            << name;
    }
    // No hands before the pickups give them: launchers off, their buttons hidden.
    EXPECT_FALSE(c.hands->blueHand->gameObject().activeSelf());
    EXPECT_FALSE(c.hands->redHand->gameObject().activeSelf());
    EXPECT_FALSE(c.Named("Controls/BlueHandButton")->activeSelf());
    EXPECT_FALSE(c.Named("Controls/RightHandButton")->activeSelf());
    EXPECT_EQ(c.Named("Player/PlayerCamera/Launchers/LeftLauncher/BlueHand")->tag(), "BlueHand");
    EXPECT_EQ(c.Named("Player/PlayerCamera/Launchers/RightLauncher/RightHand")->tag(), "RedHand");
    for (const char* sprite : {"ui_disc", "ui_ring", "ui_icon_hand", "ui_icon_jump", "ui_icon_crouch"})
        EXPECT_NE(eng::SpriteLibrary::Find(sprite), nullptr) << sprite;
}

TEST(InputControls, SpaceHeldDownJumpsOnce) {
    ControlsWorld c;
    ControlsWorld::Key(Key::Space, true);
    int takeoffs = 0;
    bool rising = false;
    for (int i = 0; i < 120; ++i) {
        c.w.Step();
        // Counts the moments when the upward speed first passes 1, not the frames spent above it:
        // slow, fast, fast, slow adds one. A held key that jumped again on landing would add a
        // second.
        const bool up = c.motor->BaseVelocity.y > 1.f;
        takeoffs += up && !rising;
        rising = up;
    }
    ControlsWorld::Key(Key::Space, false);
    EXPECT_EQ(takeoffs, 1);
}

TEST(InputControls, TheKeysWalkTheJoystick) {
    ControlsWorld c;
    ControlsWorld::Key(Key::D, true);
    c.w.Run(0.5);
    ControlsWorld::Key(Key::D, false);
    // The player starts facing the wall along +z, so a step to the right moves it along +x and
    // leaves z almost unchanged.
    EXPECT_GT(c.motor->TransientPosition().x, 2.f);
    EXPECT_NEAR(c.motor->TransientPosition().z, 0.f, 0.05f);
}

TEST(InputControls, TheCapturedMouseLooksThroughTheDragArea) {
    ControlsWorld c;
    eng::InputState& s = eng::Input::State();
    s.mouseCaptured = true;
    s.mouseDelta = {100, 50};
    c.w.Step();
    // The look input is 0.13 per pixel with y turned over: 100 right gives 13 and 50 down gives
    // -6.5.
    EXPECT_NEAR(c.player->lookInputVector.x, 13.f, 1e-4f);
    EXPECT_NEAR(c.player->lookInputVector.y, -6.5f, 1e-4f);
    c.w.Step();
    // The test never clears the delta itself, so a zero here shows that one movement counts for
    // one frame only.
    EXPECT_EQ(c.player->lookInputVector, Vec3(0));
}

TEST(InputControls, TheMouseButtonsFireTheHandsOnceGiven) {
    ControlsWorld c;
    eng::InputState& s = eng::Input::State();
    s.mouseCaptured = true;
    // A press made while the hand is not yet given must leave it inactive and must not be saved up
    // for later.
    ControlsWorld::Mouse(eng::MouseButton::Left, true);
    c.w.Step(2);
    ControlsWorld::Mouse(eng::MouseButton::Left, false);
    c.w.Step();
    HandShot* left = c.hands->blueHand.Get();
    EXPECT_FALSE(left->gameObject().activeSelf());  // nothing to fire yet

    // Giving a hand also reveals its on-screen button, which the mouse press needs.
    c.hands->ShowHand(Hand::Blue);
    c.hands->ShowHand(Hand::Red);
    EXPECT_TRUE(c.Named("Controls/BlueHandButton")->activeSelf());
    ControlsWorld::Mouse(eng::MouseButton::Left, true);
    ControlsWorld::Mouse(eng::MouseButton::Right, true);
    c.w.Step();
    EXPECT_TRUE(left->IsShot());
    EXPECT_TRUE(c.hands->redHand->IsShot());
    // The shot has already picked the wall's collider in the frame of the press, before the hand
    // gets there.
    EXPECT_EQ(left->Target(), c.Named("Wall")->GetComponent<eng::Collider>());
    ControlsWorld::Mouse(eng::MouseButton::Left, false);
    ControlsWorld::Mouse(eng::MouseButton::Right, false);
    c.w.Run(0.5);
    // Out on the wall, its cable drawn from the launcher to the wrist.
    EXPECT_TRUE(left->CanShoot() && left->IsShot());
    auto* cable = c.Named("Player/PlayerCamera/Launchers/LeftLauncher/Cable")->GetComponent<eng::LineRenderer>();
    ASSERT_TRUE(cable->enabled());
    const std::vector<Vec3> points = cable->WorldPositions();
    ASSERT_GE(points.size(), 2u);
    // The wall's near face is at 8, so the cable should end at about 7.77.
    EXPECT_NEAR(points.back().z, 8.f - 0.23f, 0.05f);  // the wrist, short of the palm tip on the wall
}

// The last room of chapter 1 is 3.5 m high: a jump there takes the head right up to it.
TEST(InputControls, AJumpUnderALowCeilingKeepsTheViewUnderIt) {
    ControlsWorld c;
    auto* ceiling = c.w.Create("Ceiling");
    // Centred at 3.65 and 0.3 thick, so the underside is at 3.5.
    ceiling->transform().SetPosition({0, 3.65f, 0});
    ceiling->AddComponent<eng::BoxCollider>()->size = {40, 0.3f, 40};
    c.w.Step();
    ControlsWorld::Key(Key::Space, true);
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        c.w.Step();
        // Released after the first step, which makes this a single tap, and the loop then follows
        // the whole jump to catch its highest point.
        ControlsWorld::Key(Key::Space, false);
        highest = std::max(highest, eng::Camera::main()->transform().position().y);
    }
    // The eye stands at 1.6, so this demands a real rise of more than 1.4. Without it the upper
    // limit below would also pass for a jump that never happened.
    EXPECT_GT(highest, 3.f) << "the jump reached the ceiling";
    // The camera must stay its own obstruction radius below the underside, with a millimetre to
    // spare for rounding.
    EXPECT_LT(highest, 3.5f - c.player->OrbitCamera->obstructionCheckRadius + 1e-3f);
}

}  // namespace
