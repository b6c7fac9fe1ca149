/*
 * Draws the ad network's state on one canvas that outlives scene changes. Build makes the banner
 * strip and the full-screen card, both inactive; LateUpdate then reads AdNetwork and switches,
 * places and labels them to match. Data flows one way except for the close button, which asks the
 * network to close the ad and leaves the card to vanish at a later LateUpdate, once the network no
 * longer reports it as displayed.
 */
#include "game/services/ads/AdScreens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/ads/AdNetwork.h"

namespace Orbis::Ads {
namespace {

const eng::Color kCardBackground{0.05f, 0.03f, 0.06f, 1.f};
const eng::Color kStrip{0.32f, 0.04f, 0.06f, 1.f};
const eng::Color kBlood{0.72f, 0.08f, 0.1f, 1.f};
const eng::Color kPale{0.93f, 0.9f, 0.84f, 1.f};

// The text fills its parent, so each caller shapes a parent rect to place it.
eng::Text* Label(const std::string& name, eng::Transform& parent, const std::string& text, float size,
                 eng::Color color) {
    eng::RectTransform* rt = eng::RectTransform::Create(name, &parent);
    rt->StretchToParent();
    auto* t = rt->gameObject().AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = eng::TextAnchor::MiddleCenter;
    // The X label covers the whole close button; ignoring rays lets the pointer reach the button's
    // image beneath.
    t->raycastTarget = false;
    return t;
}

}  // namespace

AdScreens& AdScreens::Ensure() {
    if (auto* existing = eng::Engine::Get().FindObjectOfType<AdScreens>(true)) return *existing;
    eng::Canvas* canvas = eng::Canvas::Create("[AdScreens]", kSortOrder);
    eng::Engine::Get().DontDestroyOnLoad(&canvas->gameObject());
    return *canvas->gameObject().AddComponent<AdScreens>();
}

void AdScreens::Awake() { Build(); }

void AdScreens::Build() {
    eng::Transform& root = transform();

    // The banner: a strip at the top or the bottom centre, sized by the network's width.
    eng::RectTransform* banner = eng::RectTransform::Create("AdBanner", &root);
    auto* strip = banner->gameObject().AddComponent<eng::Image>();
    strip->color = kStrip;
    strip->raycastTarget = false;  // a house banner has nothing to open
    Label("AdBannerText", banner->transform(), "TANSY HORROR - next chapter", 20, kPale)->wrap = false;
    banner->gameObject().SetActive(false);
    banner_ = &banner->gameObject();

    // The full-screen card: takes every pointer, so the game below cannot be used.
    eng::RectTransform* card = eng::RectTransform::Create("AdCard", &root);
    card->StretchToParent();
    auto* back = card->gameObject().AddComponent<eng::Image>();
    back->color = kCardBackground;
    eng::RectTransform* title = eng::RectTransform::Create("AdTitle", &card->transform());
    // Anchors are fractions of the card, and a zero sizeDelta adds nothing to them. The title
    // takes 0.55 to 0.8 of the height, the pitch 0.38 to 0.55 and the countdown 0.15 to 0.3, so
    // the bands do not overlap.
    title->anchorMin = {0, 0.55f};
    title->anchorMax = {1, 0.8f};
    title->sizeDelta = {0, 0};
    Label("AdTitleText", title->transform(), "TANSY HORROR", 120, kBlood);
    eng::RectTransform* pitch = eng::RectTransform::Create("AdPitch", &card->transform());
    pitch->anchorMin = {0, 0.38f};
    pitch->anchorMax = {1, 0.55f};
    pitch->sizeDelta = {0, 0};
    Label("AdPitchText", pitch->transform(), "Four chapters. Two hands. Something is right behind you.", 44, kPale);
    eng::RectTransform* count = eng::RectTransform::Create("AdCountdown", &card->transform());
    count->anchorMin = {0, 0.15f};
    count->anchorMax = {1, 0.3f};
    count->sizeDelta = {0, 0};
    countdown_ = Label("AdCountdownText", count->transform(), "", 40, kPale);

    eng::RectTransform* close = eng::RectTransform::Create("AdClose", &card->transform());
    close->Place({1, 1}, {-40, -40}, {110, 110});
    auto* closeImage = close->gameObject().AddComponent<eng::Image>();
    closeImage->color = kBlood;
    Label("AdCloseText", close->transform(), "X", 64, kPale);
    auto* button = close->gameObject().AddComponent<eng::Button>();
    button->targetGraphic = closeImage;
    // The network is looked up at the click rather than captured, so a click after it has gone
    // does nothing.
    button->onClick.Add([] {
        if (AdNetwork* n = AdNetwork::TryGet()) n->CloseAd();
    });
    close->gameObject().SetActive(false);
    close_ = &close->gameObject();
    card->gameObject().SetActive(false);
    card_ = &card->gameObject();
}

void AdScreens::LateUpdate() {
    const AdNetwork* n = AdNetwork::TryGet();
    if (!n || !banner_ || !card_) return;
    const auto& showing = n->showing();
    // A request that is present but not yet displayed shows no card and does not hide the banner.
    const bool fullScreen = showing && showing->displayed;

    const AdNetwork::BannerView& b = n->banner();
    const bool bannerOn = b.created && b.loaded && b.visible && !fullScreen;
    if (bannerOn) {
        auto* rt = banner_->GetComponent<eng::RectTransform>();
        const float y = b.slot == BannerSlot::TopCenter ? 1.f : 0.f;
        // A width of 728 gives a strip 90 high, and 320 gives one 50 high.
        rt->Place({0.5f, y}, {0, 0}, {b.width, b.width >= 728 ? 90.f : 50.f});
    }
    if (banner_->activeSelf() != bannerOn) banner_->SetActive(bannerOn);

    if (card_->activeSelf() != fullScreen) card_->SetActive(fullScreen);
    if (!fullScreen) return;
    // Stays empty for an interstitial that can be closed, which wipes the last countdown text.
    std::string line;
    if (showing->kind == AdKind::Rewarded) {
        const float left = n->RewardRemaining();
        line = showing->rewarded ? "Reward earned - close the ad"
                                 : "Reward in " + std::to_string(static_cast<int>(std::ceil(left)));
    } else if (!n->CanClose()) {
        // Rounded up below, so the count does not show 0 while time is left: with a delay of 2 and
        // 0.5 elapsed, 1.5 is left and the text reads "Close in 2". The floor at 0 keeps the
        // number from going negative if the ad still cannot be closed after the delay.
        const float left = std::max(0.f, n->settings.closeDelay - showing->elapsed);
        line = "Close in " + std::to_string(static_cast<int>(std::ceil(left)));
    }
    countdown_->text = line;
    const bool closable = n->CanClose();
    if (close_->activeSelf() != closable) close_->SetActive(closable);
}

}  // namespace Orbis::Ads

ENG_REGISTER_COMPONENT_NAMED(Orbis::Ads::AdScreens, "AdScreens")
