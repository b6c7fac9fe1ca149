#pragma once
// A test adapter: always ready, logs each call and never reports back, so no show through it
// ends in a callback.
#include "game/services/ads/IAdvertisement.h"

namespace Orbis::Ads {

class DummyAds : public IAdvertisement {
public:
    IConfigureData* ConfigureData() override { return nullptr; }
    bool UseBanner() const override { return _useBanner; }
    void Init() override;
    void InitBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    void InitInterstitial() override;
    bool IsInterstitialReady() override { return true; }
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void InitRewardedVideo() override;
    bool IsRewardedVideoReady() override { return true; }
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;
    void OnPause(bool pause) override;
    void OnDestroy() override;

private:
    bool _useBanner = true;
};

}  // namespace Orbis::Ads
