// Toys: collecting items, spending them on chapters, and the progress queries.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SavedDataFixture.h"

namespace {

using PlayerRecord = gametest::SavedDataFixture;

// Checks how the player record gains items, spends them on chapters and reports progress. The
// tests start the manager, set up the record directly, call the method in question and compare the
// result in memory, in the stored "PlayerData" text, or both. To see whether a call saved, several
// tests overwrite that text with the marker "before" and look whether it survives. Items flattens
// the item list into id and count pairs, keeping the order, so whole lists can be compared at
// once.
std::vector<std::pair<int, int>> Items(const PlayerData& p) {
    std::vector<std::pair<int, int>> out;
    for (const ItemData& i : p.itemCollected) out.emplace_back(i.id, i.count);
    return out;
}

struct SpendCase {
    const char* name;
    // Price of chapter 1. The test owns 3 + 5 = 8 toys, so 8 is the highest price that can be
    // paid.
    int required;
    // Id and count pairs expected to remain, in list order.
    std::vector<std::pair<int, int>> left;
};

// The fixture already is a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ToySpending : public PlayerRecord, public ::testing::WithParamInterface<SpendCase> {};

// Unlocking chapter 1 spends its toys from the front of the item list.
TEST_P(ToySpending, UnlockConsumesItemsFromTheFront) {
    // One price list per chapter, by index; only chapter 1's price varies.
    StartManager({{0}, {GetParam().required}, {0}, {0}});
    player().itemCollected = {{0, 3}, {1, 5}};
    eng::Prefs::SetString("PlayerData", "before");
    player().UnlockStage(1);
    EXPECT_EQ(Items(player()), GetParam().left);
    EXPECT_TRUE(player().stageData[1].isUnlock) << "unlocked even when the toys do not suffice";
    EXPECT_NE(Stored("PlayerData"), "before") << "the unlock itself is saved";
}

// With price 4, the first entry gives its 3 and disappears, and the second gives 1, leaving {1,
// 4}. Used-up entries are removed, not kept with count 0. With price 9 nothing is taken at all,
// not even part of it.
INSTANTIATE_TEST_SUITE_P(PlayerRecord, ToySpending,
                         ::testing::Values(SpendCase{"IntoTheSecondEntry", 4, {{1, 4}}},
                                           SpendCase{"ExactlyTheFirstEntry", 3, {{1, 5}}},
                                           SpendCase{"Everything", 8, {}},
                                           SpendCase{"PartOfTheFirstEntry", 2, {{0, 1}, {1, 5}}},
                                           SpendCase{"TooFewLeavesItemsAlone", 9, {{0, 3}, {1, 5}}},
                                           SpendCase{"FreeChapter", 0, {{0, 3}, {1, 5}}}),
                         [](const ::testing::TestParamInfo<SpendCase>& i) { return std::string(i.param.name); });

TEST_F(PlayerRecord, UnlockCheckComparesTheToyTotalWithTheChapterPrice) {
    StartManager({{0}, {5}, {8}, {20}});
    // 3 + 5 = 8 toys in total: enough for 5, just enough for 8, too few for 20.
    player().itemCollected = {{0, 3}, {6, 5}};
    EXPECT_TRUE(player().CheckCanUnlock(1));
    EXPECT_TRUE(player().CheckCanUnlock(2)) << "items of every kind count";
    EXPECT_FALSE(player().CheckCanUnlock(3));
}

struct CollectCase {
    const char* name;
    std::vector<std::pair<int, int>> before;
    int id;
    int quantity;
    std::vector<std::pair<int, int>> after;
};

class Collecting : public PlayerRecord, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(Collecting, RaisesOnlyBelowTheLimitAndAlwaysSaves) {
    StartManager();
    for (auto [id, count] : GetParam().before) player().itemCollected.push_back({id, count});
    // The marker must be replaced in every case, including those where the limit refuses the items
    // and the list stays the same.
    eng::Prefs::SetString("PlayerData", "before");
    player().CollectItem(GetParam().id, GetParam().quantity);
    EXPECT_EQ(Items(player()), GetParam().after);
    EXPECT_NE(Stored("PlayerData"), "before");
}

// The limit is compared with the count before adding, not with the sum: 99 still takes 3 and
// becomes 102, while 100 takes nothing.
INSTANTIATE_TEST_SUITE_P(
    PlayerRecord, Collecting,
    ::testing::Values(CollectCase{"NewKindIsAppended", {{0, 2}}, 3, 1, {{0, 2}, {3, 1}}},
                      CollectCase{"BelowTheLimitMayPassIt", {{0, 99}}, 0, 3, {{0, 102}}},
                      CollectCase{"AtTheLimitStays", {{0, 100}}, 0, 3, {{0, 100}}},
                      CollectCase{"OverTheLimitStays", {{0, 102}}, 0, 3, {{0, 102}}},
                      CollectCase{"FirstMatchingEntryOnly", {{1, 1}, {0, 1}, {0, 1}}, 0, 2, {{1, 1}, {0, 3}, {0, 1}}}),
    [](const ::testing::TestParamInfo<CollectCase>& i) { return std::string(i.param.name); });

TEST_F(PlayerRecord, ProgressQueriesAndClearing) {
    StartManager();
    EXPECT_EQ(player().GetLastStageActive(), 0);
    EXPECT_EQ(player().GetStageCleared(), 0);
    player().Set_ChapterCleared(0);
    // Skips chapter 1 on purpose, so its unlock flag can show whether clearing chapter 0 touched
    // it.
    player().Set_ChapterCleared(2);
    EXPECT_EQ(player().GetLastStageActive(), 2);
    EXPECT_EQ(player().GetStageCleared(), 2);
    EXPECT_FALSE(player().stageData[1].isUnlock) << "clearing does not unlock the next chapter";

    eng::Prefs::SetString("PlayerData", "before");
    player().Set_ChapterCleared(2);
    EXPECT_EQ(Stored("PlayerData"), "before") << "clearing a cleared chapter changes nothing and writes nothing";

    player().MarkRatedGame();
    EXPECT_EQ(Stored("PlayerData"), "before") << "the rated mark is stored with the next save";
    // This save also carries the rated mark set just before, so both values appear side by side in
    // the text.
    player().InCreasePlayTimes();
    const std::string saved = Stored("PlayerData");
    EXPECT_NE(saved.find(R"("isRatedGame":true,"playTimes":1)"), std::string::npos)
        << "a counted play is stored at once: " << saved;
}

TEST_F(PlayerRecord, CompletingAChapterStoresTheClearedFlagAndTheNextChapterTogether) {
    StartManager();
    // Saved position is chapter 1, quest 6. Completing chapter 1 must move it to chapter 2 and
    // reset the quest to 0.
    player().Set_CurrentPlayerData(1, 6);
    player().CompleteChapter(1);
    const std::string saved = Stored("PlayerData");
    EXPECT_NE(saved.find(R"({"currentChapter":2,"currentQuest":0,)"), std::string::npos) << saved;
    // Searched in the same stored text as the new position, so one save holds both. The chapter
    // was never unlocked here, and completing it leaves that flag false.
    EXPECT_NE(saved.find(R"({"stage":1,"isUnlock":false,"isCleared":true})"), std::string::npos) << saved;

    // Another chapter than the saved one is only marked; marking it again writes nothing.
    player().CompleteChapter(3);
    EXPECT_TRUE(player().stageData[3].isCleared);
    // The position stays at (2, 0), because chapter 3 was not the current one.
    EXPECT_EQ(player().Get_CurrentPlayerData(), std::make_pair(2, 0));
    eng::Prefs::SetString("PlayerData", "before");
    player().CompleteChapter(3);
    EXPECT_EQ(Stored("PlayerData"), "before");
}

TEST_F(PlayerRecord, ItemLookupFindsTheFirstEntryOfAKind) {
    StartManager();
    // Two entries share id 2; the lookup must return the 4 and not the 9 or their sum.
    player().itemCollected = {{2, 4}, {2, 9}};
    ASSERT_TRUE(player().GetItemByID(2).has_value());
    EXPECT_EQ(player().GetItemByID(2)->count, 4);
    // An id that is not in the list gives an empty optional, so callers have to check before
    // reading the count.
    EXPECT_FALSE(player().GetItemByID(5).has_value());
}

}  // namespace
