#pragma once
// What the stand-in ad network puts on screen: the banner strip and, for interstitials and
// rewarded videos, a full-screen house-ad card with its countdown and close button
// ("AdClose", which --press can reach). It mirrors the network's state every frame and sits
// on a canvas above every game screen, so a card in front covers the game's buttons.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class RectTransform;
class Text;
}  // namespace eng

namespace Orbis::Ads {

class AdScreens : public eng::Behaviour {
public:
    static constexpr int kSortOrder = 30000;

    // The screens of this run, made on first use on an object that survives scene loads.
    static AdScreens& Ensure();

    void Awake() override;
    void LateUpdate() override;

    // For tests and the walkthrough: the parts, by what they show.
    eng::GameObject* bannerObject() const { return banner_.Get(); }
    eng::GameObject* cardObject() const { return card_.Get(); }
    eng::GameObject* closeObject() const { return close_.Get(); }
    eng::Text* countdown() const { return countdown_.Get(); }

private:
    void Build();
    eng::Ref<eng::GameObject> banner_;
    eng::Ref<eng::GameObject> card_;
    eng::Ref<eng::GameObject> close_;
    eng::Ref<eng::Text> countdown_;
};

}  // namespace Orbis::Ads
