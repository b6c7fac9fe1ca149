#pragma once
// A small screen for trying the ads by hand or from --press: four buttons and a status line.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace Orbis::Example {

class AdTesting : public eng::Behaviour {
public:
    eng::Ref<eng::Text> text;
    // The buttons the four operations answer; scene files carry no click bindings, so the
    // screen subscribes itself.
    eng::Ref<eng::Button> showBannerButton;
    eng::Ref<eng::Button> hideBannerButton;
    eng::Ref<eng::Button> showInterButton;
    eng::Ref<eng::Button> showRewardButton;

    static void Describe(eng::TypeBuilder<AdTesting>& t);

    void ShowBanner();
    void HideBanner();
    void ShowInter();
    void ShowReward();

    void Awake() override;
    void OnDestroy() override;

private:
    void SetText(const char* line);
};

}  // namespace Orbis::Example
