/*
 * Checks which links the platform layer accepts, what a headless run does with a link, and where
 * display values come from without video. The link check is called directly on a table of strings,
 * while the other two tests first build a TestWorld and read or change its engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "engine/platform/Platform.h"

namespace {

TEST(PlatformUrl, OnlyWebMailAndStoreLinks) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.com/tansy?ref=menu", true},
        {"HTTP://EXAMPLE.COM", true},
        {"mailto:help@example.com", true},
        {"market://details?id=com.example.tansy", true},
        {"itms-apps://itunes.example.com/app/id1", true},
        {"", false},
        {"https://", false},
        {"example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},       // would split into two arguments
        {"https://example.com/\n--help", false},  // control characters
        {"; rm -rf ~", false},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::Platform::IsOpenableURL(c.url), c.ok) << c.url;
}

// Tests and the walkthrough bot run headless: a link is logged, never handed to a browser.
TEST(PlatformUrl, HeadlessLogsInsteadOfOpening) {
    test::TestWorld w;
    ASSERT_TRUE(w.engine.app().headless);
    eng::LogCapture log;
    EXPECT_TRUE(eng::Platform::OpenURL("https://example.com/rate"));
    EXPECT_TRUE(log.Contains("Open URL (headless, not opened): https://example.com/rate"));
    // Drops the first link's line, so the count below covers just the refused link: exactly one
    // line, at Error level.
    log.Clear();
    EXPECT_FALSE(eng::Platform::OpenURL("file:///tmp/x"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Error);
}

TEST(PlatformDisplay, WithoutVideoReadsTheEngineScreen) {
    test::TestWorld w;
    // Four different values, so a mix-up such as width for height would show.
    w.engine.screen().refreshRate = 90;
    w.engine.screen().dpi = 320;
    w.engine.screen().width = 1080;
    w.engine.screen().height = 2340;
    EXPECT_EQ(eng::Platform::DisplayRefreshRate(), 90);
    EXPECT_EQ(eng::Platform::DisplayDpi(), 320);
    EXPECT_EQ(eng::Platform::DisplaySize(), eng::Vec2(1080, 2340));
}

}  // namespace
