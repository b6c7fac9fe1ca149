/*
 * Builds a furnished basement room entirely in code and registers it as the scene "Sandbox". The
 * startup hook at the end runs the registration, which hands SceneManager a builder; that builder
 * calls BuildSandboxScene, which sets up fog and camera and then adds room, props, lights, effects
 * and on-screen controls. The parts share no variables beyond kBulbZ: they fit together because
 * their coordinates agree, in metres with the floor's top at y 0 and the ceiling at y 4. Moving a
 * prop therefore means moving its light, glow or cable as well.
 */
#include "tools/Sandbox.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Startup.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/Text.h"

namespace tools {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec3;

// The hanging bulb hangs just in front of the crates, so their faces towards the camera
// catch its light.
constexpr float kBulbZ = -0.7f;

// pos is the middle of the shape, so something standing on the floor has y at half its height: the
// 1.1 m barrel sits at 0.55. A material name that is not found leaves the renderer's materials as
// they were.
GameObject* Prop(const std::string& name, const std::string& shape, const Vec3& pos, const Vec3& size,
                 const std::string& material, const Vec3& euler = {0, 0, 0}) {
    GameObject* go = eng::Engine::Get().CreateObject(name);
    go->transform().SetPosition(pos);
    go->transform().SetEulerAngles(euler);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = shape;
    r->size = size;
    if (auto m = eng::Material::Find(material)) r->materials = {m};
    return go;
}

// Kind-specific settings are left to the caller through the returned light, as with the spot's
// cone angle.
eng::Light* AddLight(const std::string& name, eng::LightKind kind, const Vec3& pos, const Color& color, float intensity,
                     float range, const Vec3& euler = {0, 0, 0}) {
    GameObject* go = eng::Engine::Get().CreateObject(name);
    go->transform().SetPosition(pos);
    go->transform().SetEulerAngles(euler);
    auto* l = go->AddComponent<eng::Light>();
    l->kind = kind;
    l->color = color;
    l->intensity = intensity;
    l->range = range;
    return l;
}

void BuildRoom() {
    // A basement 12 m wide, 4 m high and 18 m deep; the camera stands near the entrance.
    // Floor, ceiling and side walls in 6 m pieces: each piece is lit only by the lamps that
    // reach it, which keeps the per-pixel work down on software renderers. Their textures
    // are laid in world space, so the seams do not show.
    for (int i = 0; i < 3; ++i) {
        // z takes -6, 0 and 6, so three 6 m pieces run from -9 to 9; x below takes -3 and 3, so
        // two pieces run from -6 to 6.
        const float z = -6 + 6 * static_cast<float>(i);
        const std::string n = std::to_string(i);
        for (int j = 0; j < 2; ++j) {
            const float x = -3 + 6 * static_cast<float>(j);
            // Slabs are 0.2 m thick and centred 0.1 m outside the room, which puts the floor's top
            // at exactly 0 and the ceiling's underside at 4.
            Prop("Floor" + n + std::to_string(j), "box", {x, -0.1f, z}, {6, 0.2f, 6}, "floor_tiles");
            Prop("Ceiling" + n + std::to_string(j), "box", {x, 4.1f, z}, {6, 0.2f, 6}, "concrete");
        }
        // The same 0.1 m offset puts the inner faces at x -6 and 6, flush with the edges of the
        // floor pieces.
        Prop("WallLeft" + n, "box", {-6.1f, 2, z}, {0.2f, 4, 6}, "brick_wall");
        Prop("WallRight" + n, "box", {6.1f, 2, z}, {0.2f, 4, 6}, "brick_wall");
    }
    Prop("WallBack", "box", {0, 2, 9.1f}, {12, 4, 0.2f}, "brick_wall");
    Prop("WallFront", "box", {0, 2, -9.1f}, {12, 4, 0.2f}, "brick_wall");
    Prop("PillarLeft", "cylinder", {-3, 2, 3}, {0.6f, 4, 0.6f}, "concrete");
    Prop("PillarRight", "cylinder", {3, 2, 3}, {0.6f, 4, 0.6f}, "concrete");
    // A cylinder's length runs along y, so the quarter turn about x lays its 18 m along the whole
    // depth of the room.
    Prop("Pipe", "cylinder", {-5.6f, 3.5f, 0}, {0.25f, 18, 0.25f}, "rust_metal", {90, 0, 0});
}

void BuildProps() {
    Prop("RedCrate", "box", {-1.6f, 0.5f, 0.5f}, {1, 1, 1}, "red_paint", {0, 15, 0});
    Prop("WoodCrate", "box", {-2.4f, 0.4f, 1.6f}, {0.8f, 0.8f, 0.8f}, "wood_crate", {0, -20, 0});
    // Rests on the red crate: that one's top is at 0.5 + 0.5 = 1, and this one's underside is at
    // 1.3 - 0.3 = 1.
    Prop("TopCrate", "box", {-1.7f, 1.3f, 0.6f}, {0.6f, 0.6f, 0.6f}, "wood_crate", {0, 40, 0});
    Prop("Barrel", "cylinder", {2.2f, 0.55f, 0.2f}, {0.7f, 1.1f, 0.7f}, "blue_plastic");
    Prop("Cone", "cone", {0.9f, 0.35f, -1.8f}, {0.45f, 0.7f, 0.45f}, "hazard_stripes");
    Prop("Ramp", "ramp", {-3.8f, 0.4f, 5.5f}, {1.6f, 0.8f, 2.4f}, "dark_metal", {0, 90, 0});
    Prop("Ball", "sphere", {0.4f, 0.3f, 2.2f}, {0.6f, 0.6f, 0.6f}, "green_paint");
    // A pale figure waiting at the back, half lost in the fog.
    Prop("Figure", "capsule", {1.2f, 1, 7}, {0.55f, 2, 0.45f}, "cloth_dark");
    // The head's underside is at 2.15 - 0.21 = 1.94 and the body's top at 2, so the two overlap by
    // 6 cm and show no gap.
    Prop("FigureHead", "sphere", {1.2f, 2.15f, 7}, {0.36f, 0.42f, 0.36f}, "skin_pale");
    // Glowing things: the orb on its stand, the exit sign, a bulb on its cable.
    Prop("OrbStand", "cylinder", {2.6f, 0.45f, 4.2f}, {0.5f, 0.9f, 0.5f}, "dark_metal");
    // The stand ends at 0.9 and the orb begins at 1.2 - 0.25 = 0.95, so it floats 5 cm above it.
    // OrbAura is placed at the same centre.
    Prop("Orb", "sphere", {2.6f, 1.2f, 4.2f}, {0.5f, 0.5f, 0.5f}, "glow_red");
    // The sign's back is at 8.95 + 0.05 = 9, flush with the inner face of the back wall.
    Prop("ExitSign", "box", {-2.5f, 3.2f, 8.95f}, {1.2f, 0.4f, 0.1f}, "glow_green");
    Prop("Bulb", "sphere", {-1, 3.2f, kBulbZ}, {0.14f, 0.18f, 0.14f}, "bulb_warm");
    // The shade spans y 3.255 to 3.505 and the bulb's top is at 3.29, so the bulb peeks out from
    // below it.
    Prop("Lampshade", "cone", {-1, 3.38f, kBulbZ}, {0.5f, 0.25f, 0.5f}, "dark_metal");
}

void BuildLights() {
    using eng::LightKind;
    // Sits just under the bulb, whose lowest point is 3.11, so the light's origin is outside the
    // bulb and the shade.
    AddLight("BulbLight", LightKind::Point, {-1, 3.0f, kBulbZ}, Color(1, 0.8f, 0.55f), 3, 7);
    // Placed 0.4 m nearer the camera than the orb's centre, outside its 0.25 m radius, so the side
    // of the stand facing the viewer is lit.
    AddLight("OrbLight", LightKind::Point, {2.6f, 1.3f, 3.8f}, Color(1, 0.15f, 0.1f), 2.2f, 4);
    AddLight("ExitLight", LightKind::Point, {-2.5f, 3.0f, 8.4f}, Color(0.2f, 1, 0.35f), 1.4f, 4);
    // A cold spot from a hole in the ceiling onto the back of the room.
    auto* spot = AddLight("CeilingSpot", LightKind::Spot, {1.2f, 3.9f, 6}, Color(0.55f, 0.7f, 1), 3.5f, 7, {90, 0, 0});
    // The light points straight down after its 90 degree pitch, and its range of 7 is more than
    // the 3.9 m to the floor. Its axis meets the floor 1 m in front of the pale figure.
    spot->spotAngle = 50;
}

void BuildEffects() {
    eng::Engine& e = eng::Engine::Get();

    GameObject* glow = e.CreateObject("BulbGlow");
    glow->transform().SetPosition({-1, 3.1f, kBulbZ});
    auto* s = glow->AddComponent<eng::SpriteRenderer>();
    s->texture = "glow";
    s->billboard = true;
    // Additive blending makes the sprite brighten what is behind it, so its dim colour reads as a
    // halo around the bulb.
    s->additive = true;
    s->size = {1.1f, 1.1f};
    s->color = Color(0.5f, 0.38f, 0.22f, 1);

    GameObject* cable = e.CreateObject("Cable");
    auto* line = cable->AddComponent<eng::LineRenderer>();
    line->width = 0.025f;
    line->color = Color(0.05f, 0.05f, 0.05f, 1);
    // Runs from the ceiling to 3.4, which is inside the lampshade, so the lower end is hidden.
    line->positions = {{-1, 4, kBulbZ}, {-1, 3.4f, kBulbZ}};

    GameObject* loose = e.CreateObject("LooseCable");
    auto* sag = loose->AddComponent<eng::LineRenderer>();
    sag->width = 0.035f;
    sag->color = Color(0.08f, 0.07f, 0.06f, 1);
    // Counting to 12 inclusive gives 13 points, so t reaches both 0 and 1 and the cable has both
    // its ends.
    for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12.f;
        // 4t(1 - t) is 0 at both ends and 1 in the middle, so 1.1 is the depth of the sag: y is
        // 3.9 at the ends, 3.075 at t = 0.25 and 2.8 at t = 0.5.
        sag->positions.push_back({-5.5f + t * 4.5f, 3.9f - 1.1f * 4 * t * (1 - t), 2.5f + t * 1.5f});
    }

