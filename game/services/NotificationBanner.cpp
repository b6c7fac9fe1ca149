/*
 * Builds and drives the single notification card. Install subscribes to the notification service
 * at start-up, and each presented notification goes through Ensure to Show, which fills the lines,
 * restarts the countdown and activates the card. LateUpdate then counts down and hides it. The
 * card is built once and reused, so a newer notification replaces the one on screen and does not
 * queue behind it.
 */
#include "game/services/NotificationBanner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Startup.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/OrbisServices.h"

namespace Orbis {
namespace {

const eng::Color kCard{0.07f, 0.06f, 0.08f, 0.94f};
const eng::Color kEdge{0.55f, 0.07f, 0.09f, 1.f};
const eng::Color kTitle{0.93f, 0.9f, 0.84f, 1.f};
const eng::Color kBody{0.72f, 0.7f, 0.66f, 1.f};

// Makes one text line that fills the parent's width, less the margins, between two fractions of
// its height: the title takes 0.52 to 0.95 and the body 0.05 to 0.5, so they do not overlap.
eng::Text* Line(const std::string& name, eng::Transform& parent, float yMin, float yMax, float size, eng::Color color) {
    eng::RectTransform* rt = eng::RectTransform::Create(name, &parent);
    rt->anchorMin = {0, yMin};
    rt->anchorMax = {1, yMax};
    rt->sizeDelta = {-36, 0};  // margins left and right
    auto* t = rt->gameObject().AddComponent<eng::Text>();
    t->fontSize = size;
    t->color = color;
    t->alignment = eng::TextAnchor::MiddleLeft;
    t->raycastTarget = false;
    t->richText = false;  // the text is the notification's, shown as sent
    return t;
}

}  // namespace

void NotificationBanner::Install() {
    eng::LocalNotifications& service = eng::LocalNotifications::Open(OrbisServices::DataFolder());
    // The handler captures nothing and looks the banner up each time, so it holds no pointer that
    // could outlive the object.
    service.Presented().Add([](const eng::NotificationData& d) { Ensure().Show(d); });
}

NotificationBanner& NotificationBanner::Ensure() {
    if (auto* existing = eng::Engine::Get().FindObjectOfType<NotificationBanner>(true)) return *existing;
    eng::Canvas* canvas = eng::Canvas::Create("[NotificationBanner]", kSortOrder);
    eng::Engine::Get().DontDestroyOnLoad(&canvas->gameObject());
    return *canvas->gameObject().AddComponent<NotificationBanner>();
}

void NotificationBanner::Awake() {
    // Show makes the same check, so the card exists whichever of the two runs first and is not
    // built twice.
    if (!card_) Build();
}

void NotificationBanner::Build() {
    eng::RectTransform* card = eng::RectTransform::Create("NotificationCard", &transform());
    card->Place({1, 1}, {-24, -24}, {560, 124});
    auto* edge = card->gameObject().AddComponent<eng::Image>();
    edge->color = kEdge;
    edge->raycastTarget = false;  // a glance, not a control: clicks go to the game below
    eng::RectTransform* inner = eng::RectTransform::Create("NotificationInner", &card->transform());
    inner->StretchToParent();
    // The inner card is slightly smaller than its parent, which leaves the edge colour showing
    // around it as a thin frame.
    inner->sizeDelta = {-6, -6};
    auto* back = inner->gameObject().AddComponent<eng::Image>();
    back->color = kCard;
    back->raycastTarget = false;
    title_ = Line("NotificationTitle", inner->transform(), 0.52f, 0.95f, 30, kTitle);
    body_ = Line("NotificationText", inner->transform(), 0.05f, 0.5f, 24, kBody);
    card->gameObject().SetActive(false);
    // Set last, once both lines exist, so a non-null card_ means title_ and body_ have been made
    // too.
    card_ = &card->gameObject();
}

void NotificationBanner::Show(const eng::NotificationData& data) {
    if (!card_) Build();
    title_->text = data.notification.title;
    body_->text = data.notification.text;
    // The time is reset, not added: a notification arriving with 2 seconds left keeps the card up
    // for 6 more, not 8.
    left_ = kShowSeconds;
    card_->SetActive(true);
}

void NotificationBanner::LateUpdate() {
    if (!card_ || !card_->activeSelf()) return;
    // Unscaled time keeps the countdown going while the game is paused or slowed.
    left_ -= eng::Time::unscaledDeltaTime();
    if (left_ <= 0) card_->SetActive(false);
}

}  // namespace Orbis

ENG_REGISTER_COMPONENT_NAMED(Orbis::NotificationBanner, "NotificationBanner")
ENG_STARTUP_HOOK("Orbis.NotificationBanner", &Orbis::NotificationBanner::Install)
