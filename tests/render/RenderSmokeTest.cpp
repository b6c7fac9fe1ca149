// Renders the sandbox room in a real window (Xvfb in CI) and checks pixels of the frame it
// saved. Skips where there is no display or no GL context.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "tools/Sandbox.h"

namespace {

using eng::Vec3;

struct Rgb {
    float r = 0, g = 0, b = 0;
    float lum() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
    float peak() const { return std::max({r, g, b}); }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Mean of a 5x5 block, so the dither and edges do not decide a check.
    Rgb At(int x, int y) const {
        Rgb sum;
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
                const unsigned char* p =
                    &px[(static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)) * 3];
                sum.r += p[0];
                sum.g += p[1];
                sum.b += p[2];
                ++n;
            }
        return {sum.r / static_cast<float>(n), sum.g / static_cast<float>(n), sum.b / static_cast<float>(n)};
    }
};

bool Load(const std::string& path, Image& out) {
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &out.w, &out.h, &n, 3);
    if (!data) return false;
    out.px.assign(data, data + static_cast<size_t>(out.w) * static_cast<size_t>(out.h) * 3);
    stbi_image_free(data);
    return true;
}

class RenderSmoke : public testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display; run the tests under xvfb-run";
        dir = std::filesystem::temp_directory_path() / ("tansy_render_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    // Builds the sandbox in `w` and renders a few frames of it to `png`. False: no window or GL
    // here (the test skips); a failure to draw once the window is up fails the test.
    bool Render(test::TestWorld& w, const std::string& png, bool gles = false) {
        tools::RegisterSandboxScene();
        EXPECT_TRUE(w.engine.LoadSceneNow("Sandbox"));
        eng::WindowOptions o;
        o.frames = 8;
        o.screenshot = png;
        o.paced = false;
        o.vsync = false;
        o.audio = false;
        o.fixedDt = 1.0 / 60.0;
        o.gles = gles;
        eng::LogCapture log;
        const int rc = eng::RunWindowed(w.engine, o);
        if (rc != 0 && log.ContainsPart("No window")) return false;
        EXPECT_EQ(rc, 0);
        if (gles) {
            EXPECT_TRUE(log.ContainsPart("(GLES)")) << "the renderer ran on a desktop context instead";
        }
        for (const auto& l : log.Lines()) EXPECT_NE(l.level, eng::LogLevel::Error) << l.text;
        return true;
    }

    // A world point's pixel in the saved frame.
    static std::pair<int, int> Project(const Vec3& p) {
        const Vec3 s = eng::Camera::main()->WorldToScreenPoint(p, {1280, 720});
        EXPECT_GT(s.z, 0);
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }

    std::filesystem::path dir;
};

TEST_F(RenderSmoke, SandboxFrameShowsLitPropsInTheFogAndTheUi) {
    test::TestWorld w;
    const std::string png = (dir / "sandbox.png").string();
    if (!Render(w, png)) GTEST_SKIP() << "no window or GL context here";
    Image img;
    ASSERT_TRUE(Load(png, img)) << png;
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);

    auto at = [&](const Vec3& p) {
        const auto [x, y] = Project(p);
        return img.At(x, y);
    };
    // Far corner of the room, unlit and deep in the fog: the dark the rest is measured against.
    const Rgb fog = at({5.6f, 3.6f, 8.9f});
    EXPECT_LT(fog.lum(), 30) << fog;
    // The floor in the pool of the bulb.
    const Rgb pool = at({-1, 0, -0.7f});
    EXPECT_GT(pool.lum(), 2 * fog.lum() + 10) << pool << " vs fog " << fog;
    // The red crate's lit front reads red and brighter than the fog.
    const Rgb crate = at({-1.55f, 0.5f, 0.05f});
    EXPECT_GT(crate.r, crate.g * 1.5f) << crate;
    EXPECT_GT(crate.peak(), fog.peak() + 10) << crate << " vs fog " << fog;
    // Emissive props glow in their colour; the exit sign still shows through 15 m of fog.
    const Rgb orb = at({2.6f, 1.2f, 4.2f});
    EXPECT_GT(orb.r, 150) << orb;
    EXPECT_GT(orb.r, 2 * orb.g) << orb;
    const Rgb exit = at({-2.5f, 3.2f, 8.9f});
    EXPECT_GT(exit.g, 110) << exit;
    EXPECT_GT(exit.g, 1.5f * exit.r) << exit;

    // The UI on top: the orange-red action button, and the timer filled on its right half only.
    auto* button = w.engine.Find("UseButton")->GetComponent<eng::RectTransform>();
    const eng::Rect br = button->screenRect();
    ASSERT_GT(br.width, 50);
    const Rgb b = img.At(static_cast<int>(br.x + 14), static_cast<int>(br.center().y));
    EXPECT_GT(b.r, 180) << b;
    EXPECT_LT(b.g, 90) << b;
    EXPECT_LT(b.b, 70) << b;
    const eng::Rect tr = w.engine.Find("Timer")->GetComponent<eng::RectTransform>()->screenRect();
    const int ty = static_cast<int>(tr.center().y);
    const Rgb filled = img.At(static_cast<int>(tr.center().x + tr.width * 0.25f), ty);
    const Rgb empty = img.At(static_cast<int>(tr.center().x - tr.width * 0.25f), ty);
    EXPECT_GT(filled.r, 170) << filled;
    EXPECT_GT(filled.g, 120) << filled;
    EXPECT_LT(empty.lum(), 60) << empty;
}

