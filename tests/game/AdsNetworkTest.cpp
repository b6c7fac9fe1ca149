// Our stand-in ad network: load timing and fill, the ad screens' rules (close button,
// reward countdown), the run policies and the settings that reproduce each path.
#include <gtest/gtest.h>

#include <fstream>

#include "TestWorld.h"
#include "engine/StoreScratch.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/services/ads/AdNetwork.h"

namespace {

using Orbis::Ads::AdKind;
using Orbis::Ads::AdNetwork;
using Orbis::Ads::AdNetworkSettings;
using Orbis::Ads::AdPolicy;

// The two ids differ so that a ready check for one kind cannot be answered by an ad loaded for the
// other.
const AdNetwork::AdUnit kInter = std::string("inter-unit");
const AdNetwork::AdUnit kReward = std::string("reward-unit");

// A started network on a 60 Hz clock that writes down every notification by name.
class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world w is a member, so it already stands when SetUp runs. The network belongs to
        // that world: a new TestWorld brings a network with fresh settings, which the data folder
        // test at the end relies on.
        net = &AdNetwork::Get();
        // Throws away whatever Get() picked up from a settings file or launch policy. The tests
        // below count on the defaults: a load takes 1 s, every load fills, the close button comes
        // after 2 s, and an ad stays up until CloseAd is called.
        net->settings = AdNetworkSettings{};
        net->SetSdkKey(std::string("key"));
        net->Initialize();
        // Builds a handler that appends a fixed word to seen. The trailing pack swallows whatever
        // follows the unit id, so one lambda fits events with different arguments. It keeps the
        // bare pointer, which is fine for string literals because they outlive the fixture.
        auto note = [this](const char* what) {
            return [this, what](const std::string&, const auto&...) { seen.push_back(what); };
        };
        net->OnInterstitialLoadedEvent.Add(note("inter loaded"));
        // Written out instead of using note() because the error code is wanted too. The rewarded
        // load failure further down uses note(), so it leaves lastError at 0.
        net->OnInterstitialLoadFailedEvent.Add([this](const std::string&, const Orbis::Ads::AdError& e) {
            seen.push_back("inter load failed");
            lastError = e.code;
        });
        net->OnInterstitialDisplayedEvent.Add(note("inter displayed"));
        net->OnInterstitialAdFailedToDisplayEvent.Add(
            [this](const std::string&, const Orbis::Ads::AdError& e, const Orbis::Ads::AdInfo&) {
                seen.push_back("inter display failed");
                lastError = e.code;
            });
        net->OnInterstitialHiddenEvent.Add(note("inter hidden"));
        net->OnRewardedAdLoadedEvent.Add(note("reward loaded"));
        net->OnRewardedAdLoadFailedEvent.Add(note("reward load failed"));
        net->OnRewardedAdDisplayedEvent.Add(note("reward displayed"));
        net->OnRewardedAdFailedToDisplayEvent.Add(
            [this](const std::string&, const Orbis::Ads::AdError& e, const Orbis::Ads::AdInfo&) {
                seen.push_back("reward display failed");
                lastError = e.code;
            });
        net->OnRewardedAdHiddenEvent.Add(note("reward hidden"));
        net->OnRewardedAdReceivedRewardEvent.Add(note("reward granted"));
        w.Step();  // the start notification
    }
    // Loads one ad of the kind and lets it arrive.
    void Loaded(AdKind kind) {
        if (kind == AdKind::Interstitial)
            net->LoadInterstitial(kInter);
        else
            net->LoadRewardedAd(kReward);
        // Runs three frames past the delay at 60 Hz (0.05 x 60), so rounding in the clock cannot
        // leave the ad one frame short. The delay is read from the settings, so a test that
        // changes it first still works.
        w.Run(net->settings.loadDelay + 0.05);
        // Drops the load notification, so the lists the tests compare begin with the show.
        seen.clear();
    }

    test::TestWorld w;
    AdNetwork* net = nullptr;
    std::vector<std::string> seen;
    int lastError = 0;
};

