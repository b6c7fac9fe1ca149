// The in-game panels as the player meets them: the shared canvas prefab over real saved data and
// an ads manager whose network the tests script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "SavedDataFixture.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Localization.h"
#include "engine/data/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "game/core/ClaimItemPanel.h"
#include "game/core/Constant.h"
#include "game/core/GameManager.h"
#include "game/core/InfoPanel.h"
#include "game/core/IngamePanelManager.h"
#include "game/core/WinPanel.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/AdsServices.h"
#include "game/ui/OpenChapterPanel.h"
#include "game/ui/PlayerItem.h"

namespace {

using adstest::ScriptedAds;
using Orbis::Ads::AdsManager;
using Orbis::Ads::AdsServices;

// A chapter's panels over saved data, with scripted ads and a "Home" scene to leave to.
struct PanelWorld : gametest::SavedDataScope {
    adstest::KitGuard guard;
    std::shared_ptr<ScriptedAds::State> ads = std::make_shared<ScriptedAds::State>();
    adstest::EventRecorder events;
    IngamePanelManager* panels = nullptr;

    PanelWorld() {
        AdsManager::testMode = false;
        AdsManager::adapterFactory = [s = ads] { return std::make_unique<ScriptedAds>(s); };
        for (const char* name : {"Home", "_Game/Scenes/Chapter 2", "_Game/Scenes/Chapter 4"}) {
            const std::string n = name;
            w.engine.sceneBuilders[n] = [n](std::string&) {
                eng::Engine::Get().CreateObject(n + "-object");
                return true;
            };
        }
        StartManager();
        w.Create("[AdsManager]")->AddComponent<AdsManager>();
    }
    ~PanelWorld() {
        eng::Time::SetTimeScale(1);
        eng::Input::State() = {};
    }

    void OpenCanvas() {
        eng::SceneFile::InstantiatePrefab("IngameCanvas");
        panels = IngamePanelManager::Instance();
        w.Step();  // Start
        ads->calls.clear();
    }
    ClaimItemPanel& claim() { return *panels->claimPanel; }
    int Count(int id) {
        const auto item = player().GetItemByID(id);
        return item ? item->count : 0;
    }
    PlayerItem& Badge(int id) { return *panels->infoPanel->freeItems[static_cast<size_t>(id)]; }
    // An ad was shown for this placement: the kit names its show event after the ad type and
    // the placement, in lower case.
    bool Shown(const std::string& placement) const {
        std::string suffix = "_" + placement;
        std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char ch) { return std::tolower(ch); });
        for (const std::string& n : events.Names())
            if (n.find("ad_show_") != std::string::npos && n.size() > suffix.size() &&
                n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        return false;
    }
    void WatchRewardedToTheEnd() {
        AdsServices::Raise(AdsServices::OnRewardedAdOpenEvent);
        AdsServices::Raise(AdsServices::OnRewardedAdRewardedEvent);
        AdsServices::Raise(AdsServices::OnRewardedAdCloseEvent);
        w.Run(3);
    }
    std::string Scene() { return eng::SceneManager::GetActiveScene().name(); }
};

// Picking up: how many of the item the player ends with, whether an ad of the claim's placement
// was asked for, and whether the panel closed.
struct ClaimCase {
    const char* name;
    int startCount;  // of item 0 before the claim; 0 means none owned
    bool tripled;    // x3 (rewarded ad) rather than "no thanks"
    bool watched;    // the rewarded ad ran to its reward
    int endCount;
    const char* adCall;
    bool panelOpen;
};

