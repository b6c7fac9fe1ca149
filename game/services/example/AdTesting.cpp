/*
 * Connects four buttons to ad calls and reports progress in a status line. Awake subscribes the
 * buttons; a press writes the text and then calls AdsManager. For the two full-screen kinds,
 * callbacks replace that text with the outcome. OnDestroy removes the subscriptions by the same
 * owner pointer that Awake passed.
 */
#include "game/services/example/AdTesting.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/AdsServices.h"

namespace Orbis::Example {

using Ads::AdsManager;

void AdTesting::Describe(eng::TypeBuilder<AdTesting>& t) {
    // No field is marked required, which fits the null checks made before each button or text is
    // used.
    t.Field("text", &AdTesting::text)
        .Field("showBannerButton", &AdTesting::showBannerButton)
        .Field("hideBannerButton", &AdTesting::hideBannerButton)
        .Field("showInterButton", &AdTesting::showInterButton)
        .Field("showRewardButton", &AdTesting::showRewardButton);
}

void AdTesting::Awake() {
    const eng::Ref<AdTesting> self(this);
    // One lambda serves all four buttons, with the member pointer choosing the operation. An unset
    // button is skipped.
    auto bind = [&](const eng::Ref<eng::Button>& button, void (AdTesting::*op)()) {
        if (button)
            button->onClick.Add(
                [self, op] {
                    if (AdTesting* t = self.Get()) (t->*op)();
                },
                this);
    };
    bind(showBannerButton, &AdTesting::ShowBanner);
    bind(hideBannerButton, &AdTesting::HideBanner);
    bind(showInterButton, &AdTesting::ShowInter);
    bind(showRewardButton, &AdTesting::ShowReward);
}

void AdTesting::OnDestroy() {
    // The list holds pointers to the handles: *b tests the handle, and (*b)-> reaches the button
    // behind it.
    for (const auto* b : {&showBannerButton, &hideBannerButton, &showInterButton, &showRewardButton})
        if (*b) (*b)->onClick.RemoveOwner(this);
}

void AdTesting::SetText(const char* line) {
    if (text) text->text = line;
}

void AdTesting::ShowBanner() {
    SetText("Show Banner");
    AdsManager::Instance()->ShowBanner();
}

void AdTesting::HideBanner() {
    SetText("Hide Banner");
    AdsManager::Instance()->HideBanner();
}

void AdTesting::ShowInter() {
    // Written before the request, so an answer that comes at once replaces this text instead of
    // being overwritten by it.
    SetText("Begin Inter");
    // The ad outlives this screen's scene: the callbacks hold a weak handle to it.
    const eng::Ref<AdTesting> self(this);
    AdsManager::Instance()->ShowInterstitialAd(
        [self] {
            if (self) self->SetText("Success Inter");
        },
        [self] {
            if (self) self->SetText("Failed Inter");
        },
        1, LevelDifficulty::Normal, Ads::AdsServices::AdWhereHome);
}

void AdTesting::ShowReward() {
    // Comes ahead of the request for the same reason as in ShowInter.
    SetText("Begin Reward");
    const eng::Ref<AdTesting> self(this);
    AdsManager::Instance()->ShowRewardedAd(
        [self] {
            if (self) self->SetText("Success Reward");
        },
        [self] {
            if (self) self->SetText("Failed Reward");
        },
        10, LevelDifficulty::Hard, Ads::AdsServices::AdWhereHome);
}

}  // namespace Orbis::Example

// Registered under the plain name, without the namespaces.
ENG_REGISTER_COMPONENT_NAMED(Orbis::Example::AdTesting, "AdTesting")
