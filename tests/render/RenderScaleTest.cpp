// The 3D view drawn at a fraction of the window's resolution and stretched over it: the
// picture keeps its size and layout, the scene's edges soften, and the screen UI stays sharp.
// Lights past a draw's per-pixel limit still light it, evenly; a spot lights only what it faces. An opaque card over
// the whole screen leaves the scene undrawn, and only an opaque one does. A glow has faded into linear fog by twice its
// end, where meshes are left out; each fog mode fogs as its settings say; sprites show from either side; a curve
// drawn small looks the same in fewer faces.
// Real windows (Xvfb in CI); skips where there is no display or no GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr int kW = 320, kH = 180;

struct Px {
    int r = 0, g = 0, b = 0;
};

std::ostream& operator<<(std::ostream& os, const Px& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

int Diff(const Px& a, const Px& b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

struct Frame {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    Px at(int x, int y) const {
        const uint8_t* q = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return Px{q[0], q[1], q[2]};
    }
    // Pixels of row y in [x0, x1] that are like neither end: how wide an edge is drawn.
    int Blend(int y, int x0, int x1) const {
        const Px a = at(x0, y), b = at(x1, y);
        int n = 0;
        for (int x = x0; x <= x1; ++x) n += Diff(at(x, y), a) > 24 && Diff(at(x, y), b) > 24;
        return n;
    }
    // The first column of row y in [x0, x1] nearer the right end's colour than the left's.
    int Edge(int y, int x0, int x1) const {
        const Px a = at(x0, y), b = at(x1, y);
        for (int x = x0; x <= x1; ++x)
            if (Diff(at(x, y), b) < Diff(at(x, y), a)) return x;
        return -1;
    }
};

std::shared_ptr<eng::Material> Glowing(const char* name) {
    auto m = eng::Material::Create(name);
    m->SetColor({0, 0, 0, 1});
    m->SetColor("_EmissionColor", {1, 1, 1, 1});
    m->EnableKeyword("_EMISSION");
    return m;
}

class RenderScale : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display; run the tests under xvfb-run";
        eng::Material::ResetLibrary();
        auto* camGo = w.Create("Camera");
        camGo->SetTag("MainCamera");
        camGo->AddComponent<eng::Camera>()->clearColor = {0, 0, 0, 1};
    }

    // Opens a window, draws two frames at `scale`, reads the last one back.
    bool Draw(float scale, Frame& out, std::string& error) {
        eng::WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.resizable = false;
        o.vsync = false;
        o.paced = false;
        o.audio = false;
        o.fixedDt = 1.0 / 60.0;
        o.renderScale = scale;
        eng::WindowedRun run(w.engine);
        if (!run.Open(o, error)) return false;
        w.Step(2);
        eng::Renderer* r = eng::Renderer::TryGet();
        const bool ok = r && r->ReadPixels(out.rgba, out.w, out.h);
        run.Close();
        return ok;
    }

    // A matte box of `size` standing at `pos`.
    eng::MeshRenderer* Matte(const char* name, const eng::Vec3& pos, const eng::Vec3& size,
                             const eng::Color& color = {1, 1, 1, 1}) {
        auto* go = w.Create(name);
        go->transform().SetPosition(pos);
        auto* mr = go->AddComponent<eng::MeshRenderer>();
        mr->size = size;
        auto m = eng::Material::Create(std::string(name) + "_matte");
        m->SetColor(color);
        mr->materials = {m};
        return mr;
    }

    test::TestWorld w;
};

