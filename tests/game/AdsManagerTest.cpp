// The ads manager's promises to its callers, driven through a scripted adapter whose
// notifications the tests raise as a network would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "AdsTestSupport.h"
#include "TestWorld.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/AdsServices.h"
#include "game/services/ads/DummyAds.h"

namespace {

using adstest::ScriptedAds;
using Orbis::LevelDifficulty;
using Orbis::Ads::AdsManager;
using Orbis::Ads::AdsServices;
using Names = std::vector<std::string>;

// Runs the ads manager on a scripted adapter, with test and adapter sharing one State: the tests
// set what is ready there and read back the calls made. A test makes a request, raises the
// notifications through the static AdsServices slots and steps the world, since callbacks run on a
// later frame than the close. Rewards and fails count the callbacks, and the recorder keeps the
// analytics events. The manager's first Step has to come before any request, because that is when
// the adapter is started and the slots are taken.
class AdsManagerTest : public ::testing::Test {
protected:
    AdsManagerTest() {
        AdsManager::testMode = false;
        // The lambda holds its own shared pointer to the state, so the adapter built from it
        // writes to the same call list the test reads, and the list outlives the adapter.
        AdsManager::adapterFactory = [s = state] { return std::make_unique<ScriptedAds>(s); };
    }
    void SetUp() override {
        manager = w.Create("[AdsManager]")->AddComponent<AdsManager>();
        w.Step();  // Start
        // Drops the start-up calls, so the lists expected in the tests hold only what the test
        // itself caused.
        state->calls.clear();
    }

    // Every closure made here raises the same counter, so a callback that runs twice, or one left
    // over from an earlier request, shows up as a wrong total.
    std::function<void()> Reward() {
        return [this] { ++rewards; };
    }
    std::function<void()> Fail() {
        return [this] { ++fails; };
    }
    static void Raise(const std::function<void()>& slot) { AdsServices::Raise(slot); }

