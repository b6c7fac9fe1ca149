#pragma once
// What the ads manager asks of an ad network adapter.
#include "game/services/IConfigureData.h"

namespace Orbis {

class IAdvertisement {
public:
    virtual ~IAdvertisement() = default;
    // The adapter's configuration object, or null for an adapter without one.
    virtual IConfigureData* ConfigureData() = 0;
    virtual bool UseBanner() const = 0;
    virtual void Init() = 0;
    virtual void InitBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void InitInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void InitRewardedVideo() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void OnPause(bool pause) = 0;
    virtual void OnDestroy() = 0;
};

}  // namespace Orbis
