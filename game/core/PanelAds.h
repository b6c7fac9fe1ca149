#pragma once
// The in-game panels' ad requests: always at the current level (quest + chapter * 100, 0
// outside a chapter) and normal difficulty. Without an ads manager nothing is shown and no
// callback comes, as when no ad is ready.
#include <functional>
#include <string>

namespace PanelAds {

void ShowRewarded(std::function<void()> onReward, std::function<void()> onFail, const std::string& where);
void ShowInterstitial(const std::string& where);

}  // namespace PanelAds
