// Dying in the shipped chapter 1 and what the revive panel does next, with the ad kit started as
// at boot and its headless policy as `--ads` sets it: the player, put just past the open side of
// the pit floor, falls into the kill volume under the level and the revive panel opens, pausing
// the game; a watched ad puts the player back at the quest's start with the save as it was, a skipped
// ad or a quit goes home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "SavedDataFixture.h"
#include "engine/UiTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/SceneFile.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiAutomation.h"
#include "game/core/Constant.h"
#include "game/core/GameManager.h"
#include "game/core/IngamePanelManager.h"
#include "game/core/RevivePanel.h"
#include "game/services/Runner.h"
#include "game/services/ads/AdNetworkSettings.h"

namespace {

using Orbis::Ads::AdNetworkSettings;

constexpr int kPitQuest = 3;
// Past the open side of the pit floor, under the room's right wall.
const eng::Vec3 kOffThePitSide{4.8f, -2.9f, 36.5f};

class LaunchPolicy {
public:
    explicit LaunchPolicy(const char* name) { EXPECT_EQ(AdNetworkSettings::SetLaunchPolicy(name), ""); }
    ~LaunchPolicy() { AdNetworkSettings::SetLaunchPolicy(""); }
};

// A fresh in-memory store for the test, closed again at its end.
struct StoreScope {
    StoreScope() { eng::Prefs::Close(); }
    ~StoreScope() { eng::Prefs::Close(); }
};

// Chapter 1 resumed at the pit quest from a saved record.
class ChapterOneDeath {
public:
    explicit ChapterOneDeath(const char* policy) : policy_(policy) {
        Orbis::Ads::AdsManager::testMode = false;
        std::string record = gametest::kFreshPlayerRecord;
        record.replace(record.find("\"currentQuest\":0"), 16, "\"currentQuest\":" + std::to_string(kPitQuest));
        eng::Prefs::SetString(Constant::DataKey_PlayerData, record);
        Orbis::Runner::Run();
        eng::SceneFile::InstallSceneResolver();
        loaded = w().engine.LoadSceneNow("_Game/Scenes/Chapter 1");
        w().Run(1.5);  // the network fills both kinds of ad
        savedBefore = eng::Prefs::GetString(Constant::DataKey_PlayerData);
        revives = RevivePanel::OnRevive.Add([this] { ++revived; });
        noRevives = RevivePanel::OnNoRevive.Add([this] { ++wentHome; });
    }
    ~ChapterOneDeath() {
        RevivePanel::OnRevive.Remove(revives);
        RevivePanel::OnNoRevive.Remove(noRevives);
    }

    test::TestWorld& w() { return ui.w; }
    eng::KinematicCharacterMotor& Player() { return *GameManager::Instance->character; }
    IngamePanelManager& Panels() { return *IngamePanelManager::Instance(); }
    std::string Scene() { return eng::SceneManager::GetActiveScene().name(); }

    // Puts the player just past the pit floor's open side; true once the fall opened the revive panel.
    bool Fall() {
        Player().SetPosition(kOffThePitSide);
        for (int frame = 0; frame < 5 * 60 && !Panels().IsRevivePanelOpen(); ++frame) w().Step();
        return Panels().IsRevivePanelOpen();
    }
    int Sent(const std::string& event) const {
        int n = 0;
        for (const auto& name : events.Names()) n += name == event;
        return n;
    }
    void Press(const std::string& button) {
        std::string why;
        ASSERT_TRUE(eng::UiAutomation::Press(button, -7, why)) << why;
    }
    // Real time passes until the ad has answered: the panel closes or the scene changes.
    void AwaitAnswer() {
        for (int frame = 0; frame < 15 * 60 && Scene() == "_Game/Scenes/Chapter 1" && Panels().IsRevivePanelOpen();
             ++frame)
            w().Step();
        w().Step(2);  // a pending scene switch
    }

    adstest::KitGuard guard;
    adstest::EventRecorder events;
    StoreScope store;
    LaunchPolicy policy_;
    test::UiWorld ui;
    bool loaded = false;
    std::string savedBefore;
    int revived = 0;
    int wentHome = 0;

private:
    int revives = 0;
    int noRevives = 0;
};

TEST(ReviveChapterOne, FallingOffThePitFloorOpensTheRevivePanelAndPauses) {
    ChapterOneDeath c("watch");
    ASSERT_TRUE(c.loaded);
    ASSERT_EQ(GameManager::Instance->CurrentQuest(), kPitQuest);
    ASSERT_TRUE(c.Fall()) << "the player is at y " << c.Player().transform().position().y;
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    // Still deciding: the body stays in the volume and the game stays paused.
    c.w().Step(30);
    EXPECT_TRUE(c.Panels().IsRevivePanelOpen());
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_EQ(c.Scene(), "_Game/Scenes/Chapter 1");
}

TEST(ReviveChapterOne, AWatchedAdRevivesAtTheQuestStartWithTheSaveUnchanged) {
    ChapterOneDeath c("watch");
    ASSERT_TRUE(c.loaded);
    ASSERT_TRUE(c.Fall());
    c.Press("Revive");
    c.AwaitAnswer();
    EXPECT_EQ(c.Scene(), "_Game/Scenes/Chapter 1");
    EXPECT_FALSE(c.Panels().IsRevivePanelOpen());
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_EQ(c.revived, 1);
    EXPECT_EQ(c.wentHome, 0);
    EXPECT_EQ(c.Sent("kestrel_game_ad_show_rewarded_video_quest_revive"), 1);
    EXPECT_EQ(c.Sent("af_rewarded_displayed"), 1);
    const std::vector<float>& start = GameManager::Instance->_chapterInfor.allQuest[kPitQuest].startPoint;
    const eng::Vec3 at = c.Player().transform().position();
    EXPECT_NEAR(at.x, start[0], 0.05f);
    EXPECT_NEAR(at.z, start[2], 0.05f);
    EXPECT_NEAR(at.y, start[1], 0.1f);
    EXPECT_EQ(GameManager::Instance->CurrentQuest(), kPitQuest);
    EXPECT_EQ(eng::Prefs::GetString(Constant::DataKey_PlayerData), c.savedBefore);
}

TEST(ReviveChapterOne, ASkippedAdGoesHome) {
    ChapterOneDeath c("skip");
    ASSERT_TRUE(c.loaded);
    ASSERT_TRUE(c.Fall());
    c.Press("Revive");
    c.AwaitAnswer();
    EXPECT_EQ(c.Scene(), "Home");
    EXPECT_EQ(c.revived, 0);
    EXPECT_EQ(c.wentHome, 1);
    EXPECT_EQ(eng::Prefs::GetString(Constant::DataKey_PlayerData), c.savedBefore);
}

TEST(ReviveChapterOne, QuitLogsAndGoesHome) {
    ChapterOneDeath c("watch");
    ASSERT_TRUE(c.loaded);
    ASSERT_TRUE(c.Fall());
    eng::LogCapture log;
    c.Press("Quit");
    c.w().Step(2);
    EXPECT_TRUE(log.Contains("Go homeeeeeeeeeee"));
    EXPECT_EQ(c.Scene(), "Home");
    EXPECT_EQ(c.wentHome, 1);
    EXPECT_EQ(c.revived, 0);
    EXPECT_EQ(c.Sent("kestrel_game_ad_show_interstitial_chapter_lose"), 1);
}

}  // namespace
