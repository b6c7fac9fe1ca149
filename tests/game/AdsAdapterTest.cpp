// The network adapters: what each notification logs and relays, when each kind is loaded
// again, the banner set-up, and the ads manager driving the real adapter end to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AdsTestSupport.h"
#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/services/ads/AdNetwork.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/AdsServices.h"
#include "game/services/ads/ApplovinMaxAds.h"
#include "game/services/ads/DummyAds.h"
#include "game/services/ads/IronSourceAds.h"
#include "game/services/ads/LoadRetry.h"

namespace {

using Orbis::LevelDifficulty;
using Orbis::Ads::AdKind;
using Orbis::Ads::AdNetwork;
using Orbis::Ads::AdPolicy;
using Orbis::Ads::AdsServices;
using Orbis::Ads::ApplovinMaxAds;
using Lines = std::vector<std::string>;

// The adapter's own lines, in order.
Lines MaxLines(const eng::LogCapture& log) {
    // rfind with start position 0 can match at the front of the line and nowhere else, so a line
    // that merely mentions the tag further on is left out.
    Lines out;
    for (const auto& l : log.Lines())
        if (l.text.rfind("[MAX] ", 0) == 0) out.push_back(l.text);
    return out;
}

// A started adapter on a fresh network (shipped "max_conf"), with every slot recorded.
class MaxAdapterTest : public ::testing::Test {
protected:
    // Settings go in before Init, so they are in force for the very first loads. The slots can be
    // filled after those loads are asked for, because the answers arrive once the world runs, and
    // no frame has run yet.
    void SetUp() override {
        net = &AdNetwork::Get();
        // A virtual call, made from SetUp and not from the constructor, so the overrides in the
        // derived fixtures are reached.
        Configure(net->settings);
        ads.Init();
        if (ads.UseBanner()) ads.InitBanner();
        ads.InitInterstitial();
        ads.InitRewardedVideo();
        // Makes a callback that appends a fixed name to slots. The name is captured as a pointer,
        // so it has to be a string that outlives the callback, as the literals below do.
        auto record = [this](const char* name) { return [this, name] { slots.push_back(name); }; };
        AdsServices::OnInterstitialAdOpenEvent = record("inter open");
        AdsServices::OnInterstitialAdReadyEvent = record("inter ready");
        AdsServices::OnInterstitialAdCloseEvent = [this] {
            // Besides its name, this slot stores how many loads had been asked for at the moment
            // it was called. That shows whether the adapter asked for the next ad before or after
            // it relayed the close.
            slots.push_back("inter close");
            loadsAtClose = net->LoadRequests(AdKind::Interstitial);
        };
        AdsServices::OnRewardedAdOpenEvent = record("reward open");
        AdsServices::OnRewardedAdReadyEvent = record("reward ready");
        AdsServices::OnRewardedAdCloseEvent = record("reward close");
        AdsServices::OnRewardedAdLoadFailedEvent = record("reward load failed");
        AdsServices::OnRewardedAdRewardedEvent = record("rewarded");
    }
    // One test calls OnDestroy itself as well, so the adapter has to bear being destroyed twice.
    void TearDown() override { ads.OnDestroy(); }
    virtual void Configure(Orbis::Ads::AdNetworkSettings&) {}
    // Runs just past the load delay, so that loads asked for at the start have been answered,
    // while a retry, which waits at least 1 s more, hasn't begun.
    void Arrive() { w.Run(net->settings.loadDelay + 0.05); }

