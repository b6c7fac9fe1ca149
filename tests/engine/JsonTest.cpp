/*
 * Checks that structs turn into JSON text and back through their Describe functions, which list
 * the fields to write and read. Small sample types cover nesting, lists, enums and inheritance.
 * ToJsonText gives the text, and OverwriteFromJson changes an existing object in place, so fields
 * the text leaves out keep their values. Two tables cover the failures, where a JsonError must
 * name the problem: one for broken or wrongly typed text, one for numbers at and beyond the edge
 * of each field's type.
 */
#include <gtest/gtest.h>

#include "engine/data/Json.h"

namespace {

// Has no list of names, unlike Latch below, and is written as its number: Scared is 2.
enum class Mood { Calm, Uneasy, Scared };

struct Entry {
    int id = 0;
    int count = 0;
    static void Describe(eng::TypeBuilder<Entry>& t) { t.Field("id", &Entry::id).Field("count", &Entry::count); }
};

struct Record {
    int chapter = 0;
    bool rated = false;
    float volume = 0.5f;
    std::string name = "tansy";
    Mood mood = Mood::Calm;
    eng::Vec3 spot{1, 2, 3};
    std::vector<Entry> items;
    // The order of the Field calls is the order in the text, which the compact text test compares
    // character by character.
    static void Describe(eng::TypeBuilder<Record>& t) {
        t.Field("chapter", &Record::chapter)
            .Field("rated", &Record::rated)
            .Field("volume", &Record::volume)
            .Field("name", &Record::name)
            .Field("mood", &Record::mood)
            .Field("spot", &Record::spot)
            .Field("items", &Record::items);
    }
};

struct Derived : Record {
    int extra = 7;
    // Inherit comes first, so the base fields are written before extra.
    static void Describe(eng::TypeBuilder<Derived>& t) { t.Inherit<Record>().Field("extra", &Derived::extra); }
};

TEST(Json, CompactTextInDeclaredOrder) {
    Record r;
    r.items = {{0, 3}, {1, 5}};
    EXPECT_EQ(eng::ToJsonText(r),
              R"({"chapter":0,"rated":false,"volume":0.5,"name":"tansy","mood":0,"spot":[1.0,2.0,3.0],)"
              R"("items":[{"id":0,"count":3},{"id":1,"count":5}]})");
    // The first 12 characters are the opening brace, the quoted name chapter, the colon and the 0.
    // The next check includes the closing brace, which shows that extra comes last.
    EXPECT_EQ(eng::ToJsonText(Derived{}).substr(0, 12), R"({"chapter":0)");
    EXPECT_NE(eng::ToJsonText(Derived{}).find(R"("extra":7})"), std::string::npos);
}

TEST(Json, OverwriteReplacesPresentKeepsMissingIgnoresUnknown) {
    Record r;
    r.name = "kept";
    // The unknown member holds an object with a list inside, so the reader has to pass over a
    // whole nested value, not just a number.
    eng::OverwriteFromJson(r, R"({"chapter":3,"unknown":{"deep":[1,2]},"items":[{"id":9}],"mood":2})");
    EXPECT_EQ(r.chapter, 3);
    EXPECT_EQ(r.name, "kept");
    EXPECT_EQ(r.mood, Mood::Scared);
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.items[0].id, 9);
    EXPECT_EQ(r.items[0].count, 0);  // a new element starts from its defaults
}

TEST(Json, RoundTripKeepsEveryField) {
    Record a;
    a.chapter = 2;
    a.rated = true;
    a.volume = 0.25f;
    // Quotes and backslashes must be escaped when written and restored when read.
    a.name = "quote \" and \\ slash";
    a.spot = {-1, 0.5f, 9};
    a.items = {{4, 100}};
    Record b;
    eng::OverwriteFromJson(b, eng::ToJsonText(a));
    // Record has no equality operator, so the texts are compared. Only fields listed in Describe
    // take part.
    EXPECT_EQ(eng::ToJsonText(b), eng::ToJsonText(a));
}

struct BadCase {
    const char* text;
    const char* messagePart;
};

class JsonMalformed : public ::testing::TestWithParam<BadCase> {};

TEST_P(JsonMalformed, ThrowsACatchableErrorAndNamesTheProblem) {
    Record r;
    r.chapter = 5;
    try {
        eng::OverwriteFromJson(r, GetParam().text);
        FAIL() << "no error for " << GetParam().text;
    } catch (const eng::JsonError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().messagePart), std::string::npos) << e.what();
    }
}

// The cases go from text that does not parse, through valid JSON that is not an object, to values
// of the wrong kind or length. The last one shows that errors inside a list carry the full path
// with the index, and that true does not pass for a number.
INSTANTIATE_TEST_SUITE_P(Json, JsonMalformed,
                         ::testing::Values(BadCase{"{\"chapter\":", "parse"}, BadCase{"not json", "parse"},
                                           BadCase{"", "parse"}, BadCase{"[1,2]", "object"},
                                           BadCase{R"({"chapter":"three"})", "chapter"},
                                           BadCase{R"({"items":{"id":1}})", "items"},
                                           BadCase{R"({"spot":[1,2]})", "spot"},
                                           BadCase{R"({"items":[{"count":true}]})", "items[0].count"}));