TEST_F(RenderScale, SceneDrawsSmallerAndStretchesWhileTheUiStaysSharp) {
    // A glowing wall over the left half of the view, 4 m ahead; the rest of the scene is black.
    auto* wall = w.Create("Wall");
    wall->transform().SetPosition({-2.5f, 0, 4});
    auto* mr = wall->AddComponent<eng::MeshRenderer>();
    mr->size = {5, 6, 0.1f};
    mr->materials = {Glowing("wall_glow")};
    // A red screen line two pixels wide at three quarters across.
    eng::Canvas* canvas = eng::Canvas::Create("Ui");
    canvas->scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
    auto* line = eng::RectTransform::Create("Line", &canvas->transform());
    line->Place({0, 1}, {240, 0}, {2, kH});
    line->gameObject().AddComponent<eng::Image>()->color = {1, 0, 0, 1};

    constexpr int kRow = kH / 2;
    Frame full, quarter;
    std::string error;
    if (!Draw(1, full, error)) GTEST_SKIP() << "no window or GL context here: " << error;
    ASSERT_TRUE(Draw(0.25f, quarter, error)) << error;

    for (const Frame* f : {&full, &quarter}) {
        SCOPED_TRACE(f == &full ? "full scale" : "quarter scale");
        ASSERT_EQ(f->w, kW);
        ASSERT_EQ(f->h, kH);
        EXPECT_GT(f->at(80, kRow).r, 100) << "the wall: " << f->at(80, kRow);
        EXPECT_LT(f->at(200, kRow).r, 30) << "beside the wall: " << f->at(200, kRow);
        const Px red = f->at(240, kRow);
        EXPECT_GT(red.r, 200) << red;
        EXPECT_LT(red.g, 40) << red;
        // The UI draws at the window's resolution: its edges stay one pixel sharp.
        EXPECT_EQ(f->Blend(kRow, 232, 240), 0);
        EXPECT_EQ(f->Blend(kRow, 241, 250), 0);
    }
    // The wall's edge stays where it was, but a quarter-size view stretched over the window
    // spreads it over several pixels where full scale draws it in one.
    const int edgeFull = full.Edge(kRow, 120, 200), edgeQuarter = quarter.Edge(kRow, 120, 200);
    EXPECT_NEAR(edgeQuarter, edgeFull, 4);
    EXPECT_LE(full.Blend(kRow, 120, 200), 1);
    EXPECT_GE(quarter.Blend(kRow, 120, 200), 2);
}

TEST_F(RenderScale, LightsPastThePerPixelLimitLightTheDrawEvenly) {
    // A matte wall, lit only by a point light just in front of its left part.
    Matte("Wall", {0, 0, 4}, {8, 6, 0.1f});
    auto* lamp = w.Create("Lamp");
    lamp->transform().SetPosition({-1.5f, 0, 3});
    auto* light = lamp->AddComponent<eng::Light>();
    light->range = 4;
    light->intensity = 2;

    constexpr int kRow = kH / 2;
    auto brightness = [&](const Frame& f, int x) { return f.at(x, kRow).r; };
    Frame perPixel, flat, unlit;
    std::string error;
    if (!Draw(1, perPixel, error)) GTEST_SKIP() << "no window or GL context here: " << error;
    eng::Renderer* r = eng::Renderer::TryGet();
    ASSERT_TRUE(r);
    r->SetPixelLightLimit(0);
    ASSERT_TRUE(Draw(1, flat, error)) << error;
    light->SetEnabled(false);
    ASSERT_TRUE(Draw(1, unlit, error)) << error;
    r->SetPixelLightLimit(eng::Light::kMaxPerDraw);

    // Per pixel, the light falls off across the wall.
    EXPECT_GT(brightness(perPixel, 100), brightness(perPixel, 220) + 20);
    // Past the limit it still brightens the wall, as one even term.
    EXPECT_GT(brightness(flat, 160), brightness(unlit, 160) + 10);
    EXPECT_NEAR(brightness(flat, 100), brightness(flat, 220), 8);
}

// A draw's lights are chosen by where each one stands and faces this frame: a spot aimed at a
// tile from the side lights it, and turned away it does not.
TEST_F(RenderScale, ASpotLightsTheTileOnlyWhileItFacesIt) {
    // A tile small enough that a spot turned away misses it wholly.
    Matte("Tile", {0, 0, 4}, {1, 1, 0.1f});
    auto* lamp = w.Create("Lamp");
    lamp->transform().SetPosition({2.5f, 0, 3});
    auto* light = lamp->AddComponent<eng::Light>();
    light->kind = eng::LightKind::Spot;
    light->spotAngle = 60;
    light->range = 5;
    light->intensity = 3;

    const auto centre = [](const Frame& f) { return f.at(kW / 2, kH / 2).r; };
    Frame aimed, away, unlit;
    std::string error;
    lamp->transform().SetEulerAngles({0, -68, 0});  // towards the tile, from the right
    if (!Draw(1, aimed, error)) GTEST_SKIP() << "no window or GL context here: " << error;
    lamp->transform().SetEulerAngles({0, 112, 0});
    ASSERT_TRUE(Draw(1, away, error)) << error;
    light->SetEnabled(false);
    ASSERT_TRUE(Draw(1, unlit, error)) << error;
    EXPECT_GT(centre(aimed), centre(unlit) + 20) << "the spot facing the tile was not chosen";
    EXPECT_NEAR(centre(away), centre(unlit), 3);
}