TEST_F(NetworkTest, ALoadArrivesAfterTheDelayOfRealTime) {
    w.engine.time().timeScale = 0;  // a paused game does not hold up the network
    net->LoadInterstitial(kInter);
    // The default delay is 1 s. After 0.9 s nothing may have arrived, and the further 0.15 s below
    // brings the total to 1.05 s, just past it.
    w.Run(0.9);
    EXPECT_FALSE(net->IsInterstitialReady(kInter));
    EXPECT_TRUE(seen.empty());
    w.Run(0.15);
    EXPECT_TRUE(net->IsInterstitialReady(kInter));
    // Readiness is asked per unit id: a loaded interstitial does not answer for a unit that was
    // never requested.
    EXPECT_FALSE(net->IsInterstitialReady(std::string("other-unit")));
    EXPECT_EQ(seen, std::vector<std::string>{"inter loaded"});
}

TEST_F(NetworkTest, AnotherLoadWhileOneIsUnderwayIsTheSameRequest) {
    net->LoadInterstitial(kInter);
    net->LoadInterstitial(kInter);
    // Both calls above share one pending request, so this run yields a single notification.
    w.Run(1.1);
    net->LoadInterstitial(kInter);  // already loaded
    w.Run(1.1);
    EXPECT_EQ(seen, std::vector<std::string>{"inter loaded"});
    // The counter counts calls, not ads fetched: three calls here against one notification.
    EXPECT_EQ(net->LoadRequests(AdKind::Interstitial), 3);
}

TEST_F(NetworkTest, NoNotificationInsideTheCallThatCausedIt) {
    // With no delay the result could be known at once, which is the hardest case for the rule. It
    // must still wait for the next step, so callers can finish their own bookkeeping before a
    // handler runs.
    net->settings.loadDelay = 0;
    net->LoadRewardedAd(kReward);
    EXPECT_TRUE(seen.empty());
    w.Step();
    EXPECT_EQ(seen, std::vector<std::string>{"reward loaded"});
    net->ShowRewardedAd(kReward);
    // The count is still 1 from the load. The display notification comes with the step that
    // follows, not from inside ShowRewardedAd.
    EXPECT_EQ(seen.size(), 1u);
    w.Step();
    EXPECT_EQ(seen.back(), "reward displayed");
}

// Fills of 200 loads at fill rate 0.5 from a fresh network with this seed, as 1s and 0s.
std::string FillPattern(uint64_t seed) {
    // A world of its own for each call, so a second call with the same seed starts from the same
    // state and not from where the first one stopped.
    test::TestWorld w;
    AdNetwork& net = AdNetwork::Get();
    net.settings.fillRate = 0.5f;
    net.settings.loadDelay = 0;
    net.settings.seed = seed;
    net.SetSdkKey(std::string("key"));
    net.Initialize();
    std::string pattern;
    net.OnRewardedAdLoadedEvent.Add([&](const std::string&, const Orbis::Ads::AdInfo&) { pattern += '1'; });
    net.OnRewardedAdLoadFailedEvent.Add([&](const std::string&, const Orbis::Ads::AdError&) { pattern += '0'; });
    for (int i = 0; i < 200; ++i) {
        net.LoadRewardedAd(kReward);
        w.Step();
        if (net.IsRewardedAdReady(kReward)) {  // use it up, so the next load asks again
            net.ShowRewardedAd(kReward);
            w.Step();
            // A rewarded video may be left at any time, so there is no countdown to sit through
            // after each fill.
            net.CloseAd();
            w.Step();
        }
    }
    return pattern;
}

TEST(AdNetworkFill, FillRateDecidesEachLoadReproducibly) {
    const std::string a = FillPattern(7);
    // One character per load: a load that reported nothing, or reported twice, would upset the
    // length.
    ASSERT_EQ(a.size(), 200u);
    const auto fills = std::count(a.begin(), a.end(), '1');
    // At rate 0.5 the expected count is 100 of 200 with a standard deviation of about 7, so limits
    // of 60 and 140 lie more than five deviations out. They catch a rate that is ignored without
    // depending on the exact sequence.
    EXPECT_GT(fills, 60);
    EXPECT_LT(fills, 140);
    // The same seed must give the same sequence, and another seed a different one. Together the
    // two checks show that the seed really drives the fills.
    EXPECT_EQ(FillPattern(7), a);
    EXPECT_NE(FillPattern(8), a);
}