// Numbers outside the field's type are errors naming the field, never a cast (undefined for
// floats, a silent wrap for integers).
enum class Latch { Shut, Open };
// With its values listed, Latch refuses a number that is not among them: 1 loads as Open, 2 is an
// error.
ENG_ENUM_NAMES(Latch, {"Shut", Latch::Shut}, {"Open", Latch::Open})

struct Widths {
    int i = 0;
    unsigned u = 0;
    uint8_t small = 0;
    long long wide = 0;
    float f = 0;
    double d = 0;
    Mood mood = Mood::Calm;
    Latch latch = Latch::Shut;
    eng::Vec3 spot{};
    static void Describe(eng::TypeBuilder<Widths>& t) {
        t.Field("i", &Widths::i)
            .Field("u", &Widths::u)
            .Field("small", &Widths::small)
            .Field("wide", &Widths::wide)
            .Field("f", &Widths::f)
            .Field("d", &Widths::d)
            .Field("mood", &Widths::mood)
            .Field("latch", &Widths::latch)
            .Field("spot", &Widths::spot);
    }
};

struct RangeCase {
    const char* text;
    // Also decides which half of the test runs: nullptr means the text must load, and then written
    // is compared instead.
    const char* field;    // named in the error, or nullptr when the text loads
    const char* written;  // what the record then writes, when it loads
};

class JsonRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(JsonRange, OutOfRangeNumbersAreErrorsAndEdgesLoadExactly) {
    const RangeCase& c = GetParam();
    Widths w;
    if (!c.field) {
        eng::OverwriteFromJson(w, c.text);
        EXPECT_NE(eng::ToJsonText(w).find(c.written), std::string::npos) << eng::ToJsonText(w);
        return;
    }
    try {
        eng::OverwriteFromJson(w, c.text);
        FAIL() << "no error for " << c.text << "; read " << eng::ToJsonText(w);
    } catch (const eng::JsonError& e) {
        // The quotes around the name are part of the search. A bare i would be found in almost any
        // message.
        EXPECT_NE(std::string(e.what()).find(std::string("'") + c.field + "'"), std::string::npos) << e.what();
    }
}

// Errors sit one step outside the type where possible: 2147483648 for int, 256 for uint8_t, which
// a cast would turn into 0, and 4294967296 for the enum, which would wrap to 0 and read as Calm. A
// whole number written as -3.0 fits an int, but 2.5 does not. For 3e38 only the first digit is
// compared, so the check does not depend on how the float is printed.
INSTANTIATE_TEST_SUITE_P(
    Json, JsonRange,
    ::testing::Values(RangeCase{R"({"i":2147483648})", "i", nullptr}, RangeCase{R"({"i":-2147483649})", "i", nullptr},
                      RangeCase{R"({"i":1e300})", "i", nullptr}, RangeCase{R"({"i":2147483648.0})", "i", nullptr},
                      RangeCase{R"({"i":2.5})", "i", nullptr}, RangeCase{R"({"u":-1})", "u", nullptr},
                      RangeCase{R"({"u":4294967296})", "u", nullptr}, RangeCase{R"({"small":256})", "small", nullptr},
                      RangeCase{R"({"wide":9223372036854775808})", "wide", nullptr},
                      RangeCase{R"({"wide":9.3e18})", "wide", nullptr}, RangeCase{R"({"f":1e39})", "f", nullptr},
                      RangeCase{R"({"f":-1e39})", "f", nullptr}, RangeCase{R"({"latch":2})", "latch", nullptr},
                      RangeCase{R"({"mood":4294967296})", "mood", nullptr},
                      RangeCase{R"({"spot":[0,1e39,0]})", "spot[1]", nullptr},
                      RangeCase{R"({"i":2147483647})", nullptr, R"("i":2147483647)"},
                      RangeCase{R"({"i":-2147483648})", nullptr, R"("i":-2147483648)"},
                      RangeCase{R"({"i":-3.0})", nullptr, R"("i":-3)"},
                      RangeCase{R"({"u":4294967295})", nullptr, R"("u":4294967295)"},
                      RangeCase{R"({"small":255})", nullptr, R"("small":255)"},
                      RangeCase{R"({"wide":-9223372036854775808})", nullptr, R"("wide":-9223372036854775808)"},
                      RangeCase{R"({"f":3e38})", nullptr, R"("f":3)"},
                      RangeCase{R"({"mood":2})", nullptr, R"("mood":2)"},
                      RangeCase{R"({"latch":1})", nullptr, R"("latch":1)"}));

}  // namespace
