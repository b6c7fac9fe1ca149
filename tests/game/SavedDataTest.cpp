// Loading and saving the two records: first run, malformed and older texts, the setting switches.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "SavedDataFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Constant.h"

namespace {

using gametest::kFreshPlayerRecord;
using gametest::kFreshSettingRecord;
using SavedData = gametest::SavedDataFixture;

// Runs the data manager over an in-memory store and checks both directions of saving. A typical
// test puts raw JSON under "PlayerData" or "PlayerSetting", starts the manager, which loads both
// records, and then compares the live objects and the stored text. The text has to be in the store
// before StartManager, because the load happens there. Stored records are mostly compared as whole
// strings, so member order and number format count as part of the expected result. The fixture
// closes the store before and after a test, which keeps one test's records out of the next.
TEST_F(SavedData, FirstRunWritesBothRecordsWithTheirDefaultsBeforeAnyoneReadsThem) {
    ASSERT_FALSE(eng::Prefs::HasKey("PlayerData"));
    StartManager();
    // The test has saved nothing itself, so these texts can only come from the load finding no
    // record.
    EXPECT_EQ(Stored("PlayerData"), kFreshPlayerRecord);
    EXPECT_EQ(Stored("PlayerSetting"), kFreshSettingRecord);
    EXPECT_TRUE(player().stageData[0].isUnlock);
    // The records sit on child objects of the manager that carry the same names as their store
    // keys. The addresses are compared, so the child must be the very object the manager points
    // to.
    EXPECT_EQ(manager->transform().Find("PlayerData"), &player().transform());
    EXPECT_EQ(manager->transform().Find("PlayerSetting"), &settings().transform());
    // The first-play mark is an integer under its own key, outside both JSON records.
    EXPECT_TRUE(manager->CheckFirstTimePlay());
    manager->SetFirstTimePlay();
    EXPECT_FALSE(manager->CheckFirstTimePlay());
    EXPECT_EQ(eng::Prefs::GetInt("PlayerFirstLogin"), 1);
}

// One unreadable player record. The name becomes part of the gtest name, so it must be unique in
// the list and use only letters, digits and underscores.
struct BadText {
    const char* name;
    const char* text;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MalformedRecord : public SavedData, public ::testing::WithParamInterface<BadText> {};

TEST_P(MalformedRecord, IsResetSavedOverAndReportedWithTwoLines) {
    eng::Prefs::SetString("PlayerData", GetParam().text);
    // Capturing has to start before the manager does, since the lines are logged during the load.
    eng::LogCapture log;
    StartManager();
    // The whole record must be fresh, not just the broken member. In WrongTypeAfterGoodMembers a
    // valid currentChapter of 3 precedes the bad stage, and it must still end up as 0.
    EXPECT_EQ(Stored("PlayerData"), kFreshPlayerRecord);
    EXPECT_EQ(player().stageData.size(), 4u);
    const auto lines = log.Texts();
    // Other lines may come first, so the headline is searched for; the detail must be the very
    // next line. The two asserts keep the iterator from being read at or past the end.
    auto at = std::find(lines.begin(), lines.end(), "Error On Load PlayerPrefs...");
    ASSERT_NE(at, lines.end());
    ASSERT_NE(at + 1, lines.end());
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ((at + 1)->rfind("Error : ", 0), 0u) << *(at + 1);
    EXPECT_GT((at + 1)->size(), std::string("Error : ").size()) << "the error's own text follows";
    EXPECT_EQ(Stored("PlayerSetting"), kFreshSettingRecord) << "the other record is untouched";
    EXPECT_EQ(Stored("PlayerData.corrupt"), GetParam().text) << "the bad text is kept for support";
    EXPECT_FALSE(eng::Prefs::HasKey("PlayerSetting.corrupt"));
}

// The texts fail at different depths: broken syntax, valid JSON that is not an object, a wrong
// member type, and numbers an int cannot hold. 2147483648 is one above the largest int and
// -2147483649 one below the smallest, so both sit right at the edge.
INSTANTIATE_TEST_SUITE_P(
    SavedData, MalformedRecord,
    ::testing::Values(BadText{"NotJson", "{\"currentChapter\":2,"}, BadText{"NotAnObject", "[1,2]"},
                      BadText{"WrongType", R"({"currentChapter":"two"})"},
                      BadText{"WrongTypeAfterGoodMembers", R"({"currentChapter":3,"stageData":[{"stage":"x"}]})"},
                      // Past the int range: once wrapped silently to -2147483648.
                      BadText{"QuestPastIntRange", R"({"currentQuest":2147483648})"},
                      BadText{"ChapterHugeFloat", R"({"currentChapter":1e300})"},
                      BadText{"CountBelowIntRange", R"({"itemCollected":[{"id":1,"count":-2147483649}]})"}),
    [](const ::testing::TestParamInfo<BadText>& i) { return std::string(i.param.name); });

TEST_F(SavedData, ShortChapterListIsExtendedOnLoadAndStoredWithTheNextSave) {
    // Besides holding two chapters instead of four, this text lacks isRatedGame and playTimes and
    // has a member, "extra", that the record does not know.
    const std::string older =
        R"({"currentChapter":1,"currentQuest":3,"stageData":[{"stage":0,"isUnlock":true,"isCleared":true},)"
        R"({"stage":1,"isUnlock":true,"isCleared":false}],"itemCollected":[{"id":2,"count":7}],"extra":5})";
    eng::Prefs::SetString("PlayerData", older);
    StartManager();
    ASSERT_EQ(player().stageData.size(), 4u);
    // The appended entries are 2 and 3: each takes its index as stage number and starts locked and
    // uncleared.
    for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(player().stageData[static_cast<size_t>(i)].stage, i);
        EXPECT_FALSE(player().stageData[static_cast<size_t>(i)].isUnlock);
        EXPECT_FALSE(player().stageData[static_cast<size_t>(i)].isCleared);
    }
    EXPECT_TRUE(player().stageData[0].isCleared);
    EXPECT_EQ(player().Get_CurrentPlayerData(), std::make_pair(1, 3));
    EXPECT_EQ(player().GetAmount_Toy(), 7);
    EXPECT_FALSE(player().isRatedGame) << "members missing from the text keep their values";
    EXPECT_EQ(Stored("PlayerData"), older) << "loading alone writes nothing";
    EXPECT_FALSE(eng::Prefs::HasKey("PlayerData.corrupt")) << "a readable record needs no backup";
    // This setter saves by itself. The new text shows quest 4, all four chapters and the missing
    // members at their defaults, while "extra" is gone.
    player().Set_CurrentPlayerData(1, 4);
    EXPECT_EQ(Stored("PlayerData"),
              R"({"currentChapter":1,"currentQuest":4,"isRatedGame":false,"playTimes":0,"stageData":[)"
              R"({"stage":0,"isUnlock":true,"isCleared":true},{"stage":1,"isUnlock":true,"isCleared":false},)"
              R"({"stage":2,"isUnlock":false,"isCleared":false},{"stage":3,"isUnlock":false,"isCleared":false}],)"
              R"("itemCollected":[{"id":2,"count":7}]})");
}

// A saved record, the chapter and quest expected after loading it, and whether the load should
// report a repair.
struct StuckCase {
    const char* name;
    const char* record;
    std::pair<int, int> loaded;
    bool repaired;
};

class StuckProgress : public SavedData, public ::testing::WithParamInterface<StuckCase> {};

// A run stopped after the cleared flag was written but before progress moved on left records like
// these; a cleared chapter is replayed without saving, so only the load can move them on.
TEST_P(StuckProgress, ProgressOnAClearedChapterMovesPastItOnLoad) {
    eng::Prefs::SetString("PlayerData", GetParam().record);
    eng::LogCapture log;
    StartManager();
    EXPECT_EQ(player().Get_CurrentPlayerData(), GetParam().loaded);
    // Comparing with the flag checks both ways: the line must appear for a repaired record and
    // must be absent for one left alone.
    EXPECT_EQ(log.ContainsPart("progress was still on it"), GetParam().repaired);
    EXPECT_EQ(Stored("PlayerData"), GetParam().record) << "loading alone writes nothing";
}

// Loading steps over cleared chapters until it meets an uncleared one, and the quest restarts at
// 0. From (1, 5) with 1 and 2 cleared it reaches (3, 0). With chapter 3 cleared it ends at 4, one
// past the last index of the four chapters. In the last case chapter 1 is uncleared, so (1, 5)
// stays, although 2 is cleared.
INSTANTIATE_TEST_SUITE_P(
    SavedData, StuckProgress,
    ::testing::Values(StuckCase{"OnAClearedChapter",
                                R"({"currentChapter":1,"currentQuest":5,"stageData":[{"stage":0,"isCleared":true},)"
                                R"({"stage":1,"isCleared":true},{"stage":2},{"stage":3}]})",
                                {2, 0},
                                true},
                      StuckCase{"PastEveryClearedChapterInARow",
                                R"({"currentChapter":1,"currentQuest":5,"stageData":[{"stage":0,"isCleared":true},)"
                                R"({"stage":1,"isCleared":true},{"stage":2,"isCleared":true},{"stage":3}]})",
                                {3, 0},
                                true},
                      StuckCase{
                          "OnTheLastChapter",
                          R"({"currentChapter":3,"currentQuest":2,"stageData":[{"stage":0},{"stage":1},{"stage":2},)"
                          R"({"stage":3,"isCleared":true}]})",
                          {4, 0},
                          true},
                      StuckCase{"OnAnUnclearedChapterStays",
                                R"({"currentChapter":1,"currentQuest":5,"stageData":[{"stage":0,"isCleared":true},)"
                                R"({"stage":1},{"stage":2,"isCleared":true},{"stage":3}]})",
                                {1, 5},
                                false}),
    [](const ::testing::TestParamInfo<StuckCase>& i) { return std::string(i.param.name); });

TEST_F(SavedData, LongerChapterListIsKept) {
    // Five chapters against the four of a fresh record: the load extends a short list but does not
    // cut a long one.
    eng::Prefs::SetString("PlayerData",
                          R"({"stageData":[{"stage":0},{"stage":1},{"stage":2},{"stage":3},{"stage":4}]})");
    StartManager();
    EXPECT_EQ(player().stageData.size(), 5u);
}

TEST_F(SavedData, SettingSwitchesReadAndSaveByType) {
    StartManager();
    // Each of these calls saves, and the switches must not disturb one another. Captions go off
    // and on again, so the text below differs from a fresh one only in SFX and review.
    settings().Set_SettingData(SettingType::SFXSound, false);
    settings().Set_SettingData(SettingType::Review, true);
    settings().Set_SettingData(SettingType::Captions, false);
    EXPECT_FALSE(settings().Get_SettingData(SettingType::Captions));
    settings().Set_SettingData(SettingType::Captions, true);
    EXPECT_EQ(
        Stored("PlayerSetting"),
        R"({"isBGMusicAllowed":true,"isSFXAllowed":false,"isVibrateAllowed":true,"isReview":true,"isCaptionAllowed":true,)" TANSY_FRESH_SETTING_TAIL);
    EXPECT_FALSE(settings().Get_SettingData(SettingType::SFXSound));
    EXPECT_TRUE(settings().Get_SettingData(SettingType::Review));

    // A value outside the known types reads as allowed and writes nothing but still saves.
    const auto unknown = static_cast<SettingType>(7);
    EXPECT_TRUE(settings().Get_SettingData(unknown));
    // The sentinel makes the save visible: had the setter returned early for an unknown type, this
    // text would still be in the store.
    eng::Prefs::SetString("PlayerSetting", "sentinel");
    settings().Set_SettingData(unknown, false);
    EXPECT_EQ(
        Stored("PlayerSetting"),
        R"({"isBGMusicAllowed":true,"isSFXAllowed":false,"isVibrateAllowed":true,"isReview":true,"isCaptionAllowed":true,)" TANSY_FRESH_SETTING_TAIL);
}

TEST_F(SavedData, SavedSwitchesAreLoadedOnTheNextStart) {
    // Only two switches are in the text; the others must come out at their default of true.
    eng::Prefs::SetString("PlayerSetting", R"({"isBGMusicAllowed":false,"isVibrateAllowed":false})");
    StartManager();
    EXPECT_FALSE(settings().Get_SettingData(SettingType::BGMusic));
    EXPECT_TRUE(settings().Get_SettingData(SettingType::SFXSound));
    EXPECT_FALSE(settings().Get_SettingData(SettingType::Vibrate));
    EXPECT_TRUE(settings().Get_SettingData(SettingType::Captions)) << "a record older than the caption switch";
}

// An edited save can hold counts whose sum passes the int range: the total stops at the
// largest int instead of wrapping to a negative number of toys.
TEST(SavedDataCounts, ToyTotalAndPlayCountSaturateInsteadOfWrapping) {
    struct Case {
        std::vector<long long> counts;
        int total;
    };
    // 2147483646 + 1 lands exactly on the largest int and needs no cap, while 2147483647 + 1 must
    // be held there. The pair 5 and -2 gives 3, so a negative count is subtracted and not skipped.
    const Case cases[] = {{{2147483647, 2147483647}, 2147483647},
                          {{2147483647, 1}, 2147483647},
                          {{2147483646, 1}, 2147483647},
                          {{5, -2}, 3}};
    for (const Case& c : cases) {
        // A scope per case gives each one its own world and store; it is destroyed before the next
        // is made.
        gametest::SavedDataFixture::Scope scope;
        std::string items;
        // Builds the list with the index as id, for example
        // {"id":0,"count":5},{"id":1,"count":-2}; the comma goes before each entry but the first.
        for (size_t i = 0; i < c.counts.size(); ++i)
            items += fmt::format("{}{{\"id\":{},\"count\":{}}}", i ? "," : "", i, c.counts[i]);
        eng::Prefs::SetString("PlayerData", R"({"itemCollected":[)" + items + "]}");
        scope.StartManager();
        EXPECT_EQ(scope.player().GetAmount_Toy(), c.total) << items;
    }
    gametest::SavedDataFixture::Scope scope;
    eng::Prefs::SetString("PlayerData", R"({"playTimes":2147483647})");
    scope.StartManager();
    scope.player().InCreasePlayTimes();
    EXPECT_EQ(scope.player().playTimes, 2147483647) << "the play count stops instead of overflowing";
}

TEST_F(SavedData, ResetAndDeveloperSeeding) {
    StartManager();
    // Both records are moved off their defaults first, otherwise the reset would have nothing to
    // undo.
    player().CollectItem(4, 2);
    settings().Set_SettingData(SettingType::BGMusic, false);
    manager->ResetData();
    EXPECT_EQ(Stored("PlayerData"), kFreshPlayerRecord);
    EXPECT_EQ(Stored("PlayerSetting"), kFreshSettingRecord);

    // Seeds chapter 2, quest 1. The last active chapter is then 1, the one before the start, and
    // the toys are stored as a single item with id 0 and count 99.
    manager->SetDataAll(2, 1);
    EXPECT_EQ(player().Get_CurrentPlayerData(), std::make_pair(2, 1));
    EXPECT_EQ(player().GetStageCleared(), 2);
    EXPECT_EQ(player().GetLastStageActive(), 1);
    EXPECT_FALSE(player().stageData[2].isUnlock) << "seeding does not unlock the chapter it starts in";
    EXPECT_EQ(player().GetAmount_Toy(), 99);
    EXPECT_NE(Stored("PlayerData").find(R"("itemCollected":[{"id":0,"count":99}])"), std::string::npos);
}

TEST(GameDataManagerStart, FrameRateIsTheLargerOf60AndTheDisplayRefreshRate) {
    // One display on each side of 60: 120 wins over it, 30 loses to it.
    for (const auto& [refresh, expected] : {std::pair{120, 120}, std::pair{30, 60}}) {
        gametest::SavedDataFixture::Scope scope;
        scope.w.engine.screen().refreshRate = refresh;
        // Zero can never be the larger of 60 and a refresh rate, so finding it later proves that
        // nothing has been set yet.
        scope.w.engine.app().targetFrameRate = 0;
        scope.StartManager();
        EXPECT_EQ(eng::Application::targetFrameRate(), 0) << "set just before the first frame, not at creation";
        scope.w.Step();
        EXPECT_EQ(eng::Application::targetFrameRate(), expected) << "refresh rate " << refresh;
    }
}

}  // namespace
