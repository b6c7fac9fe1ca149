/*
 * Forwards the in-game panels' ad requests to the ads manager, filling in the level and difficulty
 * so that a panel gives only its callbacks and the place name.
 */
#include "game/core/PanelAds.h"

#include "game/core/GameManager.h"
#include "game/services/LevelDifficulty.h"
#include "game/services/ads/AdsManager.h"

namespace PanelAds {
namespace {
int Level() { return GameManager::Instance ? GameManager::Instance->GetCurrentLevel() : 0; }
}  // namespace

void ShowRewarded(std::function<void()> onReward, std::function<void()> onFail, const std::string& where) {
    if (auto* ads = Orbis::Ads::AdsManager::Instance())
        ads->ShowRewardedAd(std::move(onReward), std::move(onFail), Level(), Orbis::LevelDifficulty::Normal, where);
}

void ShowInterstitial(const std::string& where) {
    // With both callbacks null, the panel hears nothing back about the ad.
    if (auto* ads = Orbis::Ads::AdsManager::Instance())
        ads->ShowInterstitialAd(nullptr, nullptr, Level(), Orbis::LevelDifficulty::Normal, where);
}

}  // namespace PanelAds
