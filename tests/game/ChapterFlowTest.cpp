// The chapter flow: where a chapter resumes, what it saves after each quest, the start point,
// the hint, the win panel and the revive reset, on a small chapter scene built in code.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ChapterWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Json.h"
#include "game/core/WinPanel.h"

namespace {

using flowtest::ChapterWorld;

// One saved state and chapter to open, followed by what must hold at the start and after some
// quests are completed. Pairs are in the order chapter, quest.
struct ResumeCase {
    const char* name;
    int chapterIndex;
    // Indexes of the chapters that the save already marks as cleared.
    std::vector<int> clearedBefore;
    std::pair<int, int> saved;
    int questCount;
    int startQuest;
    // Not always the chapter that was opened: with chapter 3 opened on a save at chapter 0, the
    // manager reports 0.
    int startChapter;
    int questsCompleted;
    std::pair<int, int> savedAfter;
    // Refers to the opened chapter, chapterIndex, and not to startChapter.
    bool clearedAfter;
    bool winPanelOpen;
};

// Parses the stored preference text instead of asking the player object in memory, so it shows
// what a restart would find. Needs PlayerData to be present.
std::pair<int, int> StoredPair() {
    const eng::Json j = eng::ParseJson(eng::Prefs::GetString("PlayerData"));
    return {j["currentChapter"].get<int>(), j["currentQuest"].get<int>()};
}

class ResumeRules : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(ResumeRules, StartQuestInitOrderAndSavesAfterCompletingQuests) {
    const ResumeCase& c = GetParam();
    ChapterWorld world;
    // The save and the quests have to be in place before StartChapter, which picks the starting
    // quest from both.
    world.Save(c.saved.first, c.saved.second, c.clearedBefore);
    world.AddPlainQuests(c.questCount);
    GameManager* gm = world.StartChapter(c.chapterIndex);

    EXPECT_EQ(gm->CurrentQuest(), c.startQuest);
    EXPECT_EQ(gm->CurrentChapter(), c.startChapter);
    EXPECT_EQ(gm->GetCurrentLevel(), c.startQuest + c.startChapter * 100);
    // The script sees the starting quest before any quest sets up; earlier quests start done.
    std::vector<std::string> expected{"OnInitQuest " + std::to_string(c.startQuest)};
    // With start quest 3 of 5, quests 0 to 2 are set up with true, as already done, and 3 and 4
    // with false.
    for (int i = 0; i < c.questCount; ++i)
        expected.push_back("Init " + std::to_string(i) + (i < c.startQuest ? " true" : " false"));
    // Comparing the full list also catches a wrong order, a repeated setup or an extra call.
    EXPECT_EQ(world.calls, expected);

