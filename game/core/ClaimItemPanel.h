#pragma once
// Offers a found item: take three for a rewarded ad, or one followed by an interstitial. The
// game is paused while the panel is open; "no thanks" shows after half a second of real time
// so the player sees the ad offer first.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Json.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

class ClaimItemPanel : public eng::Behaviour {
public:
    static constexpr float kNoThankDelay = 0.5f;  // real seconds

    eng::Ref<eng::Image> itemIcon;
    eng::Ref<eng::GameObject> noThankButton;  // its Button claims one
    eng::Ref<eng::Button> watchAdsButton;     // claims three for an ad
    int _itemId = 0;
    std::vector<std::string> sprites;  // item pictures by item id

    static void Describe(eng::TypeBuilder<ClaimItemPanel>& t);

    void UpdateUI(int itemId);
    void WatchAdsx3();
    void WatchAdsNoThank();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Claim(int quantity);
    eng::Routine ShowNoThankLater();
    eng::Button* NoThankButton() const;
};
