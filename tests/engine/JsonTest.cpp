#include <gtest/gtest.h>

#include "engine/data/Json.h"

namespace {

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
    static void Describe(eng::TypeBuilder<Derived>& t) { t.Inherit<Record>().Field("extra", &Derived::extra); }
};

TEST(Json, CompactTextInDeclaredOrder) {
    Record r;
    r.items = {{0, 3}, {1, 5}};
    EXPECT_EQ(eng::ToJsonText(r),
              R"({"chapter":0,"rated":false,"volume":0.5,"name":"tansy","mood":0,"spot":[1.0,2.0,3.0],)"
              R"("items":[{"id":0,"count":3},{"id":1,"count":5}]})");
    EXPECT_EQ(eng::ToJsonText(Derived{}).substr(0, 12), R"({"chapter":0)");
    EXPECT_NE(eng::ToJsonText(Derived{}).find(R"("extra":7})"), std::string::npos);
}

TEST(Json, OverwriteReplacesPresentKeepsMissingIgnoresUnknown) {
    Record r;
    r.name = "kept";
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
    a.name = "quote \" and \\ slash";
    a.spot = {-1, 0.5f, 9};
    a.items = {{4, 100}};
    Record b;
    eng::OverwriteFromJson(b, eng::ToJsonText(a));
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

INSTANTIATE_TEST_SUITE_P(Json, JsonMalformed,
                         ::testing::Values(BadCase{"{\"chapter\":", "parse"}, BadCase{"not json", "parse"},
                                           BadCase{"", "parse"}, BadCase{"[1,2]", "object"},
                                           BadCase{R"({"chapter":"three"})", "chapter"},
                                           BadCase{R"({"items":{"id":1}})", "items"},
                                           BadCase{R"({"spot":[1,2]})", "spot"},
                                           BadCase{R"({"items":[{"count":true}]})", "items[0].count"}));

}  // namespace