    // Declared first, so it is constructed before the constructor body changes the manager's
    // statics and destroyed after the world and its manager are gone.
    adstest::KitGuard guard;
    std::shared_ptr<ScriptedAds::State> state = std::make_shared<ScriptedAds::State>();
    test::TestWorld w;
    adstest::EventRecorder events;
    AdsManager* manager = nullptr;
    int rewards = 0;
    int fails = 0;
};

TEST_F(AdsManagerTest, StartsTheAdapterAndTakesTheEightSlots) {
    ASSERT_EQ(AdsManager::Instance(), manager);
    EXPECT_TRUE(manager->gameObject().scene()->name() == "DontDestroyOnLoad");
    EXPECT_TRUE(AdsServices::OnInterstitialAdOpenEvent && AdsServices::OnInterstitialAdCloseEvent &&
                AdsServices::OnInterstitialAdReadyEvent && AdsServices::OnRewardedAdOpenEvent &&
                AdsServices::OnRewardedAdCloseEvent && AdsServices::OnRewardedAdReadyEvent &&
                AdsServices::OnRewardedAdLoadFailedEvent && AdsServices::OnRewardedAdRewardedEvent);
    // The availability slot is the one the manager leaves empty, so raising it has to be harmless
    // to callers that never filled it.
    EXPECT_FALSE(AdsServices::OnRewardedAdAvailabilityChangedEvent);
}

TEST(AdsManagerStart, InitialisesTheAdapterInOrderAndTheBannerOnlyWhenUsed) {
    // Each pass has its own guard, state and world, so the second manager starts with no instance
    // or slots in use by the first. The banner flag is set before the Step, as it decides whether
    // InitBanner is called.
    for (bool useBanner : {true, false}) {
        adstest::KitGuard guard;
        auto state = std::make_shared<ScriptedAds::State>();
        state->useBanner = useBanner;
        AdsManager::adapterFactory = [state] { return std::make_unique<ScriptedAds>(state); };
        test::TestWorld w;
        w.Create("[AdsManager]")->AddComponent<AdsManager>();
        EXPECT_TRUE(state->calls.empty()) << "the adapter starts when the object first becomes active";
        w.Step();
        const Names expected = useBanner ? Names{"Init", "InitBanner", "InitInterstitial", "InitRewardedVideo"}
                                         : Names{"Init", "InitInterstitial", "InitRewardedVideo"};
        EXPECT_EQ(state->calls, expected);
    }
}

// 1. A shown and closed interstitial ends with onReward, a frame after the close.
TEST_F(AdsManagerTest, ClosedInterstitialEndsWithOnRewardOnALaterFrame) {
    manager->ShowInterstitialAd(Reward(), Fail(), 1, LevelDifficulty::Normal, "home");
    EXPECT_EQ(state->calls, Names{"ShowInterstitial"});
    Raise(AdsServices::OnInterstitialAdOpenEvent);
    Raise(AdsServices::OnInterstitialAdCloseEvent);
    EXPECT_EQ(rewards, 0) << "not in the frame of the close";
    w.Step();
    EXPECT_EQ(rewards, 1);
    // Five more frames show that the callback is not repeated once it has been paid.
    w.Step(5);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(events.Names(), (Names{"af_inters_ad_eligible", "kestrel_game_ad_show_interstitial_home",
                                     "kestrel_game_ad_show", "af_inters_displayed",
                                     "kestrel_game_ad_opened_interstitial", "kestrel_game_ad_complete_interstitial"}));
}

// 2. A rewarded video ends with exactly one callback: onReward when the reward notification
// came within the wait after the close, else onFail.
struct RewardCase {
    const char* name;
    std::vector<const char*> script;  // "reward", "close", "frame", "wait" (the whole wait)
    int rewards;
    int fails;
};

// Combines the fixture with a parameter, so each script runs against a fresh manager with both
// counters at zero.
class AdsRewardOutcome : public AdsManagerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AdsRewardOutcome, EndsWithExactlyOneCallback) {
    manager->ShowRewardedAd(Reward(), Fail(), 10, LevelDifficulty::Hard, "home");
    EXPECT_EQ(state->calls, Names{"ShowRewardedVideo"});
    Raise(AdsServices::OnRewardedAdOpenEvent);
    // Copying each entry into a std::string makes the comparisons below compare text; on the raw
    // const char pointers, == would compare addresses.
    for (const std::string step : GetParam().script) {
        if (step == "reward")
            Raise(AdsServices::OnRewardedAdRewardedEvent);
        else if (step == "close")
            Raise(AdsServices::OnRewardedAdCloseEvent);
        else if (step == "wait")
            w.Run(AdsManager::kRewardWait + 0.1);
        else
            w.Step();
        if (step == "close") {
            EXPECT_EQ(rewards + fails, 0) << "never in the frame of the close";
        }
    }
    // Runs past the whole wait even when the reward has already been paid, so a failure still
    // pending from the close would have time to appear and spoil the count.
    w.Run(AdsManager::kRewardWait + 0.1);
    EXPECT_EQ(rewards, GetParam().rewards);
    EXPECT_EQ(fails, GetParam().fails);
}

