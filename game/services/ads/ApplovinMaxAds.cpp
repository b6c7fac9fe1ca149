/*
 * Connects AdNetwork's events to the AdsServices slots and forwards the manager's requests to the
 * network with the configured ad unit ids. Init reads those ids and starts the network, so it
 * comes before the other calls; the Init method of each ad kind then subscribes its handlers with
 * this object as owner and asks for a first ad. After that, a closed or undisplayable full-screen
 * ad leads to a new load, and a failed load goes to a retry. OnDestroy cancels the retries held
 * here and drops the subscriptions.
 */
#include "game/services/ads/ApplovinMaxAds.h"

#include "engine/core/Log.h"
#include "game/services/OrbisServices.h"
#include "game/services/ads/AdsServices.h"

namespace Orbis::Ads {

using eng::Log;

IConfigureData* ApplovinMaxAds::ConfigureData() {
    // Made on first request and owned here, so later callers get the same object and must not
    // delete it.
    if (!_configureData) _configureData = std::make_unique<MaxConfigureData>();
    return _configureData.get();
}

void ApplovinMaxAds::Init() {
    IConfigureData* c = ConfigureData();
    _useBanner = AsBool(c->GetPropertyValue("UseBanner"), false);
    _position = AsPosition(c->GetPropertyValue("BannerPosition"), BannerPosition::Bottom);
    _bannerAdId = AsText(c->GetPropertyValue("BannerAdUnitId"));
    _interstitialAdId = AsText(c->GetPropertyValue("InterstitialAdUnitId"));
    _rewardedAdId = AsText(c->GetPropertyValue("RewardedAdUnitId"));
    AdNetwork& n = AdNetwork::Get();
    n.SetSdkKey(AsText(c->GetPropertyValue("SDKKey")));
    n.Initialize();
    // Nothing waits for the start: the manager initialises the ad kinds right after this.
    n.OnSdkInitializedEvent.Add([](const SdkConfiguration&) {});
}

// Runs at the start and again on each banner retry, so the width and the colour are set again
// along with the view.
void ApplovinMaxAds::CreateBannerView() {
    AdNetwork& n = AdNetwork::Get();
    if (_position == BannerPosition::Bottom)
        n.CreateBanner(_bannerAdId, BannerSlot::BottomCenter);
    else if (_position == BannerPosition::Top)
        n.CreateBanner(_bannerAdId, BannerSlot::TopCenter);
    // AdScreens takes the strip's height from this width: 728 gives 90 and 320 gives 50.
    n.SetBannerWidth(_bannerAdId, OrbisServices::IsTablet() ? 728.f : 320.f);
    n.SetBannerBackgroundColor(_bannerAdId, eng::Color(0, 0, 0, 0));
}

void ApplovinMaxAds::InitBanner() {
    CreateBannerView();
    AdNetwork::Get().OnBannerAdLoadFailedEvent.Add(
        [this](const std::string& id, const AdError& e) { OnBannerAdLoadFailed(id, e); }, this);
    AdNetwork::Get().OnBannerAdLoadedEvent.Add(
        [this](const std::string& id, const AdInfo& i) { OnBannerAdLoaded(id, i); }, this);
    // Asks for the banner without waiting for a load. AdScreens draws it only once it is created,
    // loaded and visible, so no empty strip appears early.
    ShowBanner();
}

void ApplovinMaxAds::OnBannerAdLoadFailed(const std::string&, const AdError&) {
    // A failed banner load is answered by creating the view again, since this adapter makes no
    // separate load call for banners.
    _bannerRetry.Failed([this] { CreateBannerView(); });
}

void ApplovinMaxAds::OnBannerAdLoaded(const std::string&, const AdInfo&) { _bannerRetry.Succeeded(); }

void ApplovinMaxAds::ShowBanner() { AdNetwork::Get().ShowBanner(_bannerAdId); }
void ApplovinMaxAds::HideBanner() { AdNetwork::Get().HideBanner(_bannerAdId); }

// ---------------------------------------------------------------- interstitials

void ApplovinMaxAds::InitInterstitial() {
    // The this passed as the last argument of each Add tags the handler with its owner. The
    // lambdas hold a bare pointer to this object, so each event added here needs its RemoveOwner
    // line in OnDestroy, or a later event would reach a destroyed adapter.
    AdNetwork& n = AdNetwork::Get();
    n.OnInterstitialDisplayedEvent.Add(
        [this](const std::string& id, const AdInfo& i) { OnInterstitialAdOpenEvent(id, i); }, this);
    n.OnInterstitialLoadedEvent.Add(
        [this](const std::string& id, const AdInfo& i) { OnInterstitialAdReadyEvent(id, i); }, this);
    n.OnInterstitialLoadFailedEvent.Add(
        [this](const std::string& id, const AdError& e) { OnInterstitialFailedEvent(id, e); }, this);
    n.OnInterstitialAdFailedToDisplayEvent.Add(
        [this](const std::string& id, const AdError& e, const AdInfo& i) {
            OnInterstitialFailedToDisplayEvent(id, e, i);
        },
        this);
    n.OnInterstitialHiddenEvent.Add(
        [this](const std::string& id, const AdInfo& i) { OnInterstitialAdCloseEvent(id, i); }, this);
    // The handlers are in place before the first load, so its result cannot be missed.
    n.LoadInterstitial(_interstitialAdId);
}

bool ApplovinMaxAds::IsInterstitialReady() { return AdNetwork::Get().IsInterstitialReady(_interstitialAdId); }
void ApplovinMaxAds::LoadInterstitial() { AdNetwork::Get().LoadInterstitial(_interstitialAdId); }
void ApplovinMaxAds::ShowInterstitial() { AdNetwork::Get().ShowInterstitial(_interstitialAdId); }

void ApplovinMaxAds::OnInterstitialAdOpenEvent(const std::string&, const AdInfo&) {
    Log::Info("[MAX] OnInterstitialAdOpenEvent");
    AdsServices::Raise(AdsServices::OnInterstitialAdOpenEvent);
}

void ApplovinMaxAds::OnInterstitialAdReadyEvent(const std::string&, const AdInfo&) {
    Log::Info("[MAX] OnInterstitialAdReadyEvent");
    // The retry is told first, so its state is settled when the manager hears that an ad is ready.
    _interstitialRetry.Succeeded();
    AdsServices::Raise(AdsServices::OnInterstitialAdReadyEvent);
}

void ApplovinMaxAds::OnInterstitialFailedEvent(const std::string&, const AdError&) {
    Log::Info("[MAX] OnInterstitialFailedEvent");
    // The failure stays inside the adapter: the retry loads again and no slot is raised, unlike a
    // rewarded failure, which is passed on to the manager.
    _interstitialRetry.Failed([this] { LoadInterstitial(); });
}

void ApplovinMaxAds::OnInterstitialFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
    Log::Info("[MAX] OnInterstitialFailedToDisplayEvent");
    // Asks for a replacement directly, without the retry, as it was the display that failed and
    // not a load.
    LoadInterstitial();
}

