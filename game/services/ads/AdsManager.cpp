/*
 * Turns ad requests from the game into calls on one adapter and answers them later through
 * callbacks. Start initialises the adapter and binds the AdsServices slots; the show methods store
 * the caller's callbacks, and a close notification starts the CheckReward routine, which picks one
 * of them. The _isFinishWatchAds flag carries the outcome from the notifications to that routine.
 * HoldForAd pauses the game and frees the cursor between an ad's open and its close.
 */
#include "game/services/ads/AdsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "game/services/LogAnalytic.h"
#include "game/services/ads/AdsServices.h"
#include "game/services/ads/ApplovinMaxAds.h"

namespace Orbis::Ads {

bool AdsManager::testMode = false;

std::function<std::unique_ptr<IAdvertisement>()> AdsManager::adapterFactory;

void AdsManager::Awake() {
    _ads = adapterFactory ? adapterFactory() : std::make_unique<ApplovinMaxAds>();
    PersistentSingleton<AdsManager>::Awake();
}

void AdsManager::Start() {
    // A duplicate destroys itself on creation; it must not start a second adapter or take the
    // notification slots from the registered manager.
    if (gameObject().IsDestroying() || !_ads) return;
    _ads->Init();
    if (_ads->UseBanner()) _ads->InitBanner();
    _ads->InitInterstitial();
    _ads->InitRewardedVideo();
    // The slots hold a weak handle: a notification after this manager is gone does nothing.
    const eng::Ref<AdsManager> self(this);
    auto bind = [self](void (AdsManager::*handler)()) {
        return [self, handler] {
            if (AdsManager* m = self.Get()) (m->*handler)();
        };
    };
    AdsServices::OnInterstitialAdOpenEvent = bind(&AdsManager::OnInterstitialAdOpen);
    AdsServices::OnInterstitialAdCloseEvent = bind(&AdsManager::OnInterstitialAdClose);
    AdsServices::OnInterstitialAdReadyEvent = bind(&AdsManager::OnInterstitialAdReady);
    AdsServices::OnRewardedAdOpenEvent = bind(&AdsManager::OnRewardedAdOpen);
    AdsServices::OnRewardedAdCloseEvent = bind(&AdsManager::OnRewardedAdClose);
    AdsServices::OnRewardedAdReadyEvent = bind(&AdsManager::OnRewardedAdReady);
    AdsServices::OnRewardedAdLoadFailedEvent = bind(&AdsManager::OnRewardedAdLoadFailed);
    AdsServices::OnRewardedAdRewardedEvent = bind(&AdsManager::OnRewardedAdRewarded);
}

void AdsManager::OnDestroy() {
    // Releases the pause and the cursor if the manager goes while an ad is still up.
    HoldForAd(false);
    // A pending retry captures this manager, so it is cancelled before the adapter it would call
    // is freed.
    _rewardedRetry.Cancel();
    if (_ads) _ads->OnDestroy();
    _ads.reset();
}

void AdsManager::ShowInterstitialAd(Callback onReward, Callback onFail, int level, LevelDifficulty difficulty,
                                    const std::string& where) {
    // Returns before anything is stored or logged, so neither callback runs in test mode.
    if (testMode) return;
    LogAnalytic::LogInterstitialAdCallEvent();
    _isFinishWatchAds = false;
    if (!IsInterstitialAdReady()) {
        _ads->LoadInterstitial();
        return;
    }
    // Stored before the ad is shown, because its close leads to CheckReward, which reads them.
    OnReward = std::move(onReward);
    OnFail = std::move(onFail);
    _ads->ShowInterstitial();
    LogAnalytic::LogAdShowMinorCustomEvent(InterstitialAdType, where);
    LogAnalytic::LogAdShowCustomEvent(InterstitialAdType, level, difficulty, where);
}

void AdsManager::ShowRewardedAd(Callback onReward, Callback onFail, int level, LevelDifficulty difficulty,
                                const std::string& where) {
    LogAnalytic::LogRewardedAdCallEvent();
    if (!IsRewardedAdReady()) {
        // The fallback logs its own interstitial call too, so one request can count as both kinds.
        // It also meets the testMode check, which a ready rewarded video does not.
        ShowInterstitialAd(std::move(onReward), std::move(onFail), level, difficulty, where);
        return;
    }
    _isFinishWatchAds = false;
    OnReward = std::move(onReward);
    OnFail = std::move(onFail);
    _ads->ShowRewardedVideo();
    LogAnalytic::LogAdShowMinorCustomEvent(RewardedAdType, where);
    LogAnalytic::LogAdShowCustomEvent(RewardedAdType, level, difficulty, where);
}

void AdsManager::ShowInterstitialAdCustom(Callback onReward, Callback onFail, int level, LevelDifficulty difficulty,
                                          const std::string& where) {
    ShowInterstitialAd(std::move(onReward), std::move(onFail), level, difficulty, where);
}

bool AdsManager::IsInterstitialAdReady() { return _ads->IsInterstitialReady(); }
bool AdsManager::IsRewardedAdReady() { return _ads->IsRewardedVideoReady(); }

void AdsManager::ShowBanner() {
    if (_ads->UseBanner()) _ads->ShowBanner();
}

void AdsManager::HideBanner() {
    if (_ads->UseBanner()) _ads->HideBanner();
}

void AdsManager::ShowBannerCustom() { ShowBanner(); }

void AdsManager::OnApplicationPause(bool pauseStatus) {
    if (_ads) _ads->OnPause(pauseStatus);
}

void AdsManager::HoldForAd(bool hold) {
    // Acts only on a change, so a repeated close, or OnDestroy with no ad up, does not release a
    // hold twice.
    if (hold == _holding) return;
    _holding = hold;
    // During shutdown the engine may be gone, so its pause is left alone, while the cursor hold is
    // still updated.
    if (eng::Engine* e = eng::Engine::TryGet(); e && !e->shuttingDown()) e->HoldApplicationPause(this, hold);
    eng::Input::HoldCursorFree(this, hold);
}

void AdsManager::StartCheck() {
    if (_check && IsRoutineRunning(_check)) return;
    _check = StartRoutine(CheckReward());
}

void AdsManager::OnInterstitialAdOpen() {
    HoldForAd(true);
    LogAnalytic::LogInterstitialAdDisplayedEvent();
    LogAnalytic::LogAdOpenCustomEvent(InterstitialAdType);
}

void AdsManager::OnInterstitialAdClose() {
    HoldForAd(false);
    // Closing is enough for an interstitial; a rewarded video sets this flag only in
    // OnRewardedAdRewarded.
    _isFinishWatchAds = true;
    LogAnalytic::LogAdCompleteCustomEvent(InterstitialAdType);
    StartCheck();
}

void AdsManager::OnInterstitialAdReady() { LogAnalytic::LogInterstitialAdApiCalledEvent(); }

void AdsManager::OnRewardedAdOpen() {
    HoldForAd(true);
    LogAnalytic::LogRewardedAdDisplayedEvent();
    LogAnalytic::LogAdOpenCustomEvent(RewardedAdType);
}

void AdsManager::OnRewardedAdClose() {
    HoldForAd(false);
    StartCheck();
}

void AdsManager::OnRewardedAdReady() {
    _rewardedRetry.Succeeded();
    LogAnalytic::LogRewardedAdApiCalledEvent();
}

void AdsManager::OnRewardedAdLoadFailed() {
    // Retrying a rewarded load is the manager's job; ApplovinMaxAds handles its own banner and
    // interstitial retries.
    _rewardedRetry.Failed([this] {
        if (_ads) _ads->LoadRewardedVideo();
    });
}

void AdsManager::OnRewardedAdRewarded() {
    _isFinishWatchAds = true;
    LogAnalytic::LogRewardedAdCompleteEvent();
    LogAnalytic::LogAdCompleteCustomEvent(RewardedAdType);
}

eng::Routine AdsManager::CheckReward() {
    // At least one frame later, and for a rewarded video up to kRewardWait of real time, so a
    // reward notification that follows the close is counted first.
    co_await eng::NextFrame{};
    // Closed at 10.0 and resumed at 10.02, the wait runs until 11.52. A reward at 10.4 ends it by
    // the next frame with OnReward; without one, OnFail runs. Unscaled time keeps a slowed or
    // stopped game clock from stretching the wait.
    const double until = eng::Time::unscaledTime() + kRewardWait;
    while (!_isFinishWatchAds && eng::Time::unscaledTime() < until) co_await eng::NextFrame{};
    // Cleared before the callback runs, so a close that arrives from then on can start a fresh
    // check.
    _check = 0;
    // Taken out before the call: a repeated close pays nothing, and the callback may start
    // another request, which stores its own.
    Callback callback = std::move(_isFinishWatchAds ? OnReward : OnFail);
    // A moved-from function has no guaranteed value and the other callback was not moved at all,
    // so both are cleared by hand.
    OnReward = nullptr;
    OnFail = nullptr;
    if (callback) callback();
}

}  // namespace Orbis::Ads

ENG_REGISTER_COMPONENT_NAMED(Orbis::Ads::AdsManager, "AdsManager")
