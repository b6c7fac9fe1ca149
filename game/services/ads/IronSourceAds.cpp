/*
 * Reads the banner settings and turns network events into AdsServices notifications. The
 * configuration object is made on first request and then kept, so Init and other callers work on
 * the same instance. The handlers log first and then raise the slot that matches the event.
 */
#include "game/services/ads/IronSourceAds.h"

#include "engine/core/Log.h"
#include "game/services/ads/AdsServices.h"

namespace Orbis::Ads {

using eng::Log;

IConfigureData* IronSourceAds::ConfigureData() {
    if (!_configureData) _configureData = std::make_unique<IronSourceConfigureData>();
    return _configureData.get();
}

// Settings are copied once: a later change to the configuration reaches _useBanner and _position
// only through another Init.
void IronSourceAds::Init() {
    IConfigureData* c = ConfigureData();
    _useBanner = AsBool(c->GetPropertyValue("UseBanner"), false);
    _position = AsPosition(c->GetPropertyValue("BannerPosition"), BannerPosition::Bottom);
}

void IronSourceAds::LoadRewardedVideo() { Log::Info("[IronSource] RewardedAd automatically load"); }

void IronSourceAds::OnInterstitialOpenEvent() {
    Log::Info("[IronSource] OnInterstitialAdOpenEvent");
    AdsServices::Raise(AdsServices::OnInterstitialAdOpenEvent);
}

void IronSourceAds::OnInterstitialClosedEvent() {
    Log::Info("[IronSource] OnInterstitialAdCloseEvent");
    AdsServices::Raise(AdsServices::OnInterstitialAdCloseEvent);
}

void IronSourceAds::OnInterstitialAdReadyEvent() {
    Log::Info("[IronSource] OnInterstitialAdReadyEvent");
    AdsServices::Raise(AdsServices::OnInterstitialAdReadyEvent);
}

void IronSourceAds::OnRewardedAdOpenEvent() {
    Log::Info("[IronSource] OnRewardedAdOpenEvent");
    AdsServices::Raise(AdsServices::OnRewardedAdOpenEvent);
}

void IronSourceAds::OnRewardedAdCloseEvent() {
    Log::Info("[IronSource] OnRewardedAdCloseEvent");
    AdsServices::Raise(AdsServices::OnRewardedAdCloseEvent);
}

void IronSourceAds::OnRewardedAdReadyEvent() {
    Log::Info("[IronSource] OnRewardedAdReadyEvent");
    AdsServices::Raise(AdsServices::OnRewardedAdReadyEvent);
}

void IronSourceAds::OnRewardedAdAvailabilityChangedEvent(bool available) {
    Log::Info("[IronSource] OnRewardedAdAvailabilityChangedEvent");
    // Called directly because this slot takes an argument. The copy keeps the tested slot and the
    // called one the same, and an empty slot is skipped.
    if (const auto slot = AdsServices::OnRewardedAdAvailabilityChangedEvent) slot(available);
}

}  // namespace Orbis::Ads