    GameObject* smoke = e.CreateObject("Smoke");
    smoke->transform().SetPosition({3.5f, 0.1f, 5.5f});
    auto* ps = smoke->AddComponent<eng::ParticleSystem>();
    ps->seed = 11;
    ps->ApplyPreset("smoke");

    GameObject* sparks = e.CreateObject("Sparks");
    sparks->transform().SetPosition({1.2f, 3.9f, 6});
    // Half a turn about x points the emitter's up axis at the floor. It hangs 10 cm below the
    // ceiling, at the same point as CeilingSpot.
    sparks->transform().SetEulerAngles({180, 0, 0});
    auto* sp = sparks->AddComponent<eng::ParticleSystem>();
    sp->seed = 5;
    sp->ApplyPreset("sparks");
    // Set after ApplyPreset, so that the preset cannot overwrite it; the aura's colours below
    // follow the same order.
    sp->emissionRate = 18;

    GameObject* aura = e.CreateObject("OrbAura");
    aura->transform().SetPosition({2.6f, 1.2f, 4.2f});
    auto* au = aura->AddComponent<eng::ParticleSystem>();
    au->seed = 3;
    au->ApplyPreset("aura");
    au->startColor = Color(1, 0.25f, 0.15f, 0.7f);
    // The end colour has alpha 0, so particles fade out instead of vanishing at the end of their
    // life.
    au->endColor = Color(0.6f, 0.05f, 0.02f, 0);
}

