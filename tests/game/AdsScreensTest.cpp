// What the player sees of the ads: the house-ad card with its countdown and close button,
// the banner strip, and the ad test screen driven by scheduled presses as in a headless run.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "engine/UiTestWorld.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "game/services/Runner.h"
#include "game/services/ads/AdNetwork.h"
#include "game/services/ads/AdScreens.h"
#include "game/services/example/AdTesting.h"

namespace {

using Orbis::Ads::AdNetwork;
using Orbis::Ads::AdNetworkSettings;
using Orbis::Ads::AdScreens;

// The policy a run was started with, put back afterwards.
class LaunchPolicy {
public:
    // A misspelt policy name returns an error text and fails the test here, instead of letting it
    // run under another policy.
    explicit LaunchPolicy(const char* name) { EXPECT_EQ(AdNetworkSettings::SetLaunchPolicy(name), ""); }
    // Clears the launch policy and does not bring back an earlier one, so two of these must not be
    // nested.
    ~LaunchPolicy() { AdNetworkSettings::SetLaunchPolicy(""); }
};

// The ad test scene from its file, on a 1920x1080 screen, with the kit started as at boot.
class AdTestingScene {
public:
    explicit AdTestingScene(const char* policy) : policy_(policy) {
        Orbis::Ads::AdsManager::testMode = false;
        Orbis::Runner::Run();
        // The scene is loaded by name on the next line, so the resolver that finds its file has to
        // be in place first.
        eng::SceneFile::InstallSceneResolver();
        // Kept in a flag because ASSERT macros cannot be used in a constructor. Tests check it
        // before they touch the scene.
        loaded = ui.w.engine.LoadSceneNow("AdTesting");
        ui.w.Step();
    }
    // Follows the pointers without checking them, so it may be called only when loaded is true.
    std::string Status() const { return ui.w.engine.Find("Status")->GetComponent<eng::Text>()->text; }
    // Returns false when the press is refused and puts the reason into why, for instance that
    // something covers the button.
    bool Press(const std::string& name, std::string& why) { return eng::UiAutomation::Press(name, -7, why); }

