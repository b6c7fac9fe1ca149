#pragma once
// The one entry point for banner, interstitial and rewarded ads. It drives the adapter,
// reports every step to analytics and ends each shown request with one of the caller's two
// callbacks, on a later frame than the ad's close:
//
//   AdsManager::Instance()->ShowRewardedAd([] { Revive(); }, [] { GoHome(); },
//                                          level, Orbis::LevelDifficulty::Normal, "Quest_Revive");
//
// No rewarded video ready: the request falls back to an interstitial, whose close counts as
// earned. No interstitial ready either: a new one is requested and no callback ever comes.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/data/Json.h"
#include "game/services/LevelDifficulty.h"
#include "game/services/PersistentSingleton.h"
#include "game/services/ads/IAdvertisement.h"

namespace Orbis::Ads {

class AdsManager : public PersistentSingleton<AdsManager> {
public:
    using Callback = std::function<void()>;

    static constexpr const char* BannerAdType = "banner";
    static constexpr const char* RewardedAdType = "rewarded_video";
    static constexpr const char* InterstitialAdType = "interstitial";

    // The developer test switch: interstitials are skipped while it is on. Off until the
    // game's boot sets it from its own build switch; tests turn it on and off.
    static bool testMode;
    // Makes the adapter when a manager is created; the network adapter unless replaced (tests).
    static std::function<std::unique_ptr<IAdvertisement>()> adapterFactory;

    void ShowInterstitialAd(Callback onReward, Callback onFail, int level, LevelDifficulty difficulty,
                            const std::string& where);
    void ShowRewardedAd(Callback onReward, Callback onFail, int level, LevelDifficulty difficulty,
                        const std::string& where);
    void ShowInterstitialAdCustom(Callback onReward, Callback onFail, int level, LevelDifficulty difficulty,
                                  const std::string& where);
    bool IsInterstitialAdReady();
    bool IsRewardedAdReady();
    void ShowBanner();
    void HideBanner();
    void ShowBannerCustom();

    // The application went to the background (true) or came back (false).
    void OnApplicationPause(bool pauseStatus) override;

    IAdvertisement* advertisement() const { return _ads.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnInterstitialAdOpen();
    void OnInterstitialAdClose();
    void OnInterstitialAdReady();
    void OnRewardedAdOpen();
    void OnRewardedAdClose();
    void OnRewardedAdReady();
    void OnRewardedAdLoadFailed();
    void OnRewardedAdRewarded();
    eng::Routine CheckReward();

    std::unique_ptr<IAdvertisement> _ads;
    Callback OnReward;
    Callback OnFail;
    bool _isFinishWatchAds = false;
};

}  // namespace Orbis::Ads