// paint is a plain function pointer, so the lambdas passed in cannot capture anything and must
// carry their sizes as constants matching w and h.
eng::Sprite Painted(const char* name, int w, int h, void (*paint)(eng::Texture&)) {
    auto tex = eng::Texture::Create(w, h, name);
    paint(*tex);
    return eng::Sprite::Of(tex, name);
}

// Creates a RectTransform under parent, places it and returns the new G on the same object. pos is
// an offset from the anchor with y pointing up, so elements at the right or top edge need negative
// values to move inwards: {-120, 120} from the bottom right corner goes left and up.
template <typename G>
G* UiElement(const std::string& name, eng::Transform* parent, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
    auto* rt = eng::RectTransform::Create(name, parent);
    rt->Place(anchor, pos, size);
    return rt->gameObject().template AddComponent<G>();
}

// The on-screen controls of the phone version over the room: an action button, a quest line
// with coloured words and an icon, a half-spent hold timer and the movement stick.
void BuildUi() {
    using eng::Vec2;
    eng::Canvas* canvas = eng::Canvas::Create("HUD");
    eng::Transform* root = &canvas->transform();

    // Disc, ring and pill are painted white so that each Image can tint them with its own colour;
    // the disc serves both the timer and the stick's knob. A radius of 62 around 64 leaves 2
    // pixels free at each edge of the 128 pixel texture.
    const eng::Sprite disc = Painted("disc", 128, 128, [](eng::Texture& t) {
        eng::SpritePainter::FillCircle(t, {64, 64}, 62, {1, 1, 1, 1});
    });
    const eng::Sprite ring = Painted("ring", 128, 128, [](eng::Texture& t) {
        eng::SpritePainter::Ring(t, {64, 64}, 58, 6, {1, 1, 1, 1});
    });
    const eng::Sprite pill = Painted("pill", 256, 96, [](eng::Texture& t) {
        eng::SpritePainter::RoundedRect(t, {2, 2, 252, 92}, 40, {1, 1, 1, 1});
    });
    // Painted in its final yellow, unlike the white shapes, because it is shown through the quest
    // text and no Image tints it.
    const eng::Sprite star = Painted("star", 64, 64, [](eng::Texture& t) {
        eng::SpritePainter::Star(t, {32, 32}, 5, 30, 13, {1, 0.85f, 0.3f, 1});
    });

    // Action button, bottom right.
    auto* button = UiElement<eng::Image>("UseButton", root, {1, 0}, {-120, 120}, {300, 110});
    button->sprite = pill;
    button->color = Color(0.85f, 0.22f, 0.12f, 0.95f);
    button->gameObject().AddComponent<eng::Button>();
    // A child of the button anchored at its centre, so the label moves along with it.
    auto* label = UiElement<eng::Text>("Label", &button->transform(), {0.5f, 0.5f}, {0, 0}, {200, 80});
    label->text = "USE";
    label->fontSize = 46;
    label->alignment = eng::TextAnchor::MiddleCenter;
    label->color = Color(1, 0.95f, 0.9f, 1);

    // Quest line, top left, with a star icon from its own sheet.
    auto* quest = UiElement<eng::Text>("Quest", root, {0, 1}, {60, -50}, {1100, 70});
    quest->fontSize = 44;
    quest->text = "Find the <color=#ff5040>red key</color> and reach the <color=#50ff80>exit</color> <sprite=0>";
    quest->color = Color(0.92f, 0.9f, 0.85f, 1);
    auto sheet = std::make_shared<eng::SpriteSheet>();
    // The star is the first sprite added, which makes it index 0, the one that the sprite tag in
    // the quest text asks for.
    sheet->Add(star);
    quest->spriteSheet = sheet;

    // A hold-to-use timer, half gone, top right.
    auto* timerBack = UiElement<eng::Image>("TimerBack", root, {1, 1}, {-80, -60}, {150, 150});
    timerBack->sprite = ring;
    timerBack->color = Color(1, 1, 1, 0.25f);
    // Same anchor, offset and size as TimerBack, so the half disc lines up with the faint ring;
    // change both together.
    auto* timer = UiElement<eng::Image>("Timer", root, {1, 1}, {-80, -60}, {150, 150});
    timer->sprite = disc;
    timer->color = Color(0.95f, 0.75f, 0.2f, 0.85f);
    timer->fillMethod = eng::FillMethod::Radial360;
    timer->fillAmount = 0.5f;

    // Movement stick, bottom left.
    auto* stickBack = UiElement<eng::Image>("Stick", root, {0, 0}, {120, 120}, {260, 260});
    stickBack->sprite = ring;
    stickBack->color = Color(1, 1, 1, 0.45f);
    auto* knob = UiElement<eng::Image>("Knob", &stickBack->transform(), {0.5f, 0.5f}, {0, 0}, {110, 110});
    knob->sprite = disc;
    knob->color = Color(1, 1, 1, 0.6f);
    // The Joystick sits on the ring and is given the knob as its handle, so the knob has to exist
    // first.
    auto* stick = stickBack->gameObject().AddComponent<eng::Joystick>();
    stick->handle = knob->rectTransform();
}

}  // namespace

