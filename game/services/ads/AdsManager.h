#pragma once
// The one entry point for banner, interstitial and rewarded ads. It drives the adapter,
// reports every step to analytics and ends each shown request with one of the caller's two
// callbacks, on a later frame than the ad's close, and only once:
//
//   AdsManager::Instance()->ShowRewardedAd([] { Revive(); }, [] { GoHome(); },
//                                          level, Orbis::LevelDifficulty::Normal, "Quest_Revive");
//
// No rewarded video ready: the request falls back to an interstitial, whose close counts as
// earned. No interstitial ready either: a new one is requested and no callback ever comes.
// A rewarded video closed before its reward notification waits kRewardWait real seconds for
// it. While a full-screen ad is on screen the game is paused, as a phone pauses an app behind
// one, and the mouse is free for the ad's close button.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/data/Json.h"
#include "game/services/LevelDifficulty.h"
#include "game/services/PersistentSingleton.h"
#include "game/services/ads/IAdvertisement.h"
#include "game/services/ads/LoadRetry.h"

namespace Orbis::Ads {

class AdsManager : public PersistentSingleton<AdsManager> {
public:
    using Callback = std::function<void()>;

    static constexpr const char* BannerAdType = "banner";
    static constexpr const char* RewardedAdType = "rewarded_video";
    static constexpr const char* InterstitialAdType = "interstitial";
    // Real seconds a closed rewarded video waits for a reward notification that comes late.
    static constexpr float kRewardWait = 1.5f;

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
    void StartCheck();
    eng::Routine CheckReward();
    // A full-screen ad came on screen (true) or went (false).
    void HoldForAd(bool hold);

    std::unique_ptr<IAdvertisement> _ads;
    Callback OnReward;
    Callback OnFail;
    bool _isFinishWatchAds = false;
    eng::RoutineId _check = 0;  // the close being answered: a repeated one is not answered again
    bool _holding = false;
    LoadRetry _rewardedRetry;
};

}  // namespace Orbis::Ads