    // Members are destroyed in reverse order, so the adapter goes before the log and the world it
    // ran in, and the guard outlasts them all. Keep guard first.
    adstest::KitGuard guard;
    test::TestWorld w;
    eng::LogCapture log;
    AdNetwork* net = nullptr;
    ApplovinMaxAds ads;
    Lines slots;
    // Stays at -1 if the close slot is never called, which no real count can equal.
    int loadsAtClose = -1;
};

TEST_F(MaxAdapterTest, StartLoadsBothKindsAndShowsTheBannerWithoutAnyLoadLine) {
    EXPECT_TRUE(net->IsInitialized());
    EXPECT_EQ(net->LoadRequests(AdKind::Interstitial), 1);
    EXPECT_EQ(net->LoadRequests(AdKind::Rewarded), 1);
    EXPECT_EQ(net->LoadRequests(AdKind::Banner), 1);
    EXPECT_TRUE(net->banner().visible) << "shown at start, without a call from the game";
    EXPECT_EQ(net->banner().slot, Orbis::Ads::BannerSlot::BottomCenter);
    EXPECT_EQ(net->banner().width, 320.f);
    EXPECT_EQ(net->banner().background, eng::Color(0, 0, 0, 0));
    Arrive();
    // The whole log is compared, so this also shows that the loads made at the start wrote no
    // line. The interstitial was asked for first and therefore reports first.
    EXPECT_EQ(MaxLines(log), (Lines{"[MAX] OnInterstitialAdReadyEvent", "[MAX] OnRewardedAdReadyEvent"}));
    EXPECT_EQ(slots, (Lines{"inter ready", "reward ready"}));
    EXPECT_TRUE(ads.IsInterstitialReady() && ads.IsRewardedVideoReady());
    EXPECT_TRUE(net->banner().loaded);
    ads.LoadRewardedVideo();
    EXPECT_EQ(MaxLines(log).back(), "[MAX] RewardedAd load") << "later loads through the adapter do log";
}

TEST_F(MaxAdapterTest, ClosingAnInterstitialAsksForTheNextBeforeTheManagerHears) {
    Arrive();
    net->settings.policy = AdPolicy::Watch;
    ads.ShowInterstitial();
    // Long enough for the ad to open and close, but too short for the next one to load: a third
    // ready line would break the exact comparison below.
    w.Run(2.2);
    EXPECT_EQ(MaxLines(log), (Lines{"[MAX] OnInterstitialAdReadyEvent", "[MAX] OnRewardedAdReadyEvent",
                                    "[MAX] OnInterstitialAdOpenEvent", "[MAX] OnInterstitialAdCloseEvent"}));
    // One load from the start and one asked for on closing. The second leaves no line in the log
    // above, unlike the load after a rewarded video.
    EXPECT_EQ(loadsAtClose, 2);
    EXPECT_EQ(slots, (Lines{"inter ready", "reward ready", "inter open", "inter close"}));
}

TEST_F(MaxAdapterTest, ClosingARewardedVideoAsksForTheNextBeforeTheManagerHears) {
    Arrive();
    net->settings.policy = AdPolicy::Watch;
    ads.ShowRewardedVideo();
    int loadsAtRewardedClose = -1;
    // Replaces the recorder set in SetUp, so this close isn't added to slots. It can be set after
    // the show call because the video closes while the world runs, further down.
    AdsServices::OnRewardedAdCloseEvent = [&] { loadsAtRewardedClose = net->LoadRequests(AdKind::Rewarded); };
    w.Run(5.2);
    EXPECT_EQ(loadsAtRewardedClose, 2);
    // The load line follows the close, and the new video hasn't arrived yet; otherwise a ready
    // line would be the last.
    EXPECT_EQ(MaxLines(log).back(), "[MAX] RewardedAd load");
    Arrive();
    EXPECT_TRUE(ads.IsRewardedVideoReady()) << "a second rewarded request finds a video";
}

// What each failure logs, whether the manager is told, and the loads asked for in its handler:
// a display failure asks again at once, a load failure later (see the growing delay below).
struct FailureCase {
    const char* name;
    void (*configure)(Orbis::Ads::AdNetworkSettings&);
    bool show;  // the failure comes when showing the loaded ad
    AdKind kind;
    Lines lines;  // after the ready lines of the start
    Lines slots;  // after the ready slots of the start, if any
    // Counts the load made at the start too: 1 means the handler asked for nothing, 2 means it
    // asked again at once.
    int loadsAfter;
};

class MaxFailure : public MaxAdapterTest, public ::testing::WithParamInterface<FailureCase> {
    void Configure(Orbis::Ads::AdNetworkSettings& s) override {
        // Load failures must be set before the adapter starts, since its first loads are the ones
        // to fail. Display failures need a loaded ad first, so the test body switches those on
        // later.
        if (!GetParam().show) GetParam().configure(s);
    }
};

TEST_P(MaxFailure, LogsAndAnswersInTheHandler) {
    const FailureCase& c = GetParam();
    // A spy subscribed after the adapter sees what the adapter's handler did.
    int loadsSeenBySpy = -1;
    // Takes any arguments, so one spy fits events with different signatures.
    auto spy = [&](auto&&...) { loadsSeenBySpy = net->LoadRequests(c.kind); };
    net->OnInterstitialLoadFailedEvent.Add(spy);
    net->OnInterstitialAdFailedToDisplayEvent.Add(spy);
    net->OnRewardedAdFailedToDisplayEvent.Add(spy);
    Arrive();
    if (c.show) {
        c.configure(net->settings);
        // Drops the ready lines and slots of the start, which leaves what the failed display adds.
        log.Clear();
        slots.clear();
        if (c.kind == AdKind::Interstitial)
            ads.ShowInterstitial();
        else
            ads.ShowRewardedVideo();
        // One frame is enough for the display failure to be reported; running on could let the
        // replacement ad arrive and add its own lines.
        w.Step();
    }
    Lines lines = MaxLines(log);
    ASSERT_GE(lines.size(), c.lines.size());
    // Compares just the leading lines. The size is asserted first because resize would pad a
    // shorter list with empty strings.
    lines.resize(c.lines.size());
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(slots, c.slots);
    // A rewarded load failure has no spy, so loadsSeenBySpy is still -1 in that case and its
    // loadsAfter goes unchecked.
    if (c.kind == AdKind::Interstitial || c.show) {
        EXPECT_EQ(loadsSeenBySpy, c.loadsAfter);
    }
    EXPECT_FALSE(net->showing());
}

// Both load failures leave the count at 1 in the handler, and both display failures raise it to 2.
// They differ in what is told: a rewarded load failure is relayed to a slot, an interstitial one
// is just logged, and a display failure calls no slot. The lambdas capture nothing, which lets
// them convert to the plain function pointer in FailureCase.
INSTANTIATE_TEST_SUITE_P(
    Ads, MaxFailure,
    ::testing::Values(FailureCase{"InterstitialLoad",
                                  [](auto& s) { s.failInterstitialLoad = true; },
                                  false,
                                  AdKind::Interstitial,
                                  {"[MAX] OnInterstitialFailedEvent", "[MAX] OnRewardedAdReadyEvent"},
                                  {"reward ready"},
                                  1},
                      FailureCase{"RewardedLoadGoesToTheManager",
                                  [](auto& s) { s.failRewardedLoad = true; },
                                  false,
                                  AdKind::Rewarded,
                                  {"[MAX] OnInterstitialAdReadyEvent", "[MAX] OnRewardedAdLoadFailedEvent"},
                                  {"inter ready", "reward load failed"},
                                  1},
                      FailureCase{"InterstitialDisplay",
                                  [](auto& s) { s.failInterstitialDisplay = true; },
                                  true,
                                  AdKind::Interstitial,
                                  {"[MAX] OnInterstitialFailedToDisplayEvent"},
                                  {},
                                  2},
                      FailureCase{"RewardedDisplay",
                                  [](auto& s) { s.failRewardedDisplay = true; },
                                  true,
                                  AdKind::Rewarded,
                                  {"[MAX] OnRewardedAdFailedToDisplayEvent", "[MAX] RewardedAd load"},
                                  {},
                                  2}),
    [](const auto& p) { return std::string(p.param.name); });

// A network without fill is asked again after 1, 2, 4 ... 64 real seconds, not in every frame:
// the gaps between requests are the load time plus the growing delay.
struct RetryCase {
    const char* name;
    AdKind kind;
};

class MaxLoadRetry : public MaxAdapterTest, public ::testing::WithParamInterface<RetryCase> {
    // Both kinds fail from their first load in either case; the parameter picks which one is
    // watched.
    void Configure(Orbis::Ads::AdNetworkSettings& s) override {
        s.failInterstitialLoad = true;
        s.failBannerLoad = true;
    }
};

TEST_P(MaxLoadRetry, WaitsLongerAfterEachFailureUpToAMinute) {
    const AdKind kind = GetParam().kind;
    // The first request was made in SetUp and no frame has run since, so the present time is also
    // the time of that request.
    std::vector<double> requestTimes{w.engine.time().unscaledTime};
    int seen = net->LoadRequests(kind);
    ASSERT_EQ(seen, 1);
    // Ten requests need the delays 1 + 2 + ... + 64 + 64 + 64 = 255 s plus nine load times. The
    // 400 s limit ends the loop if the retries stop.
    while (requestTimes.size() < 10 && w.engine.time().unscaledTime < 400) {
        w.Step();
        // Requests are noticed at the end of the frame that made them, so the times can be off by
        // about a frame; the tolerance below allows for it.
        if (net->LoadRequests(kind) != seen) {
            seen = net->LoadRequests(kind);
            requestTimes.push_back(w.engine.time().unscaledTime);
        }
    }
    ASSERT_EQ(requestTimes.size(), 10u);
    // Nine gaps lie between ten requests. The wait doubles from 1 to 64 and then stays there, so
    // the last two gaps repeat the cap.
    const double expectedDelays[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    for (size_t i = 0; i + 1 < requestTimes.size(); ++i)
        EXPECT_NEAR(requestTimes[i + 1] - requestTimes[i], net->settings.loadDelay + expectedDelays[i], 0.05)
            << "gap " << i;
}

INSTANTIATE_TEST_SUITE_P(Ads, MaxLoadRetry,
                         ::testing::Values(RetryCase{"Interstitial", AdKind::Interstitial},
                                           RetryCase{"Banner", AdKind::Banner}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MaxAdapterTest, AFilledInterstitialStartsTheDelayOver) {
    // The first load is already under way here, and it still fails: the setting counts when the
    // load ends, not when it is asked for.
    net->settings.failInterstitialLoad = true;
    w.Run(net->settings.loadDelay + 1 + net->settings.loadDelay + 0.05);  // two failures: next wait 4 s
    ASSERT_EQ(net->LoadRequests(AdKind::Interstitial), 2);
    // A retry is still waiting at this point. Its request is the one that gets filled, which is
    // what must set the delay back.
    net->settings.failInterstitialLoad = false;
    w.Run(4 + net->settings.loadDelay + 0.05);
    ASSERT_TRUE(ads.IsInterstitialReady());
    // Shown and closed: the next request fails, and is asked again after 1 s, not 8 s.
    net->settings.failInterstitialLoad = true;
    net->settings.policy = AdPolicy::Watch;
    ads.ShowInterstitial();
    w.Run(net->settings.closeDelay + 0.1);
    ASSERT_FALSE(net->showing());
    // Already includes the request made on closing, so the one extra request expected below can
    // come from the retry alone.
    const int afterClose = net->LoadRequests(AdKind::Interstitial);
    // Covers the failing load plus the first wait of 1 s. Had the earlier failures still counted,
    // the adapter would be waiting longer and the count would not have moved.
    w.Run(net->settings.loadDelay + 1.05);
    EXPECT_EQ(net->LoadRequests(AdKind::Interstitial), afterClose + 1);
}

// A retry that is dropped (cancelled, or its owner gone) never runs; a second failure while
// one waits replaces it.
TEST(LoadRetry, OnlyTheLatestLiveRetryRuns) {
    test::TestWorld w;
    int dropped = 0, replaced = 0, latest = 0;
    {
        // Goes out of scope with its retry still waiting. The callback refers to a local counter,
        // so a retry that outlived its owner would be noticed when the world runs.
        Orbis::Ads::LoadRetry gone;
        gone.Failed([&] { ++dropped; });
    }
    Orbis::Ads::LoadRetry cancelled;
    cancelled.Failed([&] { ++dropped; });
    cancelled.Cancel();
    Orbis::Ads::LoadRetry twice;
    twice.Failed([&] { ++replaced; });
    // Takes the place of the first callback and counts as a second failure in a row, so the wait
    // is 2 s instead of 1.
    twice.Failed([&] { ++latest; });
    // At 1.5 s a retry on the first wait of 1 s would have run, so this is where a dropped or
    // replaced one would show up. The next run reaches 2.5 s, past the 2 s wait.
    w.Run(1.5);
    EXPECT_EQ(latest, 0) << "the second failure waits 2 s";
    w.Run(1);
    EXPECT_EQ(latest, 1);
    // The counters can't go below zero, so a sum of 0 means that neither moved.
    EXPECT_EQ(dropped + replaced, 0);
}

class MaxBannerFailure : public MaxAdapterTest {
    void Configure(Orbis::Ads::AdNetworkSettings& s) override { s.failBannerLoad = true; }
};

TEST_F(MaxBannerFailure, ReCreatesTheBannerQuietlyWithTheSameLook) {
    Arrive();
    EXPECT_EQ(net->LoadRequests(AdKind::Banner), 1) << "not at once";
    // Arrive stopped just after the failure. One more second completes the first retry wait, but
    // not the load it starts.
    w.Run(1);
    EXPECT_EQ(net->LoadRequests(AdKind::Banner), 2);
    EXPECT_EQ(net->banner().slot, Orbis::Ads::BannerSlot::BottomCenter);
    EXPECT_EQ(net->banner().width, 320.f);
    EXPECT_EQ(net->banner().background, eng::Color(0, 0, 0, 0));
    // Leaving out the first letter matches both Banner and banner.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("anner"), std::string::npos) << line.text;
}

TEST(MaxBanner, WidthFollowsTheTabletTest) {
    for (bool tablet : {false, true}) {
        // Built anew on each pass, so the second banner isn't measured on the state left by the
        // first.
        adstest::KitGuard guard;
        test::TestWorld w;
        w.engine.app().platform = "Android";
        w.engine.screen().width = 2048;
        w.engine.screen().height = 1536;
        // The pixels stay the same and the density alone changes. The diagonal is 2560 px, about
        // 9.7 inches at 264 dpi and 5.8 inches at 440.
        w.engine.screen().dpi = tablet ? 264 : 440;
        ApplovinMaxAds ads;
        ads.Init();
        ads.InitBanner();
        EXPECT_EQ(AdNetwork::Get().banner().width, tablet ? 728.f : 320.f);
        ads.OnDestroy();
    }
}

// A config of our own for the banner position cases.
class ScratchMaxConf {
public:
    explicit ScratchMaxConf(const std::string& text) {
        // The process id keeps test processes that run side by side out of each other's folder.
        root_ = std::filesystem::temp_directory_path() / ("tansy-maxconf-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "1_Orbis/Resources");
        // The unnamed streams close at the end of their statements, so both files are complete
        // before the asset root is switched. The new root replaces the shipped one as a whole,
        // which is why the defaults file is written here as well.
        std::ofstream(root_ / "1_Orbis/Resources/max_conf.json") << text;
        std::ofstream(root_ / "1_Orbis/Resources/orbis_defaults.json") << "{}";
        eng::Resources::SetAssetRoot(root_.string());
    }
    ~ScratchMaxConf() {
        // The old root comes back before the folder is deleted, so the asset root doesn't point at
        // a missing folder in between.
        eng::Resources::SetAssetRoot(saved_);
        std::filesystem::remove_all(root_);
    }

private:
    // Initialised before the constructor body runs, so it holds the root from before the switch.
    std::string saved_ = eng::Resources::AssetRoot();
    std::filesystem::path root_;
};

TEST(MaxBanner, APositionOutsideTheTwoCreatesNoBannerButStillSetsAndShowsIt) {
    adstest::KitGuard guard;
    // Must come before Init, which takes the settings from it. Position 5 matches neither banner
    // slot.
    ScratchMaxConf conf(R"({"SDKKey": "k", "BannerAdUnitId": "b", "UseBanner": true, "BannerPosition": 5})");
    test::TestWorld w;
    ApplovinMaxAds ads;
    ads.Init();
    ASSERT_TRUE(ads.UseBanner());
    ads.InitBanner();
    const AdNetwork& net = AdNetwork::Get();
    EXPECT_EQ(net.LoadRequests(AdKind::Banner), 0);
    EXPECT_FALSE(net.banner().created);
    // Width and visibility are set whether or not a banner was created, so visible alone doesn't
    // prove that there is one.
    EXPECT_EQ(net.banner().width, 320.f);
    EXPECT_TRUE(net.banner().visible);
    ads.OnDestroy();
}

TEST(MaxBanner, TopPositionAndTheConfigsUseBannerSwitch) {
    adstest::KitGuard guard;
    ScratchMaxConf conf(R"({"SDKKey": "k", "BannerAdUnitId": "b", "UseBanner": false, "BannerPosition": 0})");
    test::TestWorld w;
    ApplovinMaxAds ads;
    ads.Init();
    EXPECT_FALSE(ads.UseBanner());
    // InitBanner doesn't look at the switch itself and creates the banner all the same. Callers
    // have to ask UseBanner first, as SetUp of the fixture above does.
    ads.InitBanner();
    EXPECT_EQ(AdNetwork::Get().banner().slot, Orbis::Ads::BannerSlot::TopCenter);
    ads.OnDestroy();
}

TEST_F(MaxAdapterTest, DestroyUnsubscribesTheThirteenHandlersAndKeepsTheStartOne) {
    ads.OnDestroy();
    EXPECT_EQ(net->OnSdkInitializedEvent.Count(), 1u);
    for (size_t n : {net->OnBannerAdLoadFailedEvent.Count(), net->OnBannerAdLoadedEvent.Count(),
                     net->OnInterstitialDisplayedEvent.Count(), net->OnInterstitialLoadedEvent.Count(),
                     net->OnInterstitialLoadFailedEvent.Count(), net->OnInterstitialAdFailedToDisplayEvent.Count(),
                     net->OnInterstitialHiddenEvent.Count(), net->OnRewardedAdDisplayedEvent.Count(),
                     net->OnRewardedAdLoadFailedEvent.Count(), net->OnRewardedAdLoadedEvent.Count(),
                     net->OnRewardedAdFailedToDisplayEvent.Count(), net->OnRewardedAdHiddenEvent.Count(),
                     net->OnRewardedAdReceivedRewardEvent.Count()})
        EXPECT_EQ(n, 0u);
    // The loads asked for in SetUp still finish on the network. With the handlers gone, nothing is
    // logged for them.
    Arrive();
    EXPECT_TRUE(MaxLines(log).empty());
}

// ---------------------------------------------------------------- the inert and the logging adapters

struct LineCase {
    const char* name;
    std::function<void(Orbis::IAdvertisement&)> call;
    const char* line;  // "" for none
    const char* slot;  // "" for none
};

TEST(IronSourceAdapter, IsAlwaysReadyAndEachHandlerLogsAndRelays) {
    adstest::KitGuard guard;
    test::TestWorld w;
    Orbis::Ads::IronSourceAds ads;
    Lines slots;
    AdsServices::OnInterstitialAdOpenEvent = [&] { slots.push_back("inter open"); };
    AdsServices::OnInterstitialAdCloseEvent = [&] { slots.push_back("inter close"); };
    AdsServices::OnInterstitialAdReadyEvent = [&] { slots.push_back("inter ready"); };
    AdsServices::OnRewardedAdOpenEvent = [&] { slots.push_back("reward open"); };
    AdsServices::OnRewardedAdCloseEvent = [&] { slots.push_back("reward close"); };
    AdsServices::OnRewardedAdReadyEvent = [&] { slots.push_back("reward ready"); };
    AdsServices::OnRewardedAdAvailabilityChangedEvent = [&](bool a) { slots.push_back(a ? "available" : "gone"); };
    using I = Orbis::Ads::IronSourceAds;
    // Wraps a handler of the concrete class in a call that takes the interface. The downcast holds
    // because every case is run on the IronSourceAds object above.
    auto as = [](void (I::*f)()) { return [f](Orbis::IAdvertisement& a) { (static_cast<I&>(a).*f)(); }; };
    // The handlers are called directly, with no network behind them. Of the four requests, loading
    // a rewarded video writes a line and the other three do nothing that shows; in particular,
    // showing an ad calls no open or close slot.
    const std::vector<LineCase> cases = {
        {"load rewarded", [](auto& a) { a.LoadRewardedVideo(); }, "[IronSource] RewardedAd automatically load", ""},
        {"show interstitial", [](auto& a) { a.ShowInterstitial(); }, "", ""},
        {"show rewarded", [](auto& a) { a.ShowRewardedVideo(); }, "", ""},
        {"load interstitial", [](auto& a) { a.LoadInterstitial(); }, "", ""},
        {"inter open", as(&I::OnInterstitialOpenEvent), "[IronSource] OnInterstitialAdOpenEvent", "inter open"},
        {"inter close", as(&I::OnInterstitialClosedEvent), "[IronSource] OnInterstitialAdCloseEvent", "inter close"},
        {"inter ready", as(&I::OnInterstitialAdReadyEvent), "[IronSource] OnInterstitialAdReadyEvent", "inter ready"},
        {"reward open", as(&I::OnRewardedAdOpenEvent), "[IronSource] OnRewardedAdOpenEvent", "reward open"},
        {"reward close", as(&I::OnRewardedAdCloseEvent), "[IronSource] OnRewardedAdCloseEvent", "reward close"},
        {"reward ready", as(&I::OnRewardedAdReadyEvent), "[IronSource] OnRewardedAdReadyEvent", "reward ready"},
        {"availability", [](auto& a) { static_cast<I&>(a).OnRewardedAdAvailabilityChangedEvent(true); },
         "[IronSource] OnRewardedAdAvailabilityChangedEvent", "available"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the exact comparison below also fails on an extra line.
        eng::LogCapture log;
        slots.clear();
        c.call(ads);
        EXPECT_EQ(log.Texts(), *c.line ? Lines{c.line} : Lines{}) << c.name;
        EXPECT_EQ(slots, *c.slot ? Lines{c.slot} : Lines{}) << c.name;
    }
    // Asked before Init, so readiness depends on neither the start nor a load.
    EXPECT_TRUE(ads.IsInterstitialReady());
    EXPECT_TRUE(ads.IsRewardedVideoReady());
    ads.Init();  // the shipped "ironsource_conf": banner on, at the bottom
    EXPECT_TRUE(ads.UseBanner());
    EXPECT_EQ(ads.bannerPosition(), Orbis::BannerPosition::Bottom);
    EXPECT_NE(ads.ConfigureData(), nullptr);
    // Compares pointers: two calls must return the same object, not two equal ones.
    EXPECT_EQ(ads.ConfigureData(), ads.ConfigureData()) << "made once and kept";
}

TEST(DummyAdapter, EachOperationWritesItsLine) {
    Orbis::Ads::DummyAds ads;
    // The two readiness cases do their checking inside the call and expect no line, which shows
    // that asking is silent. The other operations write one line each.
    const std::vector<LineCase> cases = {
        {"Init", [](auto& a) { a.Init(); }, "[Dummy] Init", ""},
        {"InitBanner", [](auto& a) { a.InitBanner(); }, "[Dummy] Init Banner", ""},
        {"ShowBanner", [](auto& a) { a.ShowBanner(); }, "[Dummy] Show Banner", ""},
        {"HideBanner", [](auto& a) { a.HideBanner(); }, "[Dummy] Hide Banner", ""},
        {"InitInterstitial", [](auto& a) { a.InitInterstitial(); }, "[Dummy] Init Interstitial", ""},
        {"LoadInterstitial", [](auto& a) { a.LoadInterstitial(); }, "[Dummy] Load Interstitial", ""},
        {"ShowInterstitial", [](auto& a) { a.ShowInterstitial(); }, "[Dummy] Show Interstitial", ""},
        {"InitRewardedVideo", [](auto& a) { a.InitRewardedVideo(); }, "[Dummy] Init Rewarded Video", ""},
        {"LoadRewardedVideo", [](auto& a) { a.LoadRewardedVideo(); }, "[Dummy] Load Rewarded Video", ""},
        {"ShowRewardedVideo", [](auto& a) { a.ShowRewardedVideo(); }, "[Dummy] Show Rewarded Video", ""},
        {"OnPause", [](auto& a) { a.OnPause(true); }, "[Dummy] OnPause", ""},
        {"OnDestroy", [](auto& a) { a.OnDestroy(); }, "[Dummy] OnDestroy", ""},
        {"IsInterstitialReady", [](auto& a) { EXPECT_TRUE(a.IsInterstitialReady()); }, "", ""},
        {"IsRewardedVideoReady", [](auto& a) { EXPECT_TRUE(a.IsRewardedVideoReady()); }, "", ""},
    };
    for (const auto& c : cases) {
        eng::LogCapture log;
        c.call(ads);
        EXPECT_EQ(log.Texts(), *c.line ? Lines{c.line} : Lines{}) << c.name;
    }
    EXPECT_TRUE(ads.UseBanner());
    // This adapter has no configuration object, so code that works with any adapter must be ready
    // for null here.
    EXPECT_EQ(ads.ConfigureData(), nullptr);
}

// ---------------------------------------------------------------- manager and adapter together

class ManagerOnNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A static flag that would carry over from another test, so it is set before the manager
        // is created.
        AdsManager::testMode = false;
        manager = w.Create("[AdsManager]")->AddComponent<AdsManager>();
        w.Step();
        w.Run(1.1);  // both kinds arrive
        // Forgets what the start and the first loads reported, so each test sees just the events
        // of its own ads.
        events.events.clear();
    }
    using AdsManager = Orbis::Ads::AdsManager;
    adstest::KitGuard guard;
    test::TestWorld w;
    adstest::EventRecorder events;
    AdsManager* manager = nullptr;
    int rewards = 0;
    int fails = 0;
};

TEST_F(ManagerOnNetworkTest, WatchedAdsPayAndTheFunnelsArriveInOrder) {
    AdNetwork::Get().settings.policy = AdPolicy::Watch;
    manager->ShowInterstitialAd([&] { ++rewards; }, [&] { ++fails; }, 1, LevelDifficulty::Normal, "home");
    w.Run(2.2);
    // Read before the second request, as both ads raise the same counter.
    EXPECT_EQ(rewards, 1);
    manager->ShowRewardedAd([&] { ++rewards; }, [&] { ++fails; }, 10, LevelDifficulty::Hard, "home");
    w.Run(5.2);
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(fails, 0);
    // The next interstitial arrives while the video plays; the funnels are the rest.
    Lines funnel;
    int nextInterstitials = 0;
    // The arrival of the next interstitial depends on load time and not on the funnel, so it is
    // counted apart and the order of the rest can be compared exactly.
    for (const auto& name : events.Names()) {
        if (name == "af_inters_api_called")
            ++nextInterstitials;
        else
            funnel.push_back(name);
    }
    EXPECT_EQ(nextInterstitials, 1);
    // The placement given to the show call, home, ends up in the event name. The rewarded funnel
    // has one step more than the interstitial one, af_rewarded_ad_completed.
    EXPECT_EQ(funnel, (Lines{"af_inters_ad_eligible", "kestrel_game_ad_show_interstitial_home", "kestrel_game_ad_show",
                             "af_inters_displayed", "kestrel_game_ad_opened_interstitial",
                             "kestrel_game_ad_complete_interstitial", "af_rewarded_ad_eligible",
                             "kestrel_game_ad_show_rewarded_video_home", "kestrel_game_ad_show",
                             "af_rewarded_displayed", "kestrel_game_ad_opened_rewarded_video",
                             "af_rewarded_ad_completed", "kestrel_game_ad_complete_rewarded_video"}));
}

TEST_F(ManagerOnNetworkTest, SkippedRewardedVideoFailsAndSkippedInterstitialStillPays) {
    AdNetwork::Get().settings.policy = AdPolicy::Skip;
    manager->ShowRewardedAd([&] { ++rewards; }, [&] { ++fails; }, 1, LevelDifficulty::Normal, "home");
    w.Run(0.2);
    EXPECT_EQ(fails, 0) << "a late reward may still come";
    // Once this wait has passed without a reward, the manager gives up and calls the fail
    // callback.
    w.Run(AdsManager::kRewardWait);
    EXPECT_EQ(fails, 1);
    manager->ShowInterstitialAd([&] { ++rewards; }, [&] { ++fails; }, 1, LevelDifficulty::Normal, "home");
    w.Run(0.2);
    // An interstitial has no reward to earn, so closing it early counts as success and comes
    // without the wait. The one failure is still that of the video.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(fails, 1);
}

// 6. A display failure of an ad the network called ready ends in no callback.
TEST_F(ManagerOnNetworkTest, ADisplayFailureCallsNeitherCallback) {
    AdNetwork& net = AdNetwork::Get();
    // Set after both ads have loaded, so they count as ready and fail when shown.
    net.settings.failInterstitialDisplay = true;
    net.settings.failRewardedDisplay = true;
    ASSERT_TRUE(manager->IsInterstitialAdReady() && manager->IsRewardedAdReady());
    manager->ShowInterstitialAd([&] { ++rewards; }, [&] { ++fails; }, 1, LevelDifficulty::Normal, "home");
    manager->ShowRewardedAd([&] { ++rewards; }, [&] { ++fails; }, 1, LevelDifficulty::Normal, "home");
    // Leaves several seconds for a late callback, so that the zero below means none came and not
    // that none came yet.
    w.Run(8);
    EXPECT_EQ(rewards + fails, 0);
}

TEST(ManagerOnNetwork, ANetworkThatNeverFillsNeverCallsBack) {
    adstest::KitGuard guard;
    Orbis::Ads::AdsManager::testMode = false;
    test::TestWorld w;
    AdNetwork& net = AdNetwork::Get();
    // Set before the manager exists, so its first loads already go unfilled.
    net.settings.policy = AdPolicy::None;
    auto* manager = w.Create("[AdsManager]")->AddComponent<Orbis::Ads::AdsManager>();
    w.Step();
    int callbacks = 0;
    w.Run(1.1);
    manager->ShowInterstitialAd([&] { ++callbacks; }, [&] { ++callbacks; }, 1, LevelDifficulty::Normal, "home");
    manager->ShowRewardedAd([&] { ++callbacks; }, [&] { ++callbacks; }, 1, LevelDifficulty::Normal, "home");
    // Brings the total to about 4.1 s, after the second load at 2 s and before the third at 5 s.
    // The show calls don't add loads of their own, or the count below would be higher.
    w.Run(3);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(manager->IsInterstitialAdReady() || manager->IsRewardedAdReady());
    // Rewarded load failures go through the manager, which asks again after 1 s, then 2 s:
    // loads at 0 and 2 s, the third not before 5 s.
    EXPECT_EQ(net.LoadRequests(AdKind::Rewarded), 2);
}

// Video after video: each rewarded request shows a rewarded video, never an interstitial.
TEST_F(ManagerOnNetworkTest, EveryRewardedRequestInARowShowsAVideo) {
    AdNetwork::Get().settings.policy = AdPolicy::Watch;
    for (int i = 0; i < 3; ++i) {
        manager->ShowRewardedAd([&] { ++rewards; }, [&] { ++fails; }, 1, LevelDifficulty::Normal, "Quest_Revive");
        // Game time, unlike the real seconds that Run counts, stops while the video plays;
        // comparing the two shows the pause.
        const double gameTime = w.engine.time().time;
        w.Run(AdNetwork::Get().settings.rewardedLength + 0.2);
        // Of the 5.2 s only the frame before the video and the 0.2 s after it ran the game.
        EXPECT_LT(w.engine.time().time - gameTime, 0.3) << "the game stood still behind the video";
        // The next video was asked for when this one closed, before the end of the run above, so
        // one load delay is enough for it to arrive.
        w.Run(AdNetwork::Get().settings.loadDelay);  // the next video arrives
    }
    EXPECT_EQ(rewards, 3);
    EXPECT_EQ(fails, 0);
    int videos = 0, interstitials = 0;
    for (const auto& name : events.Names()) {
        // Each comparison adds 1 when the name matches and 0 when it doesn't.
        videos += name == "af_rewarded_displayed";
        interstitials += name == "af_inters_displayed";
    }
    EXPECT_EQ(videos, 3);
    EXPECT_EQ(interstitials, 0);
}

}  // namespace