void ApplovinMaxAds::OnInterstitialAdCloseEvent(const std::string&, const AdInfo&) {
    Log::Info("[MAX] OnInterstitialAdCloseEvent");
    // The next one is on its way before the game hears of the close.
    LoadInterstitial();
    AdsServices::Raise(AdsServices::OnInterstitialAdCloseEvent);
}

// ---------------------------------------------------------------- rewarded videos

void ApplovinMaxAds::InitRewardedVideo() {
    AdNetwork& n = AdNetwork::Get();
    n.OnRewardedAdDisplayedEvent.Add([this](const std::string& id, const AdInfo& i) { OnRewardedAdOpenEvent(id, i); },
                                     this);
    n.OnRewardedAdLoadFailedEvent.Add(
        [this](const std::string& id, const AdError& e) { OnRewardedAdLoadFailedEvent(id, e); }, this);
    n.OnRewardedAdLoadedEvent.Add([this](const std::string& id, const AdInfo& i) { OnRewardedAdLoadedEvent(id, i); },
                                  this);
    n.OnRewardedAdFailedToDisplayEvent.Add([this](const std::string& id, const AdError& e,
                                                  const AdInfo& i) { OnRewardedAdFailedToDisplayEvent(id, e, i); },
                                           this);
    n.OnRewardedAdHiddenEvent.Add([this](const std::string& id, const AdInfo& i) { OnRewardedAdCloseEvent(id, i); },
                                  this);
    n.OnRewardedAdReceivedRewardEvent.Add(
        [this](const std::string& id, const AdReward& r, const AdInfo& i) { OnRewardedAdRewardedEvent(id, r, i); },
        this);
    // The first request goes straight to the network, without the load line.
    n.LoadRewardedAd(_rewardedAdId);
}