// A spot keeps its cone among the point lights of a draw, whichever of them came first: a
// narrow one aimed at the wall's left side leaves its right side to the point light alone.
TEST_F(RenderScale, ASpotAmongPointLightsLightsOnlyItsCone) {
    Matte("Wall", {0, 0, 4}, {8, 6, 0.1f});
    auto* bulb = w.Create("Bulb");  // made first, so it comes before the spot
    bulb->transform().SetPosition({0, 0, 2});
    auto* point = bulb->AddComponent<eng::Light>();
    point->range = 8;
    point->intensity = 0.5f;
    auto* torch = w.Create("Torch");
    torch->transform().SetPosition({-2, 0, 2});  // looking along +z, at the wall
    auto* spot = torch->AddComponent<eng::Light>();
    spot->kind = eng::LightKind::Spot;
    spot->spotAngle = 30;
    spot->range = 8;
    spot->intensity = 3;

    // World x = -2 and +2 on the wall, on the middle row.
    const auto left = [](const Frame& f) { return f.at(kW / 2 - 78, kH / 2).r; };
    const auto right = [](const Frame& f) { return f.at(kW / 2 + 78, kH / 2).r; };
    Frame both, pointOnly;
    std::string error;
    if (!Draw(1, both, error)) GTEST_SKIP() << "no window or GL context here: " << error;
    spot->SetEnabled(false);
    ASSERT_TRUE(Draw(1, pointOnly, error)) << error;
    EXPECT_GT(left(both), left(pointOnly) + 20) << "the spot lights the left side";
    EXPECT_NEAR(right(both), right(pointOnly), 3) << "the right side is outside the spot's cone";
    EXPECT_NEAR(left(pointOnly), right(pointOnly), 3) << "the point light lights both sides alike";
}

TEST_F(RenderScale, AnOpaqueFullScreenCardLeavesTheSceneUndrawn) {
    auto* wall = w.Create("Wall");
    wall->transform().SetPosition({0, 0, 4});
    auto* mr = wall->AddComponent<eng::MeshRenderer>();
    mr->size = {10, 8, 0.1f};
    mr->materials = {Glowing("wall_glow")};
    eng::Canvas* canvas = eng::Canvas::Create("Ui");
    canvas->scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
    auto* cardRt = eng::RectTransform::Create("Card", &canvas->transform());
    cardRt->StretchToParent();
    auto* card = cardRt->gameObject().AddComponent<eng::Image>();
    auto* box = eng::RectTransform::Create("Box", &canvas->transform());
    box->Place({0, 1}, {20, -20}, {40, 40});
    box->gameObject().AddComponent<eng::Image>()->color = {1, 0, 0, 1};

    struct Case {
        float alpha;
        bool sceneDrawn;
    };
    for (const Case& c : {Case{1, false}, Case{0.9f, true}}) {
        SCOPED_TRACE(testing::Message() << "card alpha " << c.alpha);
        card->color = {0, 0, 0.5f, c.alpha};
        Frame f;
        std::string error;
        if (!Draw(1, f, error)) GTEST_SKIP() << "no window or GL context here: " << error;
        eng::Renderer* r = eng::Renderer::TryGet();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->stats().meshesDrawn > 0, c.sceneDrawn);
        const Px mid = f.at(kW / 2, kH / 2);
        EXPECT_NEAR(mid.b, 128, 8) << mid;
        // The glowing wall shows through only a card that lets it.
        EXPECT_EQ(mid.r > 8, c.sceneDrawn) << mid;
        const Px red = f.at(40, 40);
        EXPECT_GT(red.r, 200) << "the UI over the card: " << red;
    }
}

