// A UI panel standing in the scene, drawn in a real window (Xvfb in CI) and read back: it shows
// where its Transform puts it, the right way up, clipped by its masks, and a nearer wall hides it.
// Skips where there is no display or no GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace {

using eng::Vec3;

struct Px {
    int r = 0, g = 0, b = 0;
};

std::ostream& operator<<(std::ostream& os, const Px& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

eng::Image* Box(eng::Transform& parent, const char* name, eng::Vec2 topLeft, eng::Vec2 size, eng::Color color) {
    auto* rt = eng::RectTransform::Create(name, &parent);
    rt->Place({0, 1}, {topLeft.x, -topLeft.y}, size);
    auto* img = rt->gameObject().AddComponent<eng::Image>();
    img->color = color;
    return img;
}

TEST(RenderWorldCanvas, PanelSitsAtItsTransformAndHidesBehindANearerWall) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display; run the tests under xvfb-run";
    test::TestWorld w;
    eng::Material::ResetLibrary();

    auto* camGo = w.Create("Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<eng::Camera>()->clearColor = {0, 0, 0, 1};

    // 200 x 100 units at 1 cm a unit: a 2 m x 1 m panel 4 m ahead, centred on the view.
    eng::Canvas* canvas = eng::Canvas::Create("Panel");
    canvas->renderMode = eng::CanvasRenderMode::WorldSpace;
    canvas->GetComponent<eng::RectTransform>()->sizeDelta = {200, 100};
    canvas->transform().SetPosition({0, 0, 4});
    canvas->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    eng::Transform& root = canvas->transform();
    Box(root, "Back", {0, 0}, {200, 100}, {0, 1, 0, 1});
    Box(root, "TopLeft", {0, 0}, {50, 25}, {0, 0, 1, 1});
    // A mask 50 x 30 units at (110, 10) around a red box far bigger than it.
    auto* mask = eng::RectTransform::Create("Mask", &root);
    mask->Place({0, 1}, {110, -10}, {50, 30});
    mask->gameObject().AddComponent<eng::RectMask>();
    Box(mask->transform(), "Spill", {-50, -50}, {150, 130}, {1, 0, 0, 1});

    // A grey wall 2 m ahead covering x 0.4 .. 0.8 there, so x 0.8 .. 1.6 on the panel.
    auto* wall = w.Create("Wall");
    wall->transform().SetPosition({0.6f, 0, 2});
    auto* mr = wall->AddComponent<eng::MeshRenderer>();
    mr->size = {0.4f, 2, 0.1f};
    auto grey = eng::Material::Create("wall_grey");
    grey->SetColor({0.2f, 0.2f, 0.2f, 1});
    mr->materials = {grey};

    eng::WindowOptions o;
    o.vsync = false;
    o.paced = false;
    o.audio = false;
    o.fixedDt = 1.0 / 60.0;
    eng::WindowedRun run(w.engine);
    std::string error;
    if (!run.Open(o, error)) GTEST_SKIP() << "no window or GL context here: " << error;
    w.Step(2);
    eng::Renderer* r = eng::Renderer::TryGet();
    ASSERT_TRUE(r);
    std::vector<uint8_t> rgba;
    int pw = 0, ph = 0;
    ASSERT_TRUE(r->ReadPixels(rgba, pw, ph));
    run.Close();

    eng::Camera* cam = eng::Camera::main();
    ASSERT_TRUE(cam);
    auto at = [&](const Vec3& p) {
        const Vec3 s = cam->WorldToScreenPoint(p, {static_cast<float>(pw), static_cast<float>(ph)});
        const int x = std::clamp(static_cast<int>(s.x), 0, pw - 1), y = std::clamp(static_cast<int>(s.y), 0, ph - 1);
        const uint8_t* q = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(pw) + static_cast<size_t>(x)) * 4];
        return Px{q[0], q[1], q[2]};
    };
    // Panel units (u right, v down from its top-left) to the world.
    auto panel = [](float u, float v) { return Vec3(-1 + u * 0.01f, 0.5f - v * 0.01f, 4); };

    const Px back = at(panel(60, 70));
    EXPECT_GT(back.g, 200) << back;
    EXPECT_LT(back.r + back.b, 40) << back;
    // Its top-left corner is at the top-left as the player sees it: neither mirrored nor upside down.
    const Px corner = at(panel(20, 10));
    EXPECT_GT(corner.b, 200) << corner;
    EXPECT_LT(at(panel(20, 90)).b, 40) << "the blue box shows at the bottom: the panel is upside down";
    EXPECT_LT(at(panel(180, 10)).b, 40) << "the blue box shows at the right: the panel is mirrored";
    // The mask keeps the red box inside it.
    const Px inside = at(panel(135, 25));
    EXPECT_GT(inside.r, 200) << inside;
    const Px below = at(panel(135, 60));
    EXPECT_GT(below.g, 200) << "the red box spilled out of its mask: " << below;
    EXPECT_LT(below.r, 40) << below;
    // Behind the wall the panel is hidden; beside the panel the background shows.
    const Px hidden = at(panel(190, 50));
    EXPECT_LT(hidden.g, 100) << "the panel shows through the nearer wall: " << hidden;
    const Px outside = at({-1.5f, 0, 4});
    EXPECT_LT(outside.g, 40) << outside;
}

}  // namespace