    for (int i = 0; i < c.questsCompleted; ++i) world.Advance();
    EXPECT_EQ(StoredPair(), c.savedAfter);
    EXPECT_EQ(world.player().stageData[static_cast<size_t>(c.chapterIndex)].isCleared, c.clearedAfter);
    EXPECT_EQ(world.winPanel->activeSelf(), c.winPanelOpen);
    // A finished chapter leaves the index one past the last quest, equal to the count, so code
    // that uses it to pick a quest must check it first.
    if (c.winPanelOpen) {
        EXPECT_EQ(gm->CurrentQuest(), c.questCount);
    }
}

// Progress is stored when the opened chapter is the saved, uncleared one: {1, 3} becomes {1, 4},
// and finishing quest 4 of 5 gives {2, 0}. A replayed or older chapter starts at quest 0 and
// leaves the pair alone, though finishing it still sets its cleared flag. A chapter above the
// saved one takes the saved quest index but stores nothing. A saved quest 7 in a list of 5 is
// pulled back to 4.
INSTANTIATE_TEST_SUITE_P(
    ChapterFlow, ResumeRules,
    ::testing::Values(
        ResumeCase{"NewGameSavesTheNextQuest", 0, {}, {0, 0}, 3, 0, 0, 1, {0, 1}, false, false},
        ResumeCase{"ClearedChapterReplaysFromZeroAndSavesNothing", 0, {0}, {1, 3}, 3, 0, 0, 3, {1, 3}, true, true},
        ResumeCase{"UnclearedChapterResumesAtTheSavedQuest", 1, {0}, {1, 3}, 5, 3, 1, 1, {1, 4}, false, false},
        ResumeCase{"LastQuestClearsTheChapterAndSavesTheNextOne", 1, {0}, {1, 4}, 5, 4, 1, 1, {2, 0}, true, true},
        ResumeCase{"OlderUnclearedChapterStartsAtZeroAndLeavesTheSave", 0, {}, {1, 3}, 3, 0, 0, 3, {1, 3}, true, true},
        ResumeCase{
            "ChapterAboveTheSavedOneStartsAtTheSavedQuestIndex", 3, {}, {0, 2}, 4, 2, 0, 1, {0, 2}, false, false},
        ResumeCase{"SavedQuestPastTheListResumesAtTheLastQuest", 1, {0}, {1, 7}, 5, 4, 1, 1, {2, 0}, true, true}),
    [](const ::testing::TestParamInfo<ResumeCase>& p) { return std::string(p.param.name); });

TEST(ChapterFlow, LevelNumberIsQuestPlusChapterTimes100) {
    ChapterWorld world;
    world.Save(2, 7, {0, 1});
    // Eight quests make index 7 the last valid one; with fewer, the saved quest would be pulled
    // back and the number would not be 207.
    world.AddPlainQuests(8);
    EXPECT_EQ(world.StartChapter(2)->GetCurrentLevel(), 207);
}

TEST(ChapterFlow, PlayerAndCameraArePlacedAtTheStartingQuestsStartPoint) {
    ChapterWorld world;
    world.Save(0, 2);
    world.AddPlainQuests(3);
    world.StartChapter(0);
    const eng::Transform& start = *world.quests[2]->startPos;
    EXPECT_NEAR(glm::distance(world.PlayerPosition(), start.position()), 0.f, 1e-4f);
    // The motor keeps a position of its own besides the transform; if only the transform were
    // moved, the motor would bring the player back on a later step.
    EXPECT_NEAR(glm::distance(world.motor->TransientPosition(), start.position()), 0.f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(world.motor->transform().rotation(), start.rotation())), 1.f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(world.camera->transform().rotation(), start.rotation())), 1.f, 1e-4f);
    world.w.Step(5);  // the motor keeps the placement (no interpolation back)
    EXPECT_NEAR(glm::distance(world.PlayerPosition(), start.position()), 0.f, 1e-3f);
}

TEST(ChapterFlow, HintFollowsTheCurrentQuest) {
    ChapterWorld world;
    world.AddPlainQuests(3);
    world.StartChapter(0);
    EXPECT_EQ(world.hintText->text, "Find the lever");
    EXPECT_EQ(world.hintIcon->spriteName, "icon_0");
    world.Advance();
    EXPECT_EQ(world.hintText->text, "Hold the plate");
    EXPECT_EQ(world.hintIcon->spriteName, "icon_1");
    // Only the last entry is read, because the setup calls from the start of the chapter come
    // before it.
    EXPECT_EQ(world.calls.back(), "OnQuestInteract 1");
}

TEST(ChapterFlow, ReviveResetPutsThePlayerBackAndReentersTheQuest) {
    ChapterWorld world;
    world.Save(0, 1);
    world.AddPlainQuests(3);
    GameManager* gm = world.StartChapter(0);
    // The player is moved away, the hint blanked and the call list emptied, so whatever is found
    // afterwards must have been put there by the reset.
    world.motor->SetPositionAndRotation({3, 4, 5}, eng::math::kIdentity, true);
    world.hintText->text = "";
    world.calls.clear();

    gm->ResetCurrentQuest();
    EXPECT_NEAR(glm::distance(world.PlayerPosition(), world.quests[1]->startPos->position()), 0.f, 1e-4f);
    // Exactly one call: the quest is entered again, but no quest is set up a second time.
    EXPECT_EQ(world.calls, std::vector<std::string>{"OnQuestInteract 1"});
    EXPECT_EQ(world.hintText->text, "Hold the plate");
    EXPECT_EQ(gm->CurrentQuest(), 1);
    // The reset leaves the stored progress at the same quest.
    EXPECT_EQ(StoredPair(), std::make_pair(0, 1));
}

TEST(ChapterFlow, ReviveResetAfterTheLastQuestDoesNothing) {
    ChapterWorld world;
    world.AddPlainQuests(1);
    GameManager* gm = world.StartChapter(0);
    // Completing the only quest moves the index to 1, where the list has no quest to go back to.
    world.Advance();
    world.calls.clear();
    eng::LogCapture log;
    gm->ResetCurrentQuest();
    EXPECT_TRUE(world.calls.empty());
    EXPECT_TRUE(log.ContainsPart("no current quest"));
}

