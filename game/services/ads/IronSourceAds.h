#pragma once
// The adapter of the second ad mediation network, kept inert: it reads its banner settings,
// reports both kinds as always ready and shows nothing. Its handlers relay to AdsServices but
// nothing subscribes them.
#include <memory>

#include "game/services/BannerPosition.h"
#include "game/services/IronSourceConfigureData.h"
#include "game/services/ads/IAdvertisement.h"

namespace Orbis::Ads {

class IronSourceAds : public IAdvertisement {
public:
    IConfigureData* ConfigureData() override;
    bool UseBanner() const override { return _useBanner; }
    void Init() override;
    void InitBanner() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void InitInterstitial() override {}
    bool IsInterstitialReady() override { return true; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
    void InitRewardedVideo() override {}
    bool IsRewardedVideoReady() override { return true; }
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override {}
    void OnPause(bool) override {}
    void OnDestroy() override {}

    void OnInterstitialOpenEvent();
    void OnInterstitialClosedEvent();
    void OnInterstitialAdReadyEvent();
    void OnRewardedAdOpenEvent();
    void OnRewardedAdCloseEvent();
    void OnRewardedAdReadyEvent();
    void OnRewardedAdAvailabilityChangedEvent(bool available);

    BannerPosition bannerPosition() const { return _position; }

private:
    std::unique_ptr<IronSourceConfigureData> _configureData;
    bool _useBanner = false;
    BannerPosition _position = BannerPosition::Bottom;
};

}  // namespace Orbis::Ads
