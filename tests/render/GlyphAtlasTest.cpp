// Glyph atlases are kept one byte a pixel and drawn as white at that alpha: text drawn from
// them matches, pixel for pixel, the same text drawn from the atlas widened to RGBA. Real
// windows (Xvfb in CI); skips where there is no display or no GL context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Size asked of the window and required of the image read back. Draw fails on any other size, so
// both images have the same pixel layout.
constexpr int kW = 320, kH = 120;
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Opens a real window on the world's engine, steps two frames, copies the picture into rgba and
// closes the window again. The world outlives the window, so the same scene can be drawn twice.
bool Draw(test::TestWorld& w, std::vector<uint8_t>& rgba, std::string& error) {
    eng::WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.resizable = false;
    // With no vsync or pacing and a fixed 1/60 s step, the frames don't depend on the display or
    // on real time, so two runs can be compared by pixel.
    o.vsync = false;
    o.paced = false;
    o.audio = false;
    o.fixedDt = 1.0 / 60.0;
    eng::WindowedRun run(w.engine);
    if (!run.Open(o, error)) return false;
    w.Step(2);
    eng::Renderer* r = eng::Renderer::TryGet();
    int width = 0, height = 0;
    // Read while the window is still open. Having no renderer counts as a failure, like a failed
    // read or a wrong size.
    const bool ok = r && r->ReadPixels(rgba, width, height) && width == kW && height == kH;
    run.Close();
    return ok;
}

TEST(GlyphAtlas, OneByteAtlasDrawsAsTheRgbaOne) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display; run the tests under xvfb-run";
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "no system DejaVu Sans";
    const auto font = eng::Font::Load(kFont, {16, 32});
    ASSERT_TRUE(font);
    test::TestWorld w;
    auto* camGo = w.Create("Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<eng::Camera>()->clearColor = {0.1f, 0.2f, 0.3f, 1};
    eng::Canvas* canvas = eng::Canvas::Create("Ui");
    canvas->scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
    struct Line {
        const char* text;
        float size;
        eng::Color color;
        float y;
    };
    // One text near each baked size, 30 by 32 and 13 by 16. The second is tinted and partly
    // transparent, so colour and alpha are compared as well as shape.
    for (const Line& l :
         {Line{"Gg 0123 Tansy", 30, {1, 1, 1, 1}, -10}, Line{"small Qq", 13, {1, 0.5f, 0, 0.8f}, -60}}) {
        auto* rt = eng::RectTransform::Create("Label", &canvas->transform());
        rt->Place({0, 1}, {10, l.y}, {300, 45});
        auto* text = rt->gameObject().AddComponent<eng::Text>();
        text->font = font;
        text->text = l.text;
        text->fontSize = l.size;
        text->color = l.color;
    }

    std::vector<uint8_t> narrow, wide;
    std::string error;
    // A failure here means the machine can't draw, so the test skips. Once this has worked, a
    // failure of the second Draw is a real one.
    if (!Draw(w, narrow, error)) GTEST_SKIP() << "no window or GL context here: " << error;
    for (const float size : {16.f, 32.f}) {
        // A reference to the font's own atlas: the labels hold the same font, so the second Draw
        // uses what is changed here. The narrow picture must therefore be taken first.
        eng::Texture& atlas = *font->BakeFor(size).texture;
        ASSERT_EQ(atlas.format, eng::TextureFormat::Alpha8);
        ASSERT_EQ(atlas.pixels.size(), static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height));
        // Every byte starts at 255 and only each fourth is overwritten, so coverage 128 becomes
        // white at alpha 128: (255, 255, 255, 128).
        std::vector<uint8_t> rgba(atlas.pixels.size() * 4, 255);
        for (size_t i = 0; i < atlas.pixels.size(); ++i) rgba[i * 4 + 3] = atlas.pixels[i];
        atlas.format = eng::TextureFormat::Rgba8;
        atlas.pixels = std::move(rgba);
        // Format and pixels change together, since Rgba8 takes four bytes a pixel, and the texture
        // is marked once both are in place.
        atlas.MarkChanged();
    }
    ASSERT_TRUE(Draw(w, wide, error)) << error;

    ASSERT_EQ(narrow.size(), wide.size());
    int inked = 0, differ = 0;
    // Steps one RGBA pixel at a time. Both text colours have full red, so red alone tells ink from
    // background. A difference of 1 in a channel passes as rounding, and alpha is not compared.
    for (size_t i = 0; i < narrow.size(); i += 4) {
        inked += narrow[i] > 60;  // the clear colour's red is 26: anything above is text
        for (size_t c = 0; c < 3; ++c) differ += std::abs(narrow[i + c] - wide[i + c]) > 1;
    }
    EXPECT_GT(inked, 300) << "the text was drawn";
    EXPECT_EQ(differ, 0);
}

}  // namespace