void BuildSandboxScene() {
    eng::Engine& e = eng::Engine::Get();

    GameObject* settings = e.CreateObject("RenderSettings");
    auto* rs = settings->AddComponent<eng::RenderSettings>();
    rs->ambientColor = Color(0.11f, 0.12f, 0.15f);
    rs->fogColor = Color(0.065f, 0.075f, 0.085f);
    rs->fogStart = 1.5f;
    // The figure is about 13.5 m from the camera and the back wall 15.5 m, both short of 18, so
    // they are dimmed by the fog but not swallowed.
    rs->fogEnd = 18;
    rs->rim = 0.25f;
    rs->vignette = 0.55f;

    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    // Eye height, 2.5 m in from the front wall, looking along z with a slight downward tilt of 8
    // degrees.
    cam->transform().SetPosition({0, 1.65f, -6.5f});
    cam->transform().SetEulerAngles({8, 0, 0});
    auto* c = cam->AddComponent<eng::Camera>();
    c->fieldOfView = 62;
    c->farClip = 40;

    BuildRoom();
    BuildProps();
    BuildLights();
    BuildEffects();
    BuildUi();
}

// The builder leaves its error string untouched and returns true, since building from code has no
// failure to report.
void RegisterSandboxScene() {
    eng::SceneManager::Register("Sandbox", [](std::string&) {
        BuildSandboxScene();
        return true;
    });
}

}  // namespace tools

// Stands outside the namespace, hence the qualified name. Nothing else here calls
// RegisterSandboxScene, so without this line the scene would not be registered by this code.
ENG_STARTUP_HOOK("sandbox scene", tools::RegisterSandboxScene)