TEST(ChapterFlow, ReportsAfterTheLastQuestDoNotMoveItPastTheQuestCount) {
    ChapterWorld world;
    world.AddPlainQuests(2);
    GameManager* gm = world.StartChapter(0);
    world.Advance();
    world.Advance();
    // One report more than there are quests. It must neither raise the index above 2 nor move the
    // save on from {1, 0}.
    world.Advance();
    EXPECT_EQ(gm->CurrentQuest(), 2);
    EXPECT_EQ(StoredPair(), std::make_pair(1, 0));
}

TEST(ChapterFlow, WinPanelPausesPlaysItsStingAndShowsTheChapterPictures) {
    ChapterWorld world;
    world.Save(1, 0, {0});
    WinPanel* win = world.winPanel->AddComponent<WinPanel>();
    win->passStageImg = world.w.Create("Pass", &world.winPanel->transform())->AddComponent<eng::Image>();
    win->stickPassStageImg = world.w.Create("Stick", &world.winPanel->transform())->AddComponent<eng::Image>();
    // Pictures are chosen by chapter index, so opening chapter 1 must show pass_1 and stick_1.
    win->passStages = {"pass_0", "pass_1"};
    win->stickPassStages = {"stick_0", "stick_1"};
    world.AddPlainQuests(1);
    world.StartChapter(1);
    world.w.Step();
    // Time runs normally before the win, so the 0 below is the panel's doing.
    EXPECT_EQ(eng::Time::timeScale(), 1.f);

    world.Advance();
    world.w.Step();
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_EQ(world.Sounding(), std::vector<std::string>{"LankyStartChase"});
    EXPECT_EQ(win->passStageImg->spriteName, "pass_1");
    EXPECT_EQ(win->stickPassStageImg->spriteName, "stick_1");
}

TEST(ChapterFlow, PanelsStartTheChapterTrackAndSilenceEverythingWhenTheSceneEnds) {
    ChapterWorld world;
    // The track already plays once the world is built; no chapter has been started here.
    EXPECT_TRUE(world.bg->isPlaying());
    ASSERT_TRUE(world.bg->clip);
    EXPECT_EQ(world.bg->clip->name(), "Bg_Normal");
    // Gives the silence check at the end a sound effect to stop, besides the music.
    world.sound->Play_SFXAudio(AudioKey::Alert);
    // Switching the panel object off stands in for the end of the scene.
    world.panels->gameObject().SetActive(false);
    EXPECT_FALSE(world.bg->isPlaying());
    EXPECT_TRUE(world.Sounding().empty());
}

// Bad scene data and a chapter opened without the boot scene: logged, and play goes on.
TEST(ChapterFlow, WithoutSavedDataTheChapterPlaysFromTheStartAndSavesNothing) {
    // Opened before the world is built, so that messages from the whole startup are captured.
    eng::LogCapture log;
    ChapterWorld world(0.02, false);
    world.AddPlainQuests(2);
    GameManager* gm = world.StartChapter(2);
    EXPECT_TRUE(log.ContainsPart("no saved data"));
    EXPECT_EQ(gm->CurrentQuest(), 0);
    // With no save to read, the manager reports the chapter that was opened.
    EXPECT_EQ(gm->CurrentChapter(), 2);
    world.Advance();
    world.Advance();
    EXPECT_TRUE(world.winPanel->activeSelf());
    // Checks for the key itself, as StoredPair needs stored text to parse.
    EXPECT_FALSE(eng::Prefs::HasKey("PlayerData"));
}

TEST(ChapterFlow, ShortChapterDescriptionSkipsTheHintButNotTheScript) {
    eng::LogCapture log;
    ChapterWorld world;
    world.AddPlainQuests(2);
    // The second argument limits the description to one entry, so quest 1 has none.
    world.StartChapter(0, 1);
    world.Advance();
    EXPECT_TRUE(log.ContainsPart("has no entry for quest 1"));
    EXPECT_EQ(world.calls.back(), "OnQuestInteract 1");
    // The missing entry leaves the hint of quest 0 on screen instead of blanking it.
    EXPECT_EQ(world.hintText->text, "Find the lever");
}

}  // namespace