// Past twice a linear fog's end the renderer leaves meshes out (see RenderCulling): by there even
// a glow has faded into the background, while at the fog's end it still shows.
TEST_F(RenderScale, AGlowFadesIntoTheFogByTwiceItsEnd) {
    auto* rs = w.Create("Settings")->AddComponent<eng::RenderSettings>();
    rs->fogStart = 1;
    rs->fogEnd = 5;
    rs->vignette = 0;
    auto* lamp = w.Create("Lamp");
    auto* mr = lamp->AddComponent<eng::MeshRenderer>();
    mr->size = {8, 8, 0.01f};  // fills the view at either distance
    mr->materials = {Glowing("lamp_glow")};
    Frame empty, atEnd, nearCut;
    std::string error;
    lamp->SetActive(false);
    if (!Draw(1, empty, error)) GTEST_SKIP() << "no window or GL context here: " << error;
    lamp->SetActive(true);
    lamp->transform().SetPosition({0, 0, 5.5f});
    ASSERT_TRUE(Draw(1, atEnd, error)) << error;
    lamp->transform().SetPosition({0, 0, 10});
    ASSERT_TRUE(Draw(1, nearCut, error)) << error;
    const Px bg = empty.at(kW / 2, kH / 2);
    EXPECT_GT(Diff(atEnd.at(kW / 2, kH / 2), bg), 60) << atEnd.at(kW / 2, kH / 2) << " against " << bg;
    EXPECT_LE(Diff(nearCut.at(kW / 2, kH / 2), bg), 1) << nearCut.at(kW / 2, kH / 2) << " against " << bg;
}

// Each fog mode fogs a wall as much as its settings say: set so that all three hide the same
// share of it at its distance, they draw it alike, and fog turned off draws it as the linear
// fog does before it starts.
TEST_F(RenderScale, EveryFogModeFogsAsItsSettingsSay) {
    auto* rs = w.Create("Settings")->AddComponent<eng::RenderSettings>();
    rs->ambientColor = {1, 1, 1, 1};
    rs->fogColor = {0.9f, 0.1f, 0.1f, 1};
    rs->vignette = 0;
    rs->rim = 0;
    Matte("Wall", {0, 0, 5}, {20, 20, 0.1f}, {0.2f, 0.6f, 0.9f, 1});

    // At 4.95 m (the wall's near face) each hides 1 - e^-1 of it.
    constexpr float kNear = 4.95f, kShare = 0.6321206f;
    struct Case {
        const char* name;
        bool fog;
        eng::FogMode mode;
        float start, end, density;
    };
    const Case cases[] = {
        {"linear", true, eng::FogMode::Linear, 0, kNear / kShare, 0},
        {"exponential", true, eng::FogMode::Exponential, 0, 0, 1 / kNear},
        {"exponential squared", true, eng::FogMode::ExponentialSquared, 0, 0, 1 / kNear},
        {"linear, not reached", true, eng::FogMode::Linear, 10, 20, 0},
        {"off", false, eng::FogMode::Linear, 0, 1, 0},
    };
    std::vector<Px> centre;
    for (const Case& c : cases) {
        rs->fog = c.fog;
        rs->fogMode = c.mode;
        rs->fogStart = c.start;
        rs->fogEnd = c.end;
        rs->fogDensity = c.density;
        Frame f;
        std::string error;
        if (!Draw(1, f, error)) GTEST_SKIP() << "no window or GL context here: " << error;
        centre.push_back(f.at(kW / 2, kH / 2));
    }
    EXPECT_LE(Diff(centre[1], centre[0]), 2) << centre[1] << " against " << centre[0];
    EXPECT_LE(Diff(centre[2], centre[0]), 2) << centre[2] << " against " << centre[0];
    EXPECT_LE(Diff(centre[4], centre[3]), 2) << centre[4] << " against " << centre[3];
    EXPECT_GT(Diff(centre[0], centre[3]), 40) << "the fog shows at all";
}

