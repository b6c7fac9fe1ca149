#pragma once
// The adapter of the first ad mediation network: starts it with the configured key, creates
// and shows the banner, keeps one interstitial and one rewarded request outstanding (a failed
// banner or interstitial load is asked again after a growing delay; rewarded failures go to
// the manager), and relays the network's notifications to AdsServices.
#include <memory>
#include <optional>
#include <string>

#include "game/services/BannerPosition.h"
#include "game/services/MaxConfigureData.h"
#include "game/services/ads/AdNetwork.h"
#include "game/services/ads/IAdvertisement.h"
#include "game/services/ads/LoadRetry.h"

namespace Orbis::Ads {

class ApplovinMaxAds : public IAdvertisement {
public:
    IConfigureData* ConfigureData() override;
    bool UseBanner() const override { return _useBanner; }
    void Init() override;
    void InitBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    void InitInterstitial() override;
    bool IsInterstitialReady() override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void InitRewardedVideo() override;
    bool IsRewardedVideoReady() override;
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;
    void OnPause(bool) override {}
    void OnDestroy() override;

private:
    void CreateBannerView();
    void OnBannerAdLoadFailed(const std::string& adUnitId, const AdError& error);
    void OnBannerAdLoaded(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialAdOpenEvent(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialAdReadyEvent(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnInterstitialFailedToDisplayEvent(const std::string& adUnitId, const AdError& error, const AdInfo& info);
    void OnInterstitialAdCloseEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdOpenEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error, const AdInfo& info);
    void OnRewardedAdCloseEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdRewardedEvent(const std::string& adUnitId, const AdReward& reward, const AdInfo& info);

    std::unique_ptr<MaxConfigureData> _configureData;
    bool _useBanner = false;
    BannerPosition _position = BannerPosition::Bottom;
    std::optional<std::string> _bannerAdId;
    std::optional<std::string> _interstitialAdId;
    std::optional<std::string> _rewardedAdId;
    LoadRetry _bannerRetry;
    LoadRetry _interstitialRetry;
};

}  // namespace Orbis::Ads
