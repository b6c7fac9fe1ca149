/*
 * Stands in for an ad network with a single log line per call. No method here reads or changes any
 * state, so calls may come in any order and be repeated without effect on later ones.
 */
#include "game/services/ads/DummyAds.h"

#include "engine/core/Log.h"

namespace Orbis::Ads {

using eng::Log;

void DummyAds::Init() { Log::Info("[Dummy] Init"); }
void DummyAds::InitBanner() { Log::Info("[Dummy] Init Banner"); }
void DummyAds::ShowBanner() { Log::Info("[Dummy] Show Banner"); }
void DummyAds::HideBanner() { Log::Info("[Dummy] Hide Banner"); }
void DummyAds::InitInterstitial() { Log::Info("[Dummy] Init Interstitial"); }
void DummyAds::LoadInterstitial() { Log::Info("[Dummy] Load Interstitial"); }
void DummyAds::ShowInterstitial() { Log::Info("[Dummy] Show Interstitial"); }
void DummyAds::InitRewardedVideo() { Log::Info("[Dummy] Init Rewarded Video"); }
void DummyAds::LoadRewardedVideo() { Log::Info("[Dummy] Load Rewarded Video"); }
void DummyAds::ShowRewardedVideo() { Log::Info("[Dummy] Show Rewarded Video"); }
// The flag is not logged, so pausing and resuming write the same line.
void DummyAds::OnPause(bool) { Log::Info("[Dummy] OnPause"); }
void DummyAds::OnDestroy() { Log::Info("[Dummy] OnDestroy"); }

}  // namespace Orbis::Ads
