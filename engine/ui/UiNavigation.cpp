#include "engine/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

constexpr int kNavigationPointer = -50;
constexpr float kStickPress = 0.6f;    // past this the stick moves the selection once
constexpr float kStickRelease = 0.3f;  // and must come back inside this before the next move

Vec2 Center(const Button& b) {
    auto* rt = b.GetComponent<RectTransform>();
    return rt ? rt->screenCenter() : Vec2(0, 0);
}

bool Contains(const std::vector<Button*>& list, const Button* b) {
    for (const Button* x : list)
        if (x == b) return true;
    return false;
}

bool Reachable(Button& b) {
    if (!b.isActiveAndEnabled() || !b.interactable) return false;
    GameObject* hit = EventSystem::Get().Raycast(Center(b));
    return hit && hit->transform().IsChildOf(&b.transform());
}

}  // namespace

void UiNavigator::Describe(TypeBuilder<UiNavigator>& t) {
    t.Field("firstSelected", &UiNavigator::firstSelected)
        .Field("cancel", &UiNavigator::cancel)
        .Field("marker", &UiNavigator::marker)
        .Field("markerMargin", &UiNavigator::markerMargin);
}

void UiNavigator::OnEnable() {
    UiNavigation::Get();
    if (marker) marker->gameObject().SetActive(false);
}

void UiNavigator::LateUpdate() {
    if (!marker) return;
    UiNavigation* nav = UiNavigation::TryGet();
    Button* b = nav ? nav->Selected() : nullptr;
    auto* rt = b && b->isActiveAndEnabled() && b->transform().IsChildOf(&transform()) ? b->GetComponent<RectTransform>()
                                                                                      : nullptr;
    marker->gameObject().SetActive(rt != nullptr);
    if (!rt) return;
    const Rect& r = rt->canvasRect();
    marker->anchorMin = marker->anchorMax = marker->pivot = Vec2(0, 0);
    marker->anchoredPosition = r.min() - Vec2(markerMargin, markerMargin);
    marker->sizeDelta = r.size() + Vec2(markerMargin, markerMargin) * 2.f;
}

UiNavigation& UiNavigation::Get() {
    Engine& e = Engine::Get();
    if (auto* n = e.GetSubsystem<UiNavigation>()) return *n;
    return *e.AddSubsystem<UiNavigation>();
}

UiNavigation* UiNavigation::TryGet() { return Engine::Get().GetSubsystem<UiNavigation>(); }

int UiNavigation::Order() const { return UiSystem::kOrder + 2; }

void UiNavigation::Select(Button* b) {
    if (Button* old = selected_.Get(); old && old != b) old->SetSelected(false);
    selected_ = Ref<Button>(b);
    if (b) b->SetSelected(true);
}

std::vector<Button*> UiNavigation::Reachable() {
    std::vector<Button*> out;
    std::vector<UiNavigator*> navigators = Engine::Get().FindObjectsOfType<UiNavigator>();
    std::erase_if(navigators, [](const UiNavigator* n) { return !n->isActiveAndEnabled(); });
    if (navigators.empty()) return out;  // arrows in play move the player, not a selection
    UiSystem::Get().Layout();
    for (Button* b : Engine::Get().FindObjectsOfType<Button>()) {
        bool grouped = false;
        for (const UiNavigator* n : navigators) grouped = grouped || b->transform().IsChildOf(&n->transform());
        if (grouped && eng::Reachable(*b)) out.push_back(b);
    }
    return out;
}

Button* UiNavigation::Nearest(const Button& from, Move move, const std::vector<Button*>& among) {
    // Screen y grows downwards.
    const Vec2 dir = move == Move::Up     ? Vec2(0, -1)
                     : move == Move::Down ? Vec2(0, 1)
                     : move == Move::Left ? Vec2(-1, 0)
                                          : Vec2(1, 0);
    const Vec2 at = Center(from);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : among) {
        if (b == &from) continue;
        const Vec2 d = Center(*b) - at;
        const float along = d.x * dir.x + d.y * dir.y;
        const float side = std::abs(d.x * dir.y - d.y * dir.x);
        // Only what lies that way, within a wide cone; straight ahead beats nearer but off to the side.
        if (along <= 1 || along * 2 < side) continue;
        const float score = along + 2 * side;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

UiNavigation::Move UiNavigation::ReadMove(const InputState& s) {
    auto pressed = [&s](Key k) { return s.keys[static_cast<size_t>(k)] && !s.keysPrev[static_cast<size_t>(k)]; };
    if (pressed(Key::Up)) return Move::Up;
    if (pressed(Key::Down)) return Move::Down;
    if (pressed(Key::Left)) return Move::Left;
    if (pressed(Key::Right)) return Move::Right;
    const float x = s.axes[static_cast<size_t>(GamepadAxis::LeftX)];
    const float y = s.axes[static_cast<size_t>(GamepadAxis::LeftY)];  // down-positive
    const float most = std::max(std::abs(x), std::abs(y));
    if (stickHeld_) {
        stickHeld_ = most > kStickRelease;
        return Move::None;
    }
    if (most < kStickPress) return Move::None;
    stickHeld_ = true;
    if (std::abs(x) >= std::abs(y)) return x > 0 ? Move::Right : Move::Left;
    return y > 0 ? Move::Down : Move::Up;
}

void UiNavigation::Press(Button& b) {
    EventSystem& es = EventSystem::Get();
    const Vec2 at = Center(b);
    es.PointerDown(kNavigationPointer, at);
    es.PointerUp(kNavigationPointer, at);
}

void UiNavigation::Input() {
    const InputState& s = eng::Input::State();
    auto key = [&s](Key k) { return s.keys[static_cast<size_t>(k)] && !s.keysPrev[static_cast<size_t>(k)]; };
    auto pad = [&s](GamepadButton g) { return s.pad[static_cast<size_t>(g)] && !s.padPrev[static_cast<size_t>(g)]; };
    const Move move = ReadMove(s);
    const bool submit = key(Key::Enter) || pad(GamepadButton::South);
    const bool back = key(Key::Escape) || pad(GamepadButton::East);
    if (move == Move::None && !submit && !back) return;

    const std::vector<Button*> reachable = Reachable();
    if (back) {
        for (const UiNavigator* n : Engine::Get().FindObjectsOfType<UiNavigator>())
            if (n->isActiveAndEnabled() && n->cancel && Contains(reachable, n->cancel.Get())) {
                Press(*n->cancel);
                return;
            }
        return;
    }
    if (reachable.empty()) return;
    Button* current = selected_.Get();
    if (!current || !Contains(reachable, current)) {
        // The first navigation input only shows where the selection is.
        Button* first = nullptr;
        for (const UiNavigator* n : Engine::Get().FindObjectsOfType<UiNavigator>())
            if (!first && n->isActiveAndEnabled() && n->firstSelected && Contains(reachable, n->firstSelected.Get()))
                first = n->firstSelected.Get();
        if (!first) {
            // A panel's main controls sit in its middle; its close box in a corner.
            const Vec2 mid(static_cast<float>(Engine::Get().screen().width) * 0.5f,
                           static_cast<float>(Engine::Get().screen().height) * 0.5f);
            float best = std::numeric_limits<float>::max();
            for (Button* b : reachable) {
                const Vec2 d = Center(*b) - mid;
                if (const float dist = d.x * d.x + d.y * d.y; dist < best) {
                    best = dist;
                    first = b;
                }
            }
        }
        Select(first);
        return;
    }
    if (submit) {
        Press(*current);
        return;
    }
    if (Button* next = Nearest(*current, move, reachable)) Select(next);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::UiNavigator)