// A second window in the same process must draw exactly the same frame: nothing of the first
// context (textures, meshes) may leak into the second.
TEST_F(RenderSmoke, ASecondWindowDrawsTheSameFrame) {
    std::string paths[2] = {(dir / "a.png").string(), (dir / "b.png").string()};
    for (const std::string& p : paths) {
        test::TestWorld w;
        if (!Render(w, p)) GTEST_SKIP() << "no window or GL context here";
    }
    Image a, b;
    ASSERT_TRUE(Load(paths[0], a));
    ASSERT_TRUE(Load(paths[1], b));
    ASSERT_EQ(a.px.size(), b.px.size());
    size_t differ = 0;
    for (size_t i = 0; i < a.px.size(); ++i)
        if (std::abs(int(a.px[i]) - int(b.px[i])) > 2) ++differ;
    EXPECT_LE(differ, a.px.size() / 1000) << differ << " channel values differ";
}

// The shaders are written to build as GLSL ES 3.0 too (phones, browsers): the same room
// drawn through an ES context shows the same frame.
TEST_F(RenderSmoke, GlesContextDrawsTheSameRoom) {
    std::string paths[2] = {(dir / "core.png").string(), (dir / "es.png").string()};
    for (int i = 0; i < 2; ++i) {
        test::TestWorld w;
        if (!Render(w, paths[i], i == 1))
            GTEST_SKIP() << (i == 1 ? "no OpenGL ES context here" : "no window or GL here");
    }
    Image a, b;
    ASSERT_TRUE(Load(paths[0], a));
    ASSERT_TRUE(Load(paths[1], b));
    ASSERT_EQ(a.px.size(), b.px.size());
    size_t differ = 0;
    for (size_t i = 0; i < a.px.size(); ++i)
        if (std::abs(int(a.px[i]) - int(b.px[i])) > 8) ++differ;
    EXPECT_LE(differ, a.px.size() / 100) << differ << " channel values differ";
}

// Quits from game code on its third frame and records what the window loop told it.
class QuitOnThird : public eng::Behaviour {
public:
    int frames = 0;
    bool headless = true;
    int width = 0, height = 0;
    std::string platform;
    void Update() override {
        headless = eng::Application::isHeadless();
        width = eng::Screen::width();
        height = eng::Screen::height();
        platform = eng::Application::platform();
        if (++frames == 3) eng::Application::Quit();
    }
};

TEST_F(RenderSmoke, ApplicationQuitEndsTheLoopAndStillLeavesTheScreenshot) {
    test::TestWorld w;
    w.engine.screen().width = 10;  // the window's size replaces whatever was there
    auto* q = w.Create("Quitter")->AddComponent<QuitOnThird>();
    const std::string png = (dir / "quit.png").string();
    eng::WindowOptions o;
    o.width = 640;
    o.height = 360;
    o.screenshot = png;  // no frame count: the shot is of the frame that quit
    o.paced = false;
    o.vsync = false;
    o.audio = false;
    eng::LogCapture log;
    const int rc = eng::RunWindowed(w.engine, o);
    if (rc != 0 && log.ContainsPart("No window")) GTEST_SKIP() << "no window or GL context here";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(q->frames, 3);
    EXPECT_FALSE(q->headless);
    EXPECT_EQ(q->width, 640);
    EXPECT_EQ(q->height, 360);
    EXPECT_FALSE(q->platform.empty());
    Image img;
    ASSERT_TRUE(Load(png, img));
    EXPECT_EQ(img.w, 640);
    EXPECT_EQ(img.h, 360);
}

}  // namespace