// In RewardFramesAfterCloseStillPays the reward comes two frames after the close, inside the wait,
// giving 1 and 0. In RewardAfterTheWaitIsTooLate the wait runs out first, onFail is called, and
// the reward that follows finds nothing left to pay, giving 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Ads, AdsRewardOutcome,
    ::testing::Values(RewardCase{"RewardThenClose", {"reward", "frame", "close"}, 1, 0},
                      RewardCase{"RewardAfterCloseInTheSameFrame", {"close", "reward"}, 1, 0},
                      RewardCase{"ClosedEarlyWithoutReward", {"close"}, 0, 1},
                      RewardCase{"RewardFramesAfterCloseStillPays", {"close", "frame", "frame", "reward"}, 1, 0},
                      RewardCase{"RewardAfterTheWaitIsTooLate", {"close", "wait", "reward"}, 0, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsManagerTest, RewardedShowEventsCarryTheRequest) {
    manager->ShowRewardedAd(Reward(), Fail(), 10, LevelDifficulty::Hard, "Quest_Revive");
    Raise(AdsServices::OnRewardedAdOpenEvent);
    Raise(AdsServices::OnRewardedAdRewardedEvent);
    Raise(AdsServices::OnRewardedAdCloseEvent);
    ASSERT_EQ(events.Names(),
              (Names{"af_rewarded_ad_eligible", "kestrel_game_ad_show_rewarded_video_quest_revive",
                     "kestrel_game_ad_show", "af_rewarded_displayed", "kestrel_game_ad_opened_rewarded_video",
                     "af_rewarded_ad_completed", "kestrel_game_ad_complete_rewarded_video"}));
    // The parameters are compared as a whole, so an extra one fails too. The level travels as
    // text, and the place is lower-cased both here and in the event name: "Quest_Revive" becomes
    // "quest_revive".
    const Orbis::AnalyticsEvent::Params show{{"af_type", "rewarded_video"},
                                             {"af_level", "10"},
                                             {"af_difficulty", "hard"},
                                             {"af_where", "quest_revive"},
                                             {"app_version", TANSY_VERSION}};
    EXPECT_EQ(events.events[2].params, show);
}

// 3. No rewarded video: the same request goes the interstitial way, and its close pays.
TEST_F(AdsManagerTest, RewardedFallsBackToAnInterstitialWhoseClosePays) {
    state->rewardedReady = false;
    manager->ShowRewardedAd(Reward(), Fail(), 7, LevelDifficulty::Easy, "ItemCollect");
    EXPECT_EQ(state->calls, Names{"ShowInterstitial"});
    // Stops the test before index 3 is read from a list that is too short.
    ASSERT_GE(events.events.size(), 4u);
    // Both eligibility events appear, the rewarded one first, because the fallback passes through
    // the ordinary interstitial request. The type reported from there on is the ad really shown,
    // not the one asked for.
    EXPECT_EQ(events.Names(), (Names{"af_rewarded_ad_eligible", "af_inters_ad_eligible",
                                     "kestrel_game_ad_show_interstitial_itemcollect", "kestrel_game_ad_show"}));
    const Orbis::AnalyticsEvent::Params show{{"af_type", "interstitial"},
                                             {"af_level", "7"},
                                             {"af_difficulty", "easy"},
                                             {"af_where", "itemcollect"},
                                             {"app_version", TANSY_VERSION}};
    EXPECT_EQ(events.events[3].params, show);
    Raise(AdsServices::OnInterstitialAdOpenEvent);
    Raise(AdsServices::OnInterstitialAdCloseEvent);
    w.Step();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(fails, 0);
}

// 4. Nothing ready: a new interstitial is asked for, and no callback ever comes.
TEST_F(AdsManagerTest, NothingReadyRequestsAnInterstitialAndNeverCallsBack) {
    state->rewardedReady = false;
    state->interstitialReady = false;
    manager->ShowRewardedAd(Reward(), Fail(), 1, LevelDifficulty::Normal, "home");
    EXPECT_EQ(events.Names(), (Names{"af_rewarded_ad_eligible", "af_inters_ad_eligible"}));
    // Only the interstitial is requested here. A rewarded video is loaded again from its
    // load-failed notification, not from a request that finds none.
    EXPECT_EQ(state->calls, Names{"LoadInterstitial"});
    w.Step(30);
    EXPECT_EQ(rewards + fails, 0);
}

// The stored callbacks are replaced only when an ad is actually shown. Were they replaced on
// entry, the request that finds nothing would take away the callback of the ad still up, and its
// close would pay the wrong caller.
TEST_F(AdsManagerTest, ARequestThatFindsNothingKeepsTheStoredCallbacks) {
    int earlier = 0;
    manager->ShowRewardedAd([&] { ++earlier; }, nullptr, 1, LevelDifficulty::Normal, "home");
    Raise(AdsServices::OnRewardedAdOpenEvent);
    state->interstitialReady = false;
    manager->ShowInterstitialAd(Reward(), Fail(), 1, LevelDifficulty::Normal, "home");
    // The earlier interstitial of the stored request closes: its own callback runs.
    Raise(AdsServices::OnInterstitialAdCloseEvent);
    w.Step();
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(rewards + fails, 0);
}

// 5. The test switch stops interstitials at once; rewarded requests ignore it, except for
// their interstitial fallback.
TEST_F(AdsManagerTest, TestModeSkipsInterstitialsSilently) {
    AdsManager::testMode = true;
    manager->ShowInterstitialAd(Reward(), Fail(), 1, LevelDifficulty::Normal, "home");
    EXPECT_TRUE(events.events.empty());
    EXPECT_TRUE(state->calls.empty());
    Raise(AdsServices::OnInterstitialAdCloseEvent);  // even a stray close pays nothing new
    w.Step(3);
    EXPECT_EQ(rewards + fails, 0);
}

// The first half shows that a rewarded video plays and pays under the switch. The second takes the
// video away, so the request reaches the interstitial path and stops there before even the
// interstitial eligibility event is recorded.
TEST_F(AdsManagerTest, TestModeStillShowsRewardedButNotItsFallback) {
    AdsManager::testMode = true;
    manager->ShowRewardedAd(Reward(), Fail(), 1, LevelDifficulty::Normal, "home");
    EXPECT_EQ(state->calls, Names{"ShowRewardedVideo"});
    Raise(AdsServices::OnRewardedAdRewardedEvent);
    Raise(AdsServices::OnRewardedAdCloseEvent);
    w.Step();
    EXPECT_EQ(rewards, 1);

    // Both records are emptied so the second half is judged on its own; the first request's show
    // call would otherwise still be in the list.
    state->calls.clear();
    events.events.clear();
    state->rewardedReady = false;
    manager->ShowRewardedAd(Reward(), Fail(), 1, LevelDifficulty::Normal, "home");
    EXPECT_EQ(events.Names(), Names{"af_rewarded_ad_eligible"});
    EXPECT_TRUE(state->calls.empty()) << "no show and no load request";
}

// 7. Callbacks given as none are skipped; a shown request replaces the stored ones.
TEST_F(AdsManagerTest, NoneCallbacksReplaceTheStoredOnes) {
    manager->ShowRewardedAd(Reward(), Fail(), 1, LevelDifficulty::Normal, "home");
    // Closed without a reward, so onFail runs once the wait is over and fails becomes 1. That
    // count is the baseline for the check at the end.
    Raise(AdsServices::OnRewardedAdCloseEvent);
    w.Run(AdsManager::kRewardWait + 0.1);
    ASSERT_EQ(fails, 1);
    // Empty callbacks must overwrite the stored ones and be skipped when their turn comes. If the
    // old ones were kept, this close would raise rewards to 1.
    manager->ShowInterstitialAd(nullptr, nullptr, 1, LevelDifficulty::Normal, "home");
    Raise(AdsServices::OnInterstitialAdCloseEvent);
    w.Step(3);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(fails, 1);
}

struct BannerCase {
    bool useBanner;
    Names calls;
};

class AdsBannerCalls : public AdsManagerTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(AdsBannerCalls, ReachTheAdapterOnlyWhenItUsesABanner) {
    // The flag changes after the manager has started, so the adapter has to be asked at every
    // banner call; a value remembered from start-up would fail one of the two cases.
    state->useBanner = GetParam().useBanner;
    manager->ShowBanner();
    manager->HideBanner();
    // The custom banner reaches the adapter as a plain ShowBanner, which is why that name appears
    // twice in the expected calls.
    manager->ShowBannerCustom();
    EXPECT_EQ(state->calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Ads, AdsBannerCalls,
                         ::testing::Values(BannerCase{true, {"ShowBanner", "HideBanner", "ShowBanner"}},
                                           BannerCase{false, {}}));

// Goes through all four combinations, so an answer taken from the wrong kind of ad, or from both
// together, fails in the mixed ones.
TEST_F(AdsManagerTest, ReadyChecksAskTheAdapter) {
    for (bool inter : {true, false})
        for (bool rewarded : {true, false}) {
            state->interstitialReady = inter;
            state->rewardedReady = rewarded;
            EXPECT_EQ(manager->IsInterstitialAdReady(), inter);
            EXPECT_EQ(manager->IsRewardedAdReady(), rewarded);
        }
}

struct HandlerCase {
    const char* name;
    // Holds a copy of the slot's function, taken when the table is built. The table must therefore
    // be made after the fixture's Step, once the manager has filled the slots.
    std::function<void()> AdsServicesSlot;
    Names events;
    Names calls;
};

TEST_F(AdsManagerTest, NotificationHandlers) {
    const std::vector<HandlerCase> cases = {
        {"interstitial ready", AdsServices::OnInterstitialAdReadyEvent, {"af_inters_api_called"}, {}},
        {"rewarded ready", AdsServices::OnRewardedAdReadyEvent, {"af_rewarded_api_called"}, {}},
        // An opened ad pauses the game, which the adapter hears as the application's pause;
        // the second open adds no pause, the close ends it.
        {"interstitial opened",
         AdsServices::OnInterstitialAdOpenEvent,
         {"af_inters_displayed", "kestrel_game_ad_opened_interstitial"},
         {"OnPause(true)"}},
        {"rewarded opened",
         AdsServices::OnRewardedAdOpenEvent,
         {"af_rewarded_displayed", "kestrel_game_ad_opened_rewarded_video"},
         {}},
        {"rewarded load failed", AdsServices::OnRewardedAdLoadFailedEvent, {}, {}},
        {"rewarded closed", AdsServices::OnRewardedAdCloseEvent, {}, {"OnPause(false)"}},
    };
    // The cases share one manager and run in table order, as the pause begun by one row is ended
    // by a later one. Moving or removing a row changes the calls expected of the others.
    for (const auto& c : cases) {
        events.events.clear();
        state->calls.clear();
        Raise(c.AdsServicesSlot);
        EXPECT_EQ(events.Names(), c.events) << c.name;
        EXPECT_EQ(state->calls, c.calls) << c.name;
    }
}

// 8. A failed rewarded load is asked again after 1 s, 2 s, 4 s ... at most 64 s; a loaded video
// starts the delay over; failures reported while one waits make one retry.
TEST_F(AdsManagerTest, RewardedLoadFailuresAreAskedAgainAfterAGrowingDelay) {
    // Reports one failure and returns how many unscaled seconds pass before the adapter is asked
    // again. It compares against the count before the failure, as earlier retries stay in the
    // list. The 100 s limit ends the loop if no retry comes, and lies well above the longest delay
    // of 64 s.
    auto failAndMeasure = [&] {
        Raise(AdsServices::OnRewardedAdLoadFailedEvent);
        const double from = w.engine.time().unscaledTime;
        const int before = state->Count("LoadRewardedVideo");
        while (state->Count("LoadRewardedVideo") == before && w.engine.time().unscaledTime - from < 100) w.Step();
        return w.engine.time().unscaledTime - from;
    };
    // Each failure doubles the next delay, and the eighth stays at 64 instead of going to 128. The
    // tolerance allows for retries falling on whole frames.
    for (double expected : {1, 2, 4, 8, 16, 32, 64, 64}) EXPECT_NEAR(failAndMeasure(), expected, 0.05);
    Raise(AdsServices::OnRewardedAdReadyEvent);
    EXPECT_NEAR(failAndMeasure(), 1, 0.05);

    state->calls.clear();
    // The previous measurement left the next delay at 2 s. If each of the three failures started
    // its own retry, at 2, 4 and 8 s, all would fall within the 20 s run and the count would be 3.
    for (int i = 0; i < 3; ++i) Raise(AdsServices::OnRewardedAdLoadFailedEvent);
    w.Run(20);
    EXPECT_EQ(state->Count("LoadRewardedVideo"), 1);
}

// 9. Each stored callback is called once: a close notified again pays nothing more, and a
// repeat in the same frame cannot end the next request that the first callback started.
struct RepeatCase {
    const char* name;
    bool rewarded;
    // When true, both closes are raised with no Step between them, so the second arrives before
    // the first has paid.
    bool sameFrame;
    bool startsNext;
};

class AdsRepeatedClose : public AdsManagerTest, public ::testing::WithParamInterface<RepeatCase> {};

// The second close must find nothing to end. In the cases with a next request, both closes come
// first, the following frame runs onReward, and that stores the next request's callbacks; if the
// repeated close were still pending, it would then end a request whose ad has not closed.
TEST_P(AdsRepeatedClose, PaysOnce) {
    const RepeatCase& c = GetParam();
    int next = 0;
    // Both callbacks of the follow-up request raise next, so any ending of it, paid or failed,
    // breaks the final check for 0.
    auto onReward = [&] {
        ++rewards;
        if (c.startsNext)
            manager->ShowInterstitialAd([&] { ++next; }, [&] { ++next; }, 1, LevelDifficulty::Normal, "home");
    };
    // A reference to the static slot, so both raises go through whatever the manager has installed
    // there.
    const auto& close = c.rewarded ? AdsServices::OnRewardedAdCloseEvent : AdsServices::OnInterstitialAdCloseEvent;
    if (c.rewarded) {
        manager->ShowRewardedAd(onReward, Fail(), 1, LevelDifficulty::Normal, "home");
        // The reward comes before the close, so the first close pays on the next frame; without it
        // the rewarded cases would end in onFail.
        Raise(AdsServices::OnRewardedAdRewardedEvent);
    } else {
        manager->ShowInterstitialAd(onReward, Fail(), 1, LevelDifficulty::Normal, "home");
    }
    Raise(close);
    if (!c.sameFrame) w.Step(3);
    Raise(close);
    // Long enough for a repeated rewarded close to run through the whole wait, so a second ending
    // through onFail would be seen as well.
    w.Run(AdsManager::kRewardWait + 0.1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(next, 0);
}

INSTANTIATE_TEST_SUITE_P(Ads, AdsRepeatedClose,
                         ::testing::Values(RepeatCase{"InterstitialLater", false, false, false},
                                           RepeatCase{"RewardedLater", true, false, false},
                                           RepeatCase{"InterstitialSameFrameWithNext", false, true, true},
                                           RepeatCase{"RewardedSameFrameWithNext", true, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsManagerTest, PauseAndDestroyReachTheAdapter) {
    // The application's pause reaches the manager from the engine, as the window raises it.
    w.engine.SetApplicationPaused(true);
    // Repeating the same pause state must not reach the adapter again: three calls here, two
    // notifications expected.
    w.engine.SetApplicationPaused(true);
    w.engine.SetApplicationPaused(false);
    EXPECT_EQ(state->calls, (Names{"OnPause(true)", "OnPause(false)"}));
    // Copied while the manager is alive, to act as a network that kept the old handler and calls
    // it after the manager is gone. The function must cope with its target having been destroyed.
    auto slot = AdsServices::OnInterstitialAdCloseEvent;
    w.engine.Destroy(&manager->gameObject());
    w.Step();
    // The adapter may already be gone here; its call list can still be read because the test holds
    // the shared state.
    EXPECT_EQ(state->calls.back(), "OnDestroy");
    // A late notification for the destroyed manager finds nothing to call.
    Raise(slot);
    Raise(AdsServices::OnRewardedAdRewardedEvent);
    w.Step(2);
    EXPECT_EQ(rewards + fails, 0);
}

TEST_F(AdsManagerTest, ADuplicateDestroysItselfWithoutStartingItsAdapter) {
    auto second = std::make_shared<ScriptedAds::State>();
    // Set before the duplicate is created, so that an adapter started by it would record Init in
    // the second state, apart from the first manager's calls.
    AdsManager::adapterFactory = [second] { return std::make_unique<ScriptedAds>(second); };
    auto* dup = w.Create("[AdsManager] 2")->AddComponent<AdsManager>();
    // The duplicate removes itself during the Steps, so the test keeps a Ref, which then tests
    // false, and does not touch the raw pointer again.
    eng::Ref<eng::GameObject> dupObject(&dup->gameObject());
    w.Step(2);
    EXPECT_FALSE(dupObject);
    EXPECT_EQ(AdsManager::Instance(), manager);
    EXPECT_EQ(second->Count("Init"), 0);
    // The slots still lead to the first manager.
    manager->ShowInterstitialAd(Reward(), Fail(), 1, LevelDifficulty::Normal, "home");
    Raise(AdsServices::OnInterstitialAdCloseEvent);
    w.Step();
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerTest, ACallbackMayStartTheNextRequest) {
    int second = 0;
    // The rewarded request is made while the interstitial's onReward is still running. Its
    // callbacks must survive the end of that call, so clearing the stored ones after the callback
    // returns would lose them and leave second at 0.
    manager->ShowInterstitialAd(
        [&] { manager->ShowRewardedAd([&] { ++second; }, Fail(), 1, LevelDifficulty::Normal, "home"); }, Fail(), 1,
        LevelDifficulty::Normal, "home");
    Raise(AdsServices::OnInterstitialAdCloseEvent);
    w.Step();
    EXPECT_EQ(state->Count("ShowRewardedVideo"), 1);
    Raise(AdsServices::OnRewardedAdRewardedEvent);
    Raise(AdsServices::OnRewardedAdCloseEvent);
    w.Step();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(fails, 0);
}

TEST_F(AdsManagerTest, ACallbackErrorGoesToTheErrorLogAndLaterRequestsWork) {
    eng::LogCapture log;
    manager->ShowInterstitialAd([] { throw std::runtime_error("boom"); }, Fail(), 1, LevelDifficulty::Normal, "home");
    Raise(AdsServices::OnInterstitialAdCloseEvent);
    // The exception has to be caught inside the frame; if it left Step, the test would end here.
    // The second request then shows that the failed callback left nothing behind to block it.
    w.Step();
    EXPECT_TRUE(log.ContainsPart("boom"));
    manager->ShowInterstitialAd(Reward(), Fail(), 1, LevelDifficulty::Normal, "home");
    Raise(AdsServices::OnInterstitialAdCloseEvent);
    w.Step();
    EXPECT_EQ(rewards, 1);
}

// The dummy adapter raises no open or close notification, so a request is logged as shown and
// never ends. Code that waits for a callback gets none with this adapter. As this test does not
// use the fixture, it sets the statics itself, under its own guard.
TEST(AdsManagerDummy, EveryShowLogsAndNoCallbackEverComes) {
    adstest::KitGuard guard;
    AdsManager::testMode = false;
    AdsManager::adapterFactory = [] { return std::make_unique<Orbis::Ads::DummyAds>(); };
    test::TestWorld w;
    eng::LogCapture log;
    auto* m = w.Create("[AdsManager]")->AddComponent<AdsManager>();
    // The adapter is started in this frame; the shows below need it in place.
    w.Step();
    int callbacks = 0;
    m->ShowInterstitialAd([&] { ++callbacks; }, [&] { ++callbacks; }, 1, LevelDifficulty::Normal, "home");
    m->ShowRewardedAd([&] { ++callbacks; }, [&] { ++callbacks; }, 1, LevelDifficulty::Normal, "home");
    m->ShowBanner();
    w.Step(30);
    EXPECT_EQ(callbacks, 0);
    for (const char* line :
         {"[Dummy] Init", "[Dummy] Init Banner", "[Dummy] Init Interstitial", "[Dummy] Init Rewarded Video",
          "[Dummy] Show Interstitial", "[Dummy] Show Rewarded Video", "[Dummy] Show Banner"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

// 10. A full-screen ad pauses the game as a phone pauses an app behind one (behaviours hear
// OnApplicationPause, game time stands still) and frees the mouse for its close button; its
// close gives both back. A manager that goes while an ad is up lets go too.
TEST_F(AdsManagerTest, AFullScreenAdPausesTheGameAndFreesTheMouseUntilItCloses) {
    // Records each pause change in order, so a doubled or missing notification is visible, which
    // the final paused state alone would not show.
    class Probe : public eng::Behaviour {
    public:
        std::vector<bool> calls;
        void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    };
    auto* probe = w.Create("probe")->AddComponent<Probe>();
    w.Step();
    // Input state is static and may carry values from another test, so it is reset here and again
    // at the end.
    eng::Input::State() = {};
    for (bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        probe->calls.clear();
        // Starts each pass with the mouse captured, as in play; otherwise neither its release nor
        // its return could be observed.
        eng::Input::State().mouseCaptured = true;
        if (rewarded)
            manager->ShowRewardedAd(Reward(), Fail(), 1, LevelDifficulty::Normal, "home");
        else
            manager->ShowInterstitialAd(Reward(), Fail(), 1, LevelDifficulty::Normal, "home");
        w.Step();
        EXPECT_FALSE(eng::Application::isPaused()) << "not before the ad is on screen";
        Raise(rewarded ? AdsServices::OnRewardedAdOpenEvent : AdsServices::OnInterstitialAdOpenEvent);
        EXPECT_TRUE(eng::Application::isPaused());
        EXPECT_FALSE(eng::Input::State().mouseCaptured);
        // Game time must not move at all during the ad, so the exact comparison is right although
        // the value is a floating-point one.
        const double gameTime = w.engine.time().time;
        w.Run(1);
        EXPECT_EQ(w.engine.time().time, gameTime);
        if (rewarded) Raise(AdsServices::OnRewardedAdRewardedEvent);
        Raise(rewarded ? AdsServices::OnRewardedAdCloseEvent : AdsServices::OnInterstitialAdCloseEvent);
        EXPECT_FALSE(eng::Application::isPaused());
        EXPECT_TRUE(eng::Input::State().mouseCaptured);
        EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
        // Lets the callback of this pass run before the next pass makes a request, which would
        // replace the stored callbacks and lose a reward from the total of 2.
        w.Step(2);
    }
    EXPECT_EQ(rewards, 2);

    // An open notification with no request behind it is enough to pause the game. The manager is
    // then destroyed with no close raised, so the pause and the freed cursor can only be given
    // back by its own teardown.
    Raise(AdsServices::OnInterstitialAdOpenEvent);
    ASSERT_TRUE(eng::Application::isPaused());
    w.engine.Destroy(&manager->gameObject());
    w.Step();
    EXPECT_FALSE(eng::Application::isPaused());
    EXPECT_FALSE(eng::Input::cursorHeldFree());
    eng::Input::State() = {};
}

}  // namespace