class ClaimItem : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(ClaimItem, GivesTheCountAndTheBadgeShowsIt) {
    if (Constant::IS_TEST_MODE) GTEST_SKIP() << "the developer build grants x3 without an ad";
    const ClaimCase& c = GetParam();
    PanelWorld p;
    if (c.startCount > 0) p.player().CollectItem(0, c.startCount);
    p.OpenCanvas();
    p.panels->ActiveClaimPanel(true);
    p.claim().UpdateUI(0);
    p.w.Run(1);
    if (c.tripled)
        p.claim().WatchAdsx3();
    else
        p.claim().WatchAdsNoThank();
    EXPECT_EQ(p.ads->Count(c.adCall), 1);
    if (c.tripled && c.watched) p.WatchRewardedToTheEnd();
    if (c.tripled && !c.watched) {
        AdsServices::Raise(AdsServices::OnRewardedAdOpenEvent);
        AdsServices::Raise(AdsServices::OnRewardedAdCloseEvent);
        p.w.Run(3);
    }
    EXPECT_TRUE(p.Shown(Constant::AdsTracking_ItemCollect));
    EXPECT_EQ(p.Count(0), c.endCount);
    EXPECT_EQ(p.claim().gameObject().activeSelf(), c.panelOpen);
    EXPECT_EQ(eng::Time::timeScale(), c.panelOpen ? 0.f : 1.f) << "the claim pauses only while open";
    if (c.endCount > 0) {
        ASSERT_TRUE(p.Badge(0).gameObject().activeSelf());
        EXPECT_EQ(p.Badge(0).text->text, std::to_string(c.endCount));
    }
    // What was claimed is saved.
    if (c.endCount > 0) {
        EXPECT_NE(p.Stored(Constant::DataKey_PlayerData).find("\"count\":" + std::to_string(c.endCount)),
                  std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, ClaimItem,
    ::testing::Values(ClaimCase{"ThreeForAWatchedAd", 0, true, true, 3, "ShowRewardedVideo", false},
                      ClaimCase{"ThreeOnTopOf99Makes102", 99, true, true, 102, "ShowRewardedVideo", false},
                      ClaimCase{"AnAdClosedEarlyGivesNothingAndStaysOpen", 0, true, false, 0, "ShowRewardedVideo",
                                true},
                      ClaimCase{"NoThanksGivesOneThenAnInterstitial", 0, false, false, 1, "ShowInterstitial", false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ClaimItemPanel, NoThanksShowsAfterHalfASecondOfRealTimeWhileTheGameIsPaused) {
    PanelWorld p;
    p.OpenCanvas();
    for (int round = 0; round < 2; ++round) {  // each opening starts the wait again
        p.panels->ActiveClaimPanel(true);
        eng::GameObject& noThank = *p.claim().noThankButton;
        EXPECT_EQ(eng::Time::timeScale(), 0.f);
        p.w.Run(0.45);
        EXPECT_FALSE(noThank.activeSelf()) << round;
        p.w.Run(0.1);
        EXPECT_TRUE(noThank.activeSelf()) << round;
        p.panels->ActiveClaimPanel(false);
        EXPECT_EQ(eng::Time::timeScale(), 1.f);
    }
}

TEST(ClaimItemPanel, ItsButtonsClaim) {
    if (Constant::IS_TEST_MODE) GTEST_SKIP() << "the developer build grants x3 without an ad";
    PanelWorld p;
    p.OpenCanvas();
    p.panels->ActiveClaimPanel(true);
    p.claim().UpdateUI(2);
    p.w.Run(1);
    p.claim().noThankButton->GetComponent<eng::Button>()->onClick.Invoke();
    EXPECT_EQ(p.Count(2), 1);
    p.panels->ActiveClaimPanel(true);
    p.claim().watchAdsButton->onClick.Invoke();
    p.WatchRewardedToTheEnd();
    EXPECT_EQ(p.Count(2), 4);
}

// Every panel frees a captured mouse while open and gives it back only if the game had it.
TEST(IngamePanels, OpenPanelsFreeACapturedMouseAndGiveItBack) {
    for (bool captured : {true, false}) {
        PanelWorld p;
        p.OpenCanvas();
        eng::Input::State().mouseCaptured = captured;
        p.panels->ActiveClaimPanel(true);
        EXPECT_FALSE(eng::Input::State().mouseCaptured);
        p.panels->ActiveClaimPanel(false);
        EXPECT_EQ(eng::Input::State().mouseCaptured, captured);
        p.panels->ActiveRevivePanel(true);
        EXPECT_FALSE(eng::Input::State().mouseCaptured);
        p.panels->ActiveRevivePanel(false);
        EXPECT_EQ(eng::Input::State().mouseCaptured, captured);
        p.panels->ActiveWinPanel(true);
        p.w.Step();
        EXPECT_FALSE(eng::Input::State().mouseCaptured);
        // The win panel is left with its scene; the home menu wants the mouse free.
        p.panels->winPanel->GetComponent<WinPanel>()->GoHome();
        p.w.Step();
        EXPECT_EQ(p.Scene(), "Home");
        EXPECT_FALSE(eng::Input::State().mouseCaptured);
    }
}

// A chaser may catch the player in the very step that ends the chapter, before or after the
// win: the win stands alone either way, and the game stays paused under it.
TEST(IngamePanels, ACatchAsTheChapterEndsLeavesOnlyTheWinPanel) {
    for (bool caughtFirst : {true, false}) {
        PanelWorld p;
        p.OpenCanvas();
        if (caughtFirst) p.panels->ActiveRevivePanel(true);
        p.panels->ActiveWinPanel(true);
        if (!caughtFirst) p.panels->ActiveRevivePanel(true);
        p.w.Step();
        EXPECT_FALSE(p.panels->IsRevivePanelOpen()) << caughtFirst;
        EXPECT_TRUE(p.panels->winPanel->activeSelf()) << caughtFirst;
        EXPECT_EQ(eng::Time::timeScale(), 0.f) << caughtFirst;
    }
}

TEST(InfoPanel, OwnedItemsShowAtStartAndTheTutorialsOnlyOnTheFirstPlay) {
    PanelWorld p;
    p.player().CollectItem(3, 2);
    p.player().CollectItem(1, 5);
    ASSERT_TRUE(p.manager->CheckFirstTimePlay());
    p.OpenCanvas();
    const InfoPanel& info = *p.panels->infoPanel;
    for (const auto& tuto : info.tutorials) EXPECT_TRUE(tuto->activeSelf());
    EXPECT_FALSE(p.manager->CheckFirstTimePlay());
    EXPECT_FALSE(p.Badge(0).gameObject().activeSelf());
    EXPECT_EQ(p.Badge(1).text->text, "5");
    EXPECT_EQ(p.Badge(3).text->text, "2");
    EXPECT_TRUE(p.Badge(3).gameObject().activeSelf() && p.Badge(3).icon->gameObject().activeSelf());

    // The next chapter start, with the first play remembered.
    p.panels->gameObject().SetActive(false);
    p.OpenCanvas();
    for (const auto& tuto : p.panels->infoPanel->tutorials) EXPECT_FALSE(tuto->activeSelf());
}

TEST(InfoPanel, AnItemWithoutABadgeIsLogged) {
    PanelWorld p;
    p.OpenCanvas();
    eng::LogCapture log;
    p.panels->infoPanel->ActiveItem(9);
    EXPECT_TRUE(log.ContainsPart("no badge for item 9"));
}

TEST(WinPanel, PausesUntilTheSceneIsLeftAndGoHomeShowsTheClearInterstitial) {
    PanelWorld p;
    p.OpenCanvas();
    p.panels->ActiveWinPanel(true);
    p.w.Run(2);
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    WinPanel& win = *p.panels->winPanel->GetComponent<WinPanel>();
    win.homeButton->onClick.Invoke();
    EXPECT_EQ(p.ads->Count("ShowInterstitial"), 1);
    EXPECT_TRUE(p.Shown(Constant::AdsTracking_ClearChapter));
    p.w.Step();
    EXPECT_EQ(p.Scene(), "Home");
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

// PlayNext opens the next chapter's unlock panel; after the last chapter the panel offers a
// replay in place of a fifth chapter.
struct NextCase {
    const char* name;
    int savedChapter;  // the chapter being played, from the saved progress
    bool nextShown;
    const char* quantity;  // the unlock panel's counts after PlayNext; null: the panel stays shut
    const char* scene;     // after PlayNext (or Replay when there is no next)
    const char* subtitle;  // the line under the title
};

class WinPanelNext : public ::testing::TestWithParam<NextCase> {};

TEST_P(WinPanelNext, OpensTheNextUnlockPanelOrOffersAReplayAfterTheLast) {
    const NextCase& c = GetParam();
    eng::Localization::SetLanguage("English");  // an earlier test in the process may have set its own words
    PanelWorld p;
    std::vector<ChapterInforSO> chapters(4);
    for (int i = 0; i < 4; ++i) chapters[static_cast<size_t>(i)].requiredToyAmount = 5 * i;
    p.manager->chapterInfor = chapters;
    p.player().Set_CurrentPlayerData(c.savedChapter, 0);
    p.player().CollectItem(0, 3);
    {
        eng::LogCapture quiet;  // a manager without quests complains; only its chapter matters here
        p.w.engine.BeginBatch();
        auto* gm = p.w.Create("GameManager")->AddComponent<GameManager>();
        gm->chapterIndex = c.savedChapter;
        p.w.engine.EndBatch();
    }
    p.OpenCanvas();
    p.panels->ActiveWinPanel(true);
    p.w.Step();
    WinPanel& win = *p.panels->winPanel->GetComponent<WinPanel>();
    EXPECT_EQ(win.nextButton->gameObject().activeSelf(), c.nextShown);
    EXPECT_EQ(win.replayButton->gameObject().activeSelf(), !c.nextShown);
    ASSERT_TRUE(win.subtitle);
    EXPECT_EQ(win.subtitle->text, c.subtitle);
    const int plays = p.player().playTimes;
    if (c.nextShown)
        win.nextButton->onClick.Invoke();
    else
        win.replayButton->onClick.Invoke();
    EXPECT_FALSE(p.panels->winPanel->activeSelf());
    OpenChapterPanel& unlock = *win.openChapterPanel;
    EXPECT_EQ(unlock.gameObject().activeSelf(), c.quantity != nullptr);
    if (c.quantity) {
        EXPECT_EQ(unlock.stage, c.savedChapter + 1);
        EXPECT_EQ(unlock.quantityTMP->text, c.quantity);
        unlock.closeButton->onClick.Invoke();  // inside a chapter the close control goes home
    }
    p.w.Step();
    EXPECT_EQ(p.Scene(), c.scene);
    EXPECT_EQ(p.ads->Count("ShowInterstitial"), 0);
    EXPECT_EQ(p.player().playTimes, plays + (p.Scene() == "Home" ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(
    Panels, WinPanelNext,
    ::testing::Values(NextCase{"ChapterOneOpensTwo", 0, true, "<sprite=0><color=#A73333>3<color=#FFFF>/5", "Home",
                               "Chapter cleared"},
                      NextCase{"ChapterThreeOpensFour", 2, true, "<sprite=0><color=#A73333>3<color=#FFFF>/15", "Home",
                               "Chapter cleared"},
                      NextCase{"AfterTheLastChapterAReplay", 3, false, nullptr, "_Game/Scenes/Chapter 4",
                               "You found Tansy, and the way down. The end."}),
    [](const auto& param) { return std::string(param.param.name); });

// Without a mouse: the first key shows the selection on the next button, Enter opens the unlock
// panel, whose close is Escape.
TEST(WinPanel, TheKeyboardOpensTheNextUnlockPanelAndEscapeLeavesIt) {
    PanelWorld p;
    p.manager->chapterInfor = std::vector<ChapterInforSO>(4);
    p.OpenCanvas();
    p.panels->ActiveWinPanel(true);
    p.w.Step();
    auto tap = [&p](eng::Key k) {
        eng::Input::SetKey(k, true);
        p.w.Step();
        eng::Input::SetKey(k, false);
        p.w.Step();
    };
    tap(eng::Key::Down);
    WinPanel& win = *p.panels->winPanel->GetComponent<WinPanel>();
    EXPECT_EQ(eng::UiNavigation::Get().Selected(), &win.nextButton->gameObject());
    tap(eng::Key::Enter);
    EXPECT_TRUE(win.openChapterPanel->gameObject().activeSelf());
    tap(eng::Key::Escape);
    p.w.Step();
    EXPECT_EQ(p.Scene(), "Home");
}

}  // namespace