bool ApplovinMaxAds::IsRewardedVideoReady() { return AdNetwork::Get().IsRewardedAdReady(_rewardedAdId); }

void ApplovinMaxAds::LoadRewardedVideo() {
    Log::Info("[MAX] RewardedAd load");
    AdNetwork::Get().LoadRewardedAd(_rewardedAdId);
}

void ApplovinMaxAds::ShowRewardedVideo() { AdNetwork::Get().ShowRewardedAd(_rewardedAdId); }

void ApplovinMaxAds::OnRewardedAdOpenEvent(const std::string&, const AdInfo&) {
    Log::Info("[MAX] OnRewardedAdOpenEvent");
    AdsServices::Raise(AdsServices::OnRewardedAdOpenEvent);
}

void ApplovinMaxAds::OnRewardedAdLoadFailedEvent(const std::string&, const AdError&) {
    Log::Info("[MAX] OnRewardedAdLoadFailedEvent");
    // No retry is started here. The manager owns the one for rewarded loads and calls
    // LoadRewardedVideo when it is due.
    AdsServices::Raise(AdsServices::OnRewardedAdLoadFailedEvent);
}

void ApplovinMaxAds::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    Log::Info("[MAX] OnRewardedAdReadyEvent");
    AdsServices::Raise(AdsServices::OnRewardedAdReadyEvent);
}

void ApplovinMaxAds::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
    Log::Info("[MAX] OnRewardedAdFailedToDisplayEvent");
    // Goes through LoadRewardedVideo, so unlike the first request it leaves a load line in the
    // log.
    LoadRewardedVideo();
}

void ApplovinMaxAds::OnRewardedAdCloseEvent(const std::string&, const AdInfo&) {
    Log::Info("[MAX] OnRewardedAdCloseEvent");
    // A video is shown once: the next is on its way before the game hears of the close, or
    // every later rewarded request would fall back to an interstitial.
    LoadRewardedVideo();
    AdsServices::Raise(AdsServices::OnRewardedAdCloseEvent);
}

void ApplovinMaxAds::OnRewardedAdRewardedEvent(const std::string&, const AdReward&, const AdInfo&) {
    Log::Info("[MAX] OnRewardedAdRewardedEvent");
    // The slot takes no arguments, so the network's reward details stop here and the manager
    // learns only that a reward was earned.
    AdsServices::Raise(AdsServices::OnRewardedAdRewardedEvent);
}

// ---------------------------------------------------------------- end

void ApplovinMaxAds::OnDestroy() {
    // Both retries call back into this object, so they are cancelled even when the network has
    // already gone and the method returns early. The rewarded retry belongs to the manager, which
    // cancels it in its own OnDestroy.
    _bannerRetry.Cancel();
    _interstitialRetry.Cancel();
    AdNetwork* n = AdNetwork::TryGet();
    if (!n) return;
    // Covers the events that the three ad kinds subscribe to, whether or not InitBanner ran. The
    // handler that Init puts on OnSdkInitializedEvent has no owner and captures nothing, so it can
    // stay.
    n->OnBannerAdLoadFailedEvent.RemoveOwner(this);
    n->OnBannerAdLoadedEvent.RemoveOwner(this);
    n->OnInterstitialDisplayedEvent.RemoveOwner(this);
    n->OnInterstitialLoadedEvent.RemoveOwner(this);
    n->OnInterstitialLoadFailedEvent.RemoveOwner(this);
    n->OnInterstitialAdFailedToDisplayEvent.RemoveOwner(this);
    n->OnInterstitialHiddenEvent.RemoveOwner(this);
    n->OnRewardedAdDisplayedEvent.RemoveOwner(this);
    n->OnRewardedAdLoadFailedEvent.RemoveOwner(this);
    n->OnRewardedAdLoadedEvent.RemoveOwner(this);
    n->OnRewardedAdFailedToDisplayEvent.RemoveOwner(this);
    n->OnRewardedAdHiddenEvent.RemoveOwner(this);
    n->OnRewardedAdReceivedRewardEvent.RemoveOwner(this);
}

}  // namespace Orbis::Ads