    // Members are built in this order and destroyed in reverse. The policy is set before the world
    // exists, so the network made in that world sees it, and it is cleared only after the world
    // has gone.
    adstest::KitGuard guard;
    LaunchPolicy policy_;
    test::UiWorld ui;
    bool loaded = false;
};

TEST(AdTestingScreen, TheScriptedRunWatchesBothAdsAndEndsWithTheReward) {
    // Declared before the scene, so it is already recording when the kit starts.
    adstest::EventRecorder events;
    AdTestingScene s("watch");
    ASSERT_TRUE(s.loaded);
    std::vector<eng::ScheduledPress> presses;
    std::string err;
    // The times are seconds. The interstitial opens at 3 s and ends near 5 s, and the rewarded
    // video runs from 10 s to about 15 s, so the two do not meet on screen.
    ASSERT_TRUE(eng::ParsePressSchedule("ShowInter@3,ShowReward@10", presses, err));
    eng::UiAutomation::Get().SetSchedule(presses);
    std::vector<std::string> statuses;
    // 1200 frames at 60 Hz are 20 s, enough for both ads to finish.
    for (int frame = 0; frame < 1200; ++frame) {
        s.ui.w.Step();
        // Adds a status only when it changes, so the frames shrink to the few texts compared
        // below.
        if (statuses.empty() || statuses.back() != s.Status()) statuses.push_back(s.Status());
    }
    EXPECT_FALSE(eng::UiAutomation::Get().Failed()) << eng::UiAutomation::Get().Error();
    EXPECT_EQ(statuses, (std::vector<std::string>{"Ad Testing", "Begin Inter", "Success Inter", "Begin Reward",
                                                  "Success Reward"}));
    std::vector<std::string> funnel;
    // Leaves out the events for API calls, so the expected order does not depend on when or how
    // often they are sent.
    for (const auto& name : events.Names())
        if (name != "af_inters_api_called" && name != "af_rewarded_api_called") funnel.push_back(name);
    // The order matters as well as the names: for each kind the ad is eligible, then shown, then
    // displayed and at last completed.
    EXPECT_EQ(funnel,
              (std::vector<std::string>{
                  "af_inters_ad_eligible", "kestrel_game_ad_show_interstitial_home", "kestrel_game_ad_show",
                  "af_inters_displayed", "kestrel_game_ad_opened_interstitial", "kestrel_game_ad_complete_interstitial",
                  "af_rewarded_ad_eligible", "kestrel_game_ad_show_rewarded_video_home", "kestrel_game_ad_show",
                  "af_rewarded_displayed", "kestrel_game_ad_opened_rewarded_video", "af_rewarded_ad_completed",
                  "kestrel_game_ad_complete_rewarded_video"}));
}

struct OutcomeCase {
    const char* name;
    const char* policy;
    const char* button;
    const char* status;
};

class AdTestingOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(AdTestingOutcome, StatusLineTellsHowTheAdEnded) {
    AdTestingScene s(GetParam().policy);
    ASSERT_TRUE(s.loaded);
    s.ui.w.Run(1.1);  // both kinds arrive, if the network fills
    std::string why;
    ASSERT_TRUE(s.Press(GetParam().button, why)) << why;
    // Outlasts the longest case, the rewarded video of 5 s.
    s.ui.w.Run(6);
    EXPECT_EQ(s.Status(), GetParam().status);
}

// A skipped interstitial succeeds because it owes the player nothing, while a skipped video fails
// for want of its reward. Without a fill no ad opens, so the status stays at its first text even
// after the wait.
INSTANTIATE_TEST_SUITE_P(Ads, AdTestingOutcome,
                         ::testing::Values(OutcomeCase{"WatchedInterstitial", "watch", "ShowInter", "Success Inter"},
                                           OutcomeCase{"SkippedInterstitialStillCounts", "skip", "ShowInter",
                                                       "Success Inter"},
                                           OutcomeCase{"SkippedRewardedFails", "skip", "ShowReward", "Failed Reward"},
                                           OutcomeCase{"NoFillNeverAnswers", "none", "ShowReward", "Begin Reward"},
                                           OutcomeCase{"BannerOn", "watch", "ShowBanner", "Show Banner"},
                                           OutcomeCase{"BannerOff", "watch", "HideBanner", "Hide Banner"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(AdScreens, TheCardCoversTheGameAndClosesWithItsButton) {
    AdTestingScene s("interactive");  // the player closes the ads
    s.ui.w.Run(1.1);
    AdScreens& screens = AdScreens::Ensure();
    ASSERT_TRUE(screens.bannerObject()->activeSelf()) << "the banner is up from the start";
    std::string why;
    ASSERT_TRUE(s.Press("ShowInter", why)) << why;
    s.ui.w.Step(2);
    EXPECT_TRUE(screens.cardObject()->activeSelf());
    EXPECT_FALSE(screens.bannerObject()->activeSelf()) << "hidden under the card";
    EXPECT_FALSE(screens.closeObject()->activeSelf());
    // The number is rounded up: two frames in, about 1.97 s are left and the card still says 2.
    EXPECT_EQ(screens.countdown()->text, "Close in 2");
    // The card takes the input, so the buttons of the game beneath it must refuse a press and give
    // the reason.
    EXPECT_FALSE(s.Press("ShowReward", why));
    EXPECT_NE(why.find("covered"), std::string::npos) << why;
    EXPECT_FALSE(s.Press("AdClose", why)) << "no close button for two seconds";
    // Past the 2 s close delay, so the button is there for the press below.
    s.ui.w.Run(2.1);
    ASSERT_TRUE(screens.closeObject()->activeSelf());
    ASSERT_TRUE(s.Press("AdClose", why)) << why;
    s.ui.w.Step(2);
    EXPECT_FALSE(screens.cardObject()->activeSelf());
    EXPECT_EQ(s.Status(), "Success Inter");
    // The banner comes back without a new request once the card is gone.
    EXPECT_TRUE(screens.bannerObject()->activeSelf());
}

TEST(AdScreens, RewardedCountdownCanBeClosedEarlyForNothing) {
    AdTestingScene s("interactive");
    s.ui.w.Run(1.1);
    AdScreens& screens = AdScreens::Ensure();
    std::string why;
    ASSERT_TRUE(s.Press("ShowReward", why)) << why;
    s.ui.w.Step(2);
    EXPECT_EQ(screens.countdown()->text, "Reward in 5");
    EXPECT_TRUE(screens.closeObject()->activeSelf()) << "a video can be left at any time";
    s.ui.w.Run(2.5);
    // About 2.53 s have passed, which leaves 2.47 s, rounded up to 3. Rounding to the nearest
    // number would show 2.
    EXPECT_EQ(screens.countdown()->text, "Reward in 3");
    ASSERT_TRUE(s.Press("AdClose", why)) << why;
    // The manager waits a little for a reward that comes late before it calls the failure.
    s.ui.w.Run(Orbis::Ads::AdsManager::kRewardWait + 0.1);
    EXPECT_EQ(s.Status(), "Failed Reward");
}

TEST(AdScreens, BannerStripSitsAtItsSlotWithTheNetworksWidth) {
    adstest::KitGuard guard;
    test::UiWorld ui;
    AdNetwork& net = AdNetwork::Get();
    // No delay, so the two frames in the loop are enough for the banner to arrive and the strip to
    // follow.
    net.settings.loadDelay = 0;
    net.SetSdkKey(std::string("k"));
    net.Initialize();
    // Both slots go through the same unit and the same network, so the second round also checks
    // that the strip moves and changes size.
    for (auto [slot, width] : {std::pair{Orbis::Ads::BannerSlot::TopCenter, 728.f},
                               std::pair{Orbis::Ads::BannerSlot::BottomCenter, 320.f}}) {
        net.CreateBanner(std::string("b"), slot);
        net.SetBannerWidth(std::string("b"), width);
        net.ShowBanner(std::string("b"));
        ui.w.Step(2);
        // Positions are worked out by the layout, so it has to run before screenRect() is read.
        ui.Layout();
        eng::GameObject* banner = AdScreens::Ensure().bannerObject();
        ASSERT_TRUE(banner->activeSelf());
        const eng::Rect r = banner->GetComponent<eng::RectTransform>()->screenRect();
        EXPECT_FLOAT_EQ(r.width, width);
        // The height follows from the width: 728 and wider gives a strip of 90, anything narrower
        // one of 50.
        EXPECT_FLOAT_EQ(r.height, width >= 728 ? 90.f : 50.f);
        // 960 is the middle of the 1920 wide screen.
        EXPECT_FLOAT_EQ(r.x + r.width / 2, 960.f);
        // Measures the gap to the strip's own edge, with y counted from the top. At the bottom a
        // strip 50 high should start at 1030, and 1080 - (1030 + 50) is 0.
        const float edge = slot == Orbis::Ads::BannerSlot::TopCenter ? r.y : 1080.f - (r.y + r.height);
        EXPECT_FLOAT_EQ(edge, 0.f) << "against its edge";
    }
    net.HideBanner(std::string("b"));
    ui.w.Step();
    EXPECT_FALSE(AdScreens::Ensure().bannerObject()->activeSelf());
}

}  // namespace