// Sprites, lines and particles are seen from either side: a blended one-sided mesh drawn before
// them must not leave face culling on for them (a sprite turned away from the camera vanished
// whenever a pane of glass happened to be in view).
TEST_F(RenderScale, ASpriteTurnedAwayShowsAfterABlendedMesh) {
    auto* pane = w.Create("Pane");
    pane->transform().SetPosition({-1.5f, 1.2f, 4});
    auto* pr = pane->AddComponent<eng::MeshRenderer>();
    pr->size = {0.5f, 0.5f, 0.5f};
    auto glass = eng::Material::Create("pane_glass");
    glass->SetColor({0.5f, 0.5f, 0.5f, 0.5f});
    glass->blend = eng::BlendMode::Transparent;
    pr->materials = {glass};
    auto* sign = w.Create("Sign");
    sign->transform().SetPosition({0, 0, 3});
    auto* sprite = sign->AddComponent<eng::SpriteRenderer>();
    sprite->size = {1, 1};
    for (const float yaw : {0.f, 180.f}) {
        SCOPED_TRACE(testing::Message() << "turned " << yaw);
        sign->transform().SetEulerAngles({0, yaw, 0});
        Frame f;
        std::string error;
        if (!Draw(1, f, error)) GTEST_SKIP() << "no window or GL context here: " << error;
        EXPECT_GT(f.at(kW / 2, kH / 2).r, 150) << f.at(kW / 2, kH / 2);
    }
}

// A sphere drawn small is drawn from a coarser copy of its mesh, and the picture cannot tell:
// against the same sphere from a mesh that has no copies, only a few pixels of its outline
// move. Near, it keeps every face.
TEST_F(RenderScale, ASmallSphereDrawsFewerFacesAndLooksTheSame) {
    w.Create("Settings")->AddComponent<eng::RenderSettings>()->fog = false;
    auto* mr = Matte("Ball", {0, 0, 2}, {1, 1, 1});
    mr->mesh = "sphere";
    auto* ball = &mr->gameObject();
    auto* lamp = w.Create("Lamp");
    lamp->transform().SetParent(&ball->transform());
    lamp->transform().SetLocalPosition({-1, 1, -1});
    lamp->AddComponent<eng::Light>()->range = 4;
    struct Case {
        float distance;
        bool coarser;
    };
    for (const Case c : {Case{2, false}, Case{5, false}, Case{14, true}, Case{40, true}}) {
        ball->transform().SetPosition({0, 0, c.distance});
        mr->SetMesh(nullptr);
        Frame copies, whole;
        std::string error;
        if (!Draw(1, copies, error)) GTEST_SKIP() << "no window or GL context here: " << error;
        const int steps = eng::Renderer::TryGet()->stats().meshesCoarser;
        auto plain = std::make_shared<eng::Mesh>(*mr->GetMesh());
        plain->curveSegments = 0;  // a mesh of its own, with no coarser copies
        mr->SetMesh(plain);
        ASSERT_TRUE(Draw(1, whole, error)) << error;
        EXPECT_EQ(eng::Renderer::TryGet()->stats().meshesCoarser, 0);
        EXPECT_EQ(steps > 0, c.coarser) << "at " << c.distance << " m";
        // Only pixels on the ball's outline may move (a sliver under half a pixel wide comes
        // or goes); its shading inside stays.
        auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < kW && y < kH && whole.at(x, y).r > 40; };
        int lit = 0, outline = 0, inside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                lit += on(x, y);
                if (Diff(whole.at(x, y), copies.at(x, y)) <= 24) continue;
                const bool edge = on(x, y) != on(x - 1, y) || on(x, y) != on(x + 1, y) || on(x, y) != on(x, y - 1) ||
                                  on(x, y) != on(x, y + 1);
                ++(edge ? outline : inside);
            }
        EXPECT_GT(lit, 0) << "the ball is in view at " << c.distance << " m";
        EXPECT_EQ(inside, 0) << "at " << c.distance << " m";
        EXPECT_LE(outline, 8) << "of " << lit << " pixels at " << c.distance << " m";
    }
}

}  // namespace