struct FailureCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*configure)(AdNetworkSettings&);
    AdKind kind;
    const char* seen;
    // 0 means that the code is not compared. The rewarded case needs this, since its handler
    // records no code.
    int code;
};

// NetworkTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class NetworkLoadFailure : public NetworkTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(NetworkLoadFailure, ReportsTheFailureAfterTheDelay) {
    // Runs after SetUp has reset the settings and before the load, so the case changes one setting
    // and the rest stay at their defaults.
    GetParam().configure(net->settings);
    if (GetParam().kind == AdKind::Interstitial)
        net->LoadInterstitial(kInter);
    else
        net->LoadRewardedAd(kReward);
    w.Run(1.1);
    EXPECT_EQ(seen, std::vector<std::string>{GetParam().seen});
    if (GetParam().code) {
        EXPECT_EQ(lastError, GetParam().code);
    }
    // Neither kind may be ready: a failed load leaves no ad behind, and it does not fill the other
    // kind by mistake.
    EXPECT_FALSE(net->IsInterstitialReady(kInter) || net->IsRewardedAdReady(kReward));
}

// The last lambda names the cases in the test output. GoogleTest wants these names unique and made
// of letters, digits and underscores. In the policy case fillRate is still 1, so the failure comes
// from the policy alone.
INSTANTIATE_TEST_SUITE_P(
    Ads, NetworkLoadFailure,
    ::testing::Values(FailureCase{"NoFill", [](AdNetworkSettings& s) { s.fillRate = 0; }, AdKind::Interstitial,
                                  "inter load failed", AdNetwork::kNoFill},
                      FailureCase{"ForcedInterstitial", [](AdNetworkSettings& s) { s.failInterstitialLoad = true; },
                                  AdKind::Interstitial, "inter load failed", AdNetwork::kNoFill},
                      FailureCase{"ForcedRewarded", [](AdNetworkSettings& s) { s.failRewardedLoad = true; },
                                  AdKind::Rewarded, "reward load failed", 0},
                      FailureCase{"PolicyNoneNeverFills", [](AdNetworkSettings& s) { s.policy = AdPolicy::None; },
                                  AdKind::Interstitial, "inter load failed", AdNetwork::kNoFill}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AdNetworkStart, WithoutAKeyNothingLoadsAndTheLogSaysSo) {
    test::TestWorld w;
    // Set up before Initialize so that the message it logs is captured.
    eng::LogCapture log;
    AdNetwork& net = AdNetwork::Get();
    net.SetSdkKey(std::nullopt);
    net.Initialize();
    EXPECT_FALSE(net.IsInitialized());
    EXPECT_TRUE(log.ContainsPart("without an SDK key"));
    int code = 0;
    net.OnInterstitialLoadFailedEvent.Add([&](const std::string&, const Orbis::Ads::AdError& e) { code = e.code; });
    net.LoadInterstitial(kInter);
    w.Run(1.1);
    // A load on a network that did not start is still answered through the ordinary failure event,
    // so a caller waiting for a result is not left hanging.
    EXPECT_EQ(code, AdNetwork::kNotInitialized);
}

TEST(AdNetworkStart, TheKeyNeverReachesTheLog) {
    test::TestWorld w;
    eng::LogCapture log;
    AdNetwork& net = AdNetwork::Get();
    net.SetSdkKey(std::string("SECRET-SDK-KEY"));
    net.Initialize();
    EXPECT_TRUE(net.IsInitialized());
    // Without this the loop below would pass on an empty log and prove nothing.
    ASSERT_FALSE(log.Lines().empty());
    // Looks for the start of the key and not the whole of it, so a line that prints a shortened
    // key fails as well.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
}

TEST_F(NetworkTest, ShowingWithoutALoadedAdFailsToDisplay) {
    net->ShowInterstitial(kInter);
    w.Step();
    EXPECT_EQ(seen, std::vector<std::string>{"inter display failed"});
    // The show fails with its own code, which callers can tell apart from a failed load.
    EXPECT_EQ(lastError, AdNetwork::kNotReady);
}

TEST_F(NetworkTest, OneAdOnScreenAtATime) {
    Loaded(AdKind::Interstitial);
    Loaded(AdKind::Rewarded);
    net->ShowInterstitial(kInter);
    net->ShowRewardedAd(kReward);
    w.Step();
    // Both answers arrive in the same step, in the order of the calls: the first show wins the
    // screen and the second is refused.
    EXPECT_EQ(seen, (std::vector<std::string>{"inter displayed", "reward display failed"}));
    EXPECT_EQ(lastError, AdNetwork::kAlreadyShowing);
}

TEST_F(NetworkTest, AForcedDisplayFailureUsesUpTheAd) {
    // This setting works at the show, not at the load, so the ad below still arrives as usual.
    net->settings.failRewardedDisplay = true;
    Loaded(AdKind::Rewarded);
    net->ShowRewardedAd(kReward);
    w.Step();
    EXPECT_EQ(seen, std::vector<std::string>{"reward display failed"});
    EXPECT_EQ(lastError, AdNetwork::kDisplayFailed);
    // The ad is spent although it never appeared, so another load is needed before the next try.
    EXPECT_FALSE(net->IsRewardedAdReady(kReward));
    EXPECT_FALSE(net->showing());
}

TEST_F(NetworkTest, InterstitialCloseButtonAppearsAfterTwoSeconds) {
    Loaded(AdKind::Interstitial);
    net->ShowInterstitial(kInter);
    w.Step();
    ASSERT_TRUE(net->showing());
    net->CloseAd();  // the button is not there yet
    // Together with the single step above this makes about 1.82 s, still short of the 2 s close
    // delay. That the ad is still up also shows that the early CloseAd was ignored and not
    // remembered for later.
    w.Run(1.8);
    EXPECT_FALSE(net->CanClose());
    EXPECT_TRUE(net->showing());
    // Brings the total to about 2.07 s, past the delay. The button appears, but the ad does not
    // close by itself.
    w.Run(0.25);
    EXPECT_TRUE(net->CanClose());
    EXPECT_TRUE(net->showing()) << "waits for the player";
    net->CloseAd();
    w.Step();
    EXPECT_FALSE(net->showing());
    EXPECT_EQ(seen, (std::vector<std::string>{"inter displayed", "inter hidden"}));
    EXPECT_FALSE(net->IsInterstitialReady(kInter)) << "an ad is shown once";
}

TEST_F(NetworkTest, RewardedVideoGrantsItsRewardAtTheEndOfTheCountdown) {
    Loaded(AdKind::Rewarded);
    net->ShowRewardedAd(kReward);
    w.Step();
    w.Run(4.9);
    // About 4.92 s of the 5 s have passed, which leaves roughly 0.08. The tolerance of 0.05 is
    // three frames.
    EXPECT_NEAR(net->RewardRemaining(), 0.1f, 0.05f);
    EXPECT_EQ(seen, std::vector<std::string>{"reward displayed"});
    w.Run(0.15);
    EXPECT_EQ(seen, (std::vector<std::string>{"reward displayed", "reward granted"}));
    // The countdown stops at exactly zero and does not run on below it while the ad stays open.
    EXPECT_EQ(net->RewardRemaining(), 0.f);
    EXPECT_TRUE(net->showing()) << "the player closes it";
    net->CloseAd();
    w.Step();
    EXPECT_EQ(seen.back(), "reward hidden");
}

TEST_F(NetworkTest, ClosingARewardedVideoEarlyGrantsNothing) {
    Loaded(AdKind::Rewarded);
    net->ShowRewardedAd(kReward);
    w.Run(3);
    net->CloseAd();
    w.Step();
    // Would carry the countdown to 8 s, well past its end at 5 s, if closing had not stopped it. A
    // late reward would then show up in the list.
    w.Run(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"reward displayed", "reward hidden"}));
}

