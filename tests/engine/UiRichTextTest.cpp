/*
 * Feeds markup strings to ParseRichText and compares the whole list of runs that comes back. A run
 * is a stretch of text or one sprite, with the colour open at that point if there is one. The
 * table covers the accepted forms of the colour and sprite tags first, then input that only looks
 * like a tag, which must come through as text unchanged. The short helpers build the expected runs
 * so that each row reads like its result.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace {

using eng::Color;
using eng::RichRun;
using Kind = eng::RichRun::Kind;

// No colour means that no markup applies here, which differs from an explicit white. Text runs
// carry -1 as the sprite index.
RichRun T(std::string text) { return {Kind::Text, std::move(text), std::nullopt, -1}; }
RichRun T(std::string text, Color c) { return {Kind::Text, std::move(text), c, -1}; }
// A sprite run keeps the tag it was written as in its text, next to the parsed index.
RichRun S(int index, std::string tag) { return {Kind::Sprite, std::move(tag), std::nullopt, index}; }
RichRun S(int index, std::string tag, Color c) { return {Kind::Sprite, std::move(tag), c, index}; }

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

struct RichCase {
    const char* name;
    std::string source;
    std::vector<RichRun> expected;
};
void PrintTo(const RichCase& c, std::ostream* os) { *os << c.name; }

class RichTextTable : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTable, Parses) {
    const RichCase& c = GetParam();
    // Compares the number of runs as well as their content, so a rejected tag must stay joined to
    // the text around it: "a</color>b" is one run, not three.
    EXPECT_EQ(eng::ParseRichText(c.source), c.expected) << c.source;
}

// A short form doubles each hex digit, so the 8 in #F008 is 0x88 = 136 of 255, while the long 80
// is 128. A closing tag goes back to the colour that was open before it and turns into text once
// none is open. In "<<color=#F00>x" the first bracket is text and reading goes on from the second.
INSTANTIATE_TEST_SUITE_P(
    RichText, RichTextTable,
    ::testing::Values(
        RichCase{"Empty", "", {}}, RichCase{"Plain", "Find the key", {T("Find the key")}},
        RichCase{"LongColour", "<color=#FF0000>Run</color> now", {T("Run", kRed), T(" now")}},
        RichCase{"LongColourWithAlpha", "<color=#00FF0080>x", {T("x", Color(0, 1, 0, 128 / 255.f))}},
        RichCase{"ShortColour", "<color=#00F>x</color>", {T("x", kBlue)}},
        RichCase{"ShortColourWithAlpha",
                 "<color=#FFFF>a</color><color=#F008>b</color>",
                 {T("a", Color(1, 1, 1, 1)), T("b", Color(1, 0, 0, 136 / 255.f))}},
        RichCase{"LowerCaseHexAndTagName", "<COLOR=#ff0000>x</Color>", {T("x", kRed)}},
        RichCase{"QuotedValue", "<color=\"#0F0\">x</color>", {T("x", kGreen)}},
        RichCase{"NestingRestoresOuterColour",
                 "<color=#F00>a<color=#0F0>b</color>c</color>d",
                 {T("a", kRed), T("b", kGreen), T("c", kRed), T("d")}},
        RichCase{"UnclosedColourRunsToTheEnd", "ok <color=#F00>rest of line", {T("ok "), T("rest of line", kRed)}},
        RichCase{"SpriteInline", "Tap <sprite=2> to grab", {T("Tap "), S(2, "<sprite=2>"), T(" to grab")}},
        RichCase{"SpriteTakesTheOpenColour", "<color=#00F><sprite=0></color>", {S(0, "<sprite=0>", kBlue)}},
        RichCase{"AdjacentSprites", "<sprite=1><sprite=10>", {S(1, "<sprite=1>"), S(10, "<sprite=10>")}},
        RichCase{"UnknownTagIsText", "<b>bold</b>", {T("<b>bold</b>")}},
        RichCase{"NamedColourIsText", "<color=red>x</color>", {T("<color=red>x</color>")}},
        RichCase{"BadHexIsText", "<color=#GG0000>x", {T("<color=#GG0000>x")}},
        RichCase{"WrongHexLengthIsText", "<color=#12345>x", {T("<color=#12345>x")}},
        RichCase{"MissingHashIsText", "<color=FF0000>x", {T("<color=FF0000>x")}},
        RichCase{"SpriteWithoutNumberIsText", "<sprite=a><sprite=><sprite=-1>", {T("<sprite=a><sprite=><sprite=-1>")}},
        RichCase{"StrayCloseIsText", "a</color>b", {T("a</color>b")}},
        RichCase{"UnterminatedTagIsText", "5 <color=#F00", {T("5 <color=#F00")}},
        RichCase{"ComparisonSignsAreText", "a < b > c", {T("a < b > c")}},
        RichCase{"BracketBeforeARealTag", "<<color=#F00>x", {T("<"), T("x", kRed)}},
        RichCase{"ExtraCloseAfterBalancedPair", "<color=#F00>a</color></color>", {T("a", kRed), T("</color>")}},
        RichCase{"Utf8PassesThrough", "<color=#F00>Привет</color> ✓", {T("Привет", kRed), T(" ✓")}}),
    [](const ::testing::TestParamInfo<RichCase>& i) { return std::string(i.param.name); });

}  // namespace
