// The services kit's static helpers: analytics name normalisation and tablet detection.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "game/services/OrbisServices.h"

namespace {

using Orbis::OrbisServices;

struct NameCase {
    const char* input;
    const char* expected;
};

class OrbisEventName : public ::testing::TestWithParam<NameCase> {};

TEST_P(OrbisEventName, Normalises) {
    EXPECT_EQ(OrbisServices::ValidateEventName(GetParam().input), GetParam().expected) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Orbis, OrbisEventName,
    ::testing::Values(
        NameCase{"Quest_Clear", "quest_clear"},      // a placement name as the game passes it
        NameCase{"  Quest Clear  ", "quest_clear"},  // spaces around and between
        NameCase{"", "not_specified"},               // nothing given
        NameCase{"Quest-Clear", "invalid_name"},     // punctuation that is not a connector
        NameCase{"   ", ""},                         // not empty before trimming; empty passes
        NameCase{"\t Home \n", "home"},              // any white space is trimmed at the ends
        NameCase{"Quest\tClear", "invalid_name"},    // only U+0020 becomes "_"
        NameCase{"Lucky  Wheel", "lucky__wheel"},    // every space, not runs of them
        NameCase{"\xC3\x91"
                 "and\xC3\xBA D\xC3\xAD"
                 "a",
                 "\xC3\xB1"
                 "and\xC3\xBA_d\xC3\xAD"
                 "a"},  // Ñandú Día
        NameCase{"\xD0\xA3\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB5\xD0\xBD\xD1\x8C 2",
                 "\xD1\x83\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB5\xD0\xBD\xD1\x8C_2"},  // Cyrillic letters lower-cased
        NameCase{"\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},                        // Greek capitals
        NameCase{"level_\xD9\xA3", "level_\xD9\xA3"},  // Arabic-Indic digit three is a decimal digit
        NameCase{"cafe\xCC\x81", "cafe\xCC\x81"},      // combining acute accent is a mark
        NameCase{"a\xE2\x80\xBF"
                 "b",
                 "a\xE2\x80\xBF"
                 "b"},                                                     // undertie is connector punctuation
        NameCase{"\xE5\x85\xB3\xE5\x8D\xA1", "\xE5\x85\xB3\xE5\x8D\xA1"},  // Han letters have no case
        NameCase{"win\xF0\x9F\x8E\x89", "invalid_name"},                   // an emoji is a symbol
        NameCase{"\xC2\xA0home\xC2\xA0", "home"},                          // no-break spaces trim like others
        NameCase{"bad\xFF", "invalid_name"},                               // not UTF-8 at all
        NameCase{"\xC0\xAF", "invalid_name"}));                            // an overlong encoding of '/'

struct SpaceCase {
    const char* text;
    bool expected;
};

TEST(OrbisServices, OnlyTheSpaceCharacterCountsAsWhiteSpace) {
    for (const SpaceCase& c : {SpaceCase{"a b", true}, SpaceCase{" ", true}, SpaceCase{"ab", false},
                               SpaceCase{"a\tb", false}, SpaceCase{"a\nb", false},
                               SpaceCase{"a\xC2\xA0"
                                         "b",
                                         false}})
        EXPECT_EQ(OrbisServices::IsContainWhiteSpace(c.text), c.expected) << c.text;
}

struct TabletCase {
    const char* name;
    int width, height;
    float dpi;
    const char* platform;
    bool tablet;
};

class OrbisTablet : public ::testing::TestWithParam<TabletCase> {};

TEST_P(OrbisTablet, ByScreenSizeAndPlatform) {
    test::TestWorld w;
    const TabletCase& c = GetParam();
    w.engine.screen().width = c.width;
    w.engine.screen().height = c.height;
    w.engine.screen().dpi = c.dpi;
    w.engine.app().platform = c.platform;
    EXPECT_EQ(OrbisServices::IsTablet(), c.tablet);
}

INSTANTIATE_TEST_SUITE_P(Orbis, OrbisTablet,
                         ::testing::Values(TabletCase{"PhoneAbout5Inches", 1920, 1080, 440, "Android", false},
                                           TabletCase{"TabletAbout9Point7Inches", 2048, 1536, 264, "iOS", true},
                                           TabletCase{"SmallHighDensityScreen", 1024, 768, 326, "Android", false},
                                           TabletCase{"LargeButUnder800Pixels", 799, 600, 50, "Android", false},
                                           TabletCase{"PortraitTablet", 1536, 2048, 264, "Android", true},
                                           TabletCase{"DesktopIsNeverATablet", 2048, 1536, 264, "Linux", false},
                                           TabletCase{"ScreenWithoutDensity", 2048, 1536, 0, "Android", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(OrbisServices, ConfigPathsPointIntoTheKitsResourceFolder) {
    EXPECT_EQ(std::string(OrbisServices::EVENT_PREFIX), "kestrel_game_");
    // Computed once, from whatever asset root was current then: only the tail is fixed.
    auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(endsWith(OrbisServices::MAX_CONFIG_PATH(), "/1_Orbis/Resources/max_conf.json"));
    EXPECT_TRUE(endsWith(OrbisServices::IRON_SOURCE_CONFIG_PATH(), "/1_Orbis/Resources/ironsource_conf.json"));
    EXPECT_TRUE(endsWith(OrbisServices::APPS_FLYER_CONFIG_PATH(), "/1_Orbis/Resources/appsflyer_conf.json"));
}

}  // namespace