struct PolicyCase {
    const char* name;
    AdPolicy policy;
    AdKind kind;
    std::vector<std::string> seen;
    double closedBy;  // seconds after the show
};

class NetworkPolicy : public NetworkTest, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(NetworkPolicy, DecidesHowAdsEndWithoutAPlayer) {
    Loaded(GetParam().kind);
    // Set after the load, so it is the policy in force at the show that decides how the ad ends.
    net->settings.policy = GetParam().policy;
    if (GetParam().kind == AdKind::Interstitial)
        net->ShowInterstitial(kInter);
    else
        net->ShowRewardedAd(kReward);
    // Checks a window of 0.1 s on both sides of the expected end: for 2.0 s the ad must be up at
    // 1.9 s and gone at 2.1 s. With closedBy 0 there is no time before the end to look at, so the
    // check below lets those cases pass.
    w.Run(GetParam().closedBy - 0.1);
    EXPECT_TRUE(net->showing() || GetParam().closedBy < 0.2);
    w.Run(0.2);
    EXPECT_FALSE(net->showing());
    EXPECT_EQ(seen, GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, NetworkPolicy,
    ::testing::Values(
        PolicyCase{
            "WatchInterstitial", AdPolicy::Watch, AdKind::Interstitial, {"inter displayed", "inter hidden"}, 2.0},
        PolicyCase{"WatchRewarded",
                   AdPolicy::Watch,
                   AdKind::Rewarded,
                   {"reward displayed", "reward granted", "reward hidden"},
                   5.0},
        PolicyCase{"SkipInterstitial", AdPolicy::Skip, AdKind::Interstitial, {"inter displayed", "inter hidden"}, 0.0},
        PolicyCase{
            "SkipRewardedEarnsNothing", AdPolicy::Skip, AdKind::Rewarded, {"reward displayed", "reward hidden"}, 0.0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(NetworkTest, BannerLoadsAtItsSlotAndShowsWhenAsked) {
    net->CreateBanner(std::string("banner-unit"), Orbis::Ads::BannerSlot::TopCenter);
    // Width and visibility are set while the banner is still loading, and both must still hold
    // once it arrives.
    net->SetBannerWidth(std::string("banner-unit"), 728);
    net->ShowBanner(std::string("banner-unit"));
    EXPECT_FALSE(net->banner().loaded);
    w.Run(1.1);
    EXPECT_TRUE(net->banner().loaded && net->banner().visible);
    EXPECT_EQ(net->banner().slot, Orbis::Ads::BannerSlot::TopCenter);
    EXPECT_EQ(net->banner().width, 728.f);
    net->HideBanner(std::string("banner-unit"));
    EXPECT_FALSE(net->banner().visible);
}

// ---------------------------------------------------------------- settings

struct SettingsCase {
    const char* json;
    // Matched as a part of the message, so the rest of the wording is free to change.
    const char* error;  // "" when it applies
    // Left null in the failing cases, where it is not called.
    bool (*check)(const AdNetworkSettings&);
};

TEST(AdNetworkSettings, AppliesWhatTheTextNames) {
    const std::vector<SettingsCase> cases = {
        {R"({})", "",
         [](const AdNetworkSettings& s) { return s.loadDelay == 1 && s.fillRate == 1 && s.closeDelay == 2; }},
        {R"({"loadDelay": 0.25, "fillRate": 0.5, "seed": 9, "closeDelay": 1, "rewardedLength": 3})", "",
         [](const AdNetworkSettings& s) {
             // Comparing floats with == works here because 0.25 and 0.5 are exact in binary.
             return s.loadDelay == 0.25f && s.fillRate == 0.5f && s.seed == 9 && s.closeDelay == 1 &&
                    s.rewardedLength == 3;
         }},
        {R"({"failLoad": ["banner", "rewarded"], "failDisplay": ["interstitial"]})", "",
         [](const AdNetworkSettings& s) {
             // The kinds that the text does not list must keep their default, so the lists are
             // checked for what they leave alone too.
             return s.failBannerLoad && s.failRewardedLoad && !s.failInterstitialLoad && s.failInterstitialDisplay &&
                    !s.failRewardedDisplay;
         }},
        {R"({"policy": "skip"})", "", [](const AdNetworkSettings& s) { return s.policy == AdPolicy::Skip; }},
        {R"({"fillRate": 2})", "'fillRate' should be a number from 0 to 1", nullptr},
        {R"({"loadDelay": "1"})", "'loadDelay' should be a number", nullptr},
        {R"({"failLoad": ["video"]})", "'failLoad' lists \"video\"", nullptr},
        {R"({"failDisplay": ["banner"]})", "the kinds are interstitial and rewarded", nullptr},
        {R"({"policy": "later"})", "'policy' should be", nullptr},
        {R"([1])", "expected a JSON object", nullptr},
        {R"({"fillRate": )", "parse", nullptr},
    };
    for (const auto& c : cases) {
        // Fresh settings for each text, so a value from one case cannot carry over into the next.
        AdNetworkSettings s;
        const std::string err = s.Apply(c.json);
        if (*c.error) {
            EXPECT_NE(err.find(c.error), std::string::npos) << c.json << " -> " << err;
        } else {
            EXPECT_EQ(err, "") << c.json;
            EXPECT_TRUE(c.check(s)) << c.json;
        }
    }
}

TEST(AdNetworkSettings, WithoutAPlayerAdsAreWatchedUnlessTold) {
    EXPECT_EQ(AdNetworkSettings::Load("", true).policy, AdPolicy::Watch);
    EXPECT_EQ(AdNetworkSettings::Load("", false).policy, AdPolicy::Interactive);
    // The launch policy is static state that outlives any world. It has to be cleared at the end
    // of the test, or later tests would start under it.
    ASSERT_EQ(AdNetworkSettings::SetLaunchPolicy("none"), "");
    EXPECT_EQ(AdNetworkSettings::Load("", false).policy, AdPolicy::None);
    AdNetworkSettings::SetLaunchPolicy("");
}

TEST(AdNetworkSettings, ComeFromTheDataFolderWithTheLaunchPolicyOnTop) {
    storetest::ScratchDir dir;
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // network reads it.
    std::ofstream(dir.File("ad_network.json"))
        << R"({"loadDelay": 0.5, "failLoad": ["interstitial"], "policy": "skip"})";
    eng::Prefs::Open(dir.Str());
    {
        // Each block makes a new world, and so a new network that reads the file again. Changes to
        // the file or the launch policy take effect in the next block.
        test::TestWorld w;
        const AdNetworkSettings& s = AdNetwork::Get().settings;
        EXPECT_EQ(s.loadDelay, 0.5f);
        EXPECT_TRUE(s.failInterstitialLoad);
        EXPECT_EQ(s.policy, AdPolicy::Skip);
    }
    ASSERT_EQ(AdNetworkSettings::SetLaunchPolicy("watch"), "");
    {
        test::TestWorld w;
        EXPECT_EQ(AdNetwork::Get().settings.policy, AdPolicy::Watch);
        // The launch policy replaces just the policy from the file; the delay still comes from
        // there.
        EXPECT_EQ(AdNetwork::Get().settings.loadDelay, 0.5f);
    }
    EXPECT_NE(AdNetworkSettings::SetLaunchPolicy("sometimes"), "");
    EXPECT_EQ(AdNetworkSettings::SetLaunchPolicy(""), "");
    EXPECT_FALSE(AdNetworkSettings::LaunchPolicy());
    // Opening the file again truncates it, so the new text replaces the old one whole.
    std::ofstream(dir.File("ad_network.json")) << R"({"fillRate": 3})";
    {
        test::TestWorld w;
        // The capture has to stand before the first Get() in this world, because that call loads
        // the file and logs the complaint.
        eng::LogCapture log;
        AdNetwork::Get();
        EXPECT_TRUE(log.ContainsPart("ad_network.json: 'fillRate'"));
    }
    // Closes the store while the scratch folder still exists, since dir is destroyed when the test
    // returns.
    eng::Prefs::Close();
}

}  // namespace
