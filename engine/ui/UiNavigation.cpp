/*
 * Turns keyboard and gamepad input into one selected control and draws a marker round it. On a
 * navigation press, Input gathers the pressable controls afresh and does one thing: go back, pick
 * a first selection, submit, step a slider or move. The selection lives in the UiNavigation
 * subsystem; each navigator's LateUpdate reads it and shows its own marker only if it is the
 * control's innermost enabled navigator. Reachability is a raycast at the control's centre, so
 * layout must be current before it is asked.
 */
#include "engine/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

constexpr int kNavigationPointer = -50;
constexpr float kStickPress = 0.6f;    // past this the stick moves the selection once
constexpr float kStickRelease = 0.3f;  // and must come back inside this before the next move

// An object with no RectTransform counts as standing at the screen origin.
Vec2 Center(const GameObject& go) {
    auto* rt = go.GetComponent<RectTransform>();
    return rt ? rt->screenCenter() : Vec2(0, 0);
}

bool Contains(const std::vector<GameObject*>& list, const GameObject* go) {
    for (const GameObject* x : list)
        if (x == go) return true;
    return false;
}

// The hit may be a child graphic, such as a label on a button, so ancestry is tested rather than
// equality. No hit, or a hit outside the control, means it is covered.
bool Reachable(Behaviour& control) {
    if (!control.isActiveAndEnabled()) return false;
    if (auto* b = dynamic_cast<Button*>(&control); b && !b->interactable) return false;
    GameObject* hit = EventSystem::Get().Raycast(Center(control.gameObject()));
    return hit && hit->transform().IsChildOf(&control.transform());
}

bool ReachableControl(GameObject& go) {
    Behaviour* control = go.GetComponent<Button>();
    if (!control) control = go.GetComponent<Slider>();
    if (!control) control = go.GetComponent<Toggle>();
    return control && Reachable(*control);
}

// The innermost enabled navigator round a control: its marker is the one that shows it.
const UiNavigator* OwnerOf(const GameObject& control) {
    // The walk starts at the control itself and passes over disabled navigators, so an outer
    // enabled one takes over.
    for (const Transform* t = &control.transform(); t; t = t->parent())
        if (auto* n = t->gameObject().GetComponent<UiNavigator>(); n && n->isActiveAndEnabled()) return n;
    return nullptr;
}

template <typename T>
void AddReachable(const std::vector<UiNavigator*>& navigators, std::vector<GameObject*>& out) {
    for (T* c : Engine::Get().FindObjectsOfType<T>()) {
        bool grouped = false;
        // A flag rather than a push per navigator, so a control inside nested navigators is listed
        // once.
        for (const UiNavigator* n : navigators) grouped = grouped || c->transform().IsChildOf(&n->transform());
        if (grouped && Reachable(*c)) out.push_back(&c->gameObject());
    }
}

}  // namespace

void UiNavigator::Describe(TypeBuilder<UiNavigator>& t) {
    t.Field("firstSelected", &UiNavigator::firstSelected)
        .Field("cancel", &UiNavigator::cancel)
        .Field("marker", &UiNavigator::marker)
        .Field("markerMargin", &UiNavigator::markerMargin);
}

void UiNavigator::OnEnable() {
    // Creates the subsystem, since LateUpdate only looks it up.
    UiNavigation::Get();
    if (marker) marker->gameObject().SetActive(false);
}

void UiNavigator::LateUpdate() {
    if (!marker) return;
    UiNavigation* nav = UiNavigation::TryGet();
    GameObject* go = nav ? nav->Selected() : nullptr;
    // A selection covered by a panel opened over it is not shown through the panel.
    auto* rt = go && go->activeInHierarchy() && OwnerOf(*go) == this && ReachableControl(*go)
                   ? go->GetComponent<RectTransform>()
                   : nullptr;
    // The selection itself is not cleared here, so the marker comes back once a covering panel
    // closes.
    marker->gameObject().SetActive(rt != nullptr);
    if (!rt) return;
    // Placed in the marker's parent from canvas rectangles, so the marker may sit behind the
    // controls in a panel as well as over everything on the canvas.
    Rect within{};
    // Canvas units per unit of the parent's own layout. They stay 1 without a parent rectangle or
    // with an empty one, which also avoids dividing by zero.
    float sx = 1, sy = 1;
    Transform* up = marker->transform().parent();
    if (auto* parent = up ? up->gameObject().GetComponent<RectTransform>() : nullptr) {
        within = parent->canvasRect();
        const Rect& layout = parent->layoutRect();
        if (layout.width > 0 && layout.height > 0) {
            sx = within.width / layout.width;
            sy = within.height / layout.height;
        }
    }
    const Rect& r = rt->canvasRect();
    marker->anchorMin = marker->anchorMax = marker->pivot = Vec2(0, 0);
    // With r.x 300, within.x 100, sx 2 and a margin of 8, x is 200 / 2 - 8 = 92; a control 120
    // wide gives a marker 60 + 16 = 76 wide. The margin is added after the division, so it is in
    // the parent's units.
    marker->anchoredPosition = Vec2((r.x - within.x) / sx - markerMargin, (r.y - within.y) / sy - markerMargin);
    marker->sizeDelta = Vec2(r.width / sx + markerMargin * 2, r.height / sy + markerMargin * 2);
}

UiNavigation& UiNavigation::Get() {
    Engine& e = Engine::Get();
    if (auto* n = e.GetSubsystem<UiNavigation>()) return *n;
    return *e.AddSubsystem<UiNavigation>();
}

UiNavigation* UiNavigation::TryGet() { return Engine::Get().GetSubsystem<UiNavigation>(); }

// Works out at -98, just after UiSystem, as lower orders run first.
int UiNavigation::Order() const { return UiSystem::kOrder + 2; }

// Null clears the selection. Reachability is not checked here; Input passes only controls from its
// reachable list.
void UiNavigation::Select(GameObject* control) {
    if (GameObject* old = selected_.Get(); old && old != control)
        if (auto* b = old->GetComponent<Button>()) b->SetSelected(false);
    selected_ = Ref<GameObject>(control);
    if (auto* b = control ? control->GetComponent<Button>() : nullptr) b->SetSelected(true);
}

std::vector<GameObject*> UiNavigation::Reachable() {
    std::vector<GameObject*> out;
    std::vector<UiNavigator*> navigators = Engine::Get().FindObjectsOfType<UiNavigator>();
    std::erase_if(navigators, [](const UiNavigator* n) { return !n->isActiveAndEnabled(); });
    if (navigators.empty()) return out;  // arrows in play move the player, not a selection
    // The raycasts below need rectangles that match where controls are now, not where they were at
    // the last layout.
    UiSystem::Get().Layout();
    AddReachable<Button>(navigators, out);
    AddReachable<Slider>(navigators, out);
    AddReachable<Toggle>(navigators, out);
    return out;
}

GameObject* UiNavigation::Nearest(const GameObject& from, Move move, const std::vector<GameObject*>& among) {
    // Screen y grows downwards.
    const Vec2 dir = move == Move::Up     ? Vec2(0, -1)
                     : move == Move::Down ? Vec2(0, 1)
                     : move == Move::Left ? Vec2(-1, 0)
                                          : Vec2(1, 0);
    const Vec2 at = Center(from);
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* c : among) {
        if (c == &from) continue;
        const Vec2 d = Center(*c) - at;
        const float along = d.x * dir.x + d.y * dir.y;
        // The dot product gives the distance along the move and the cross product the distance off
        // its line.
        const float side = std::abs(d.x * dir.y - d.y * dir.x);
        // Only what lies that way, within a wide cone; straight ahead beats nearer but off to the side.
        if (along <= 1 || along * 2 < side) continue;
        // Moving right, a control at offset (100, 30) scores 100 + 60 = 160 and loses to one at
        // (150, 0) with 150. One at (40, 90) was already dropped, as 80 < 90. On equal scores the
        // earlier in the list stays.
        const float score = along + 2 * side;
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

// Must run on every Input call, even when nothing comes of it, or the stick's return to the middle
// would be missed.
UiNavigation::Move UiNavigation::ReadMove(const InputState& s) {
    auto pressed = [&s](Key a, Key b) {
        const auto i = static_cast<size_t>(a), j = static_cast<size_t>(b);
        // Compared with the previous frame, so a held key moves once and does not repeat.
        return (s.keys[i] && !s.keysPrev[i]) || (s.keys[j] && !s.keysPrev[j]);
    };
    if (pressed(Key::Up, Key::W)) return Move::Up;
    if (pressed(Key::Down, Key::S)) return Move::Down;
    if (pressed(Key::Left, Key::A)) return Move::Left;
    if (pressed(Key::Right, Key::D)) return Move::Right;
    const float x = s.axes[static_cast<size_t>(GamepadAxis::LeftX)];
    const float y = s.axes[static_cast<size_t>(GamepadAxis::LeftY)];  // down-positive
    const float most = std::max(std::abs(x), std::abs(y));
    // A push to 0.7 moves once; easing back to 0.45 keeps the stick held, 0.2 frees it, and the
    // next push past 0.6 moves again. The freeing frame itself gives no move.
    if (stickHeld_) {
        stickHeld_ = most > kStickRelease;
        return Move::None;
    }
    if (most < kStickPress) return Move::None;
    stickHeld_ = true;
    // An exact diagonal counts as horizontal.
    if (std::abs(x) >= std::abs(y)) return x > 0 ? Move::Right : Move::Left;
    return y > 0 ? Move::Down : Move::Up;
}

void UiNavigation::Submit(GameObject& control) {
    if (auto* t = control.GetComponent<Toggle>()) {
        t->Flip();
    } else if (control.GetComponent<Button>()) {
        // As a pointer would, so the button shows pressed and its down/up listeners run too.
        EventSystem& es = EventSystem::Get();
        // The press lands on whatever is at this point, so the control must be reachable. The
        // point is taken once, so the release matches the press even if a listener moves the
        // button.
        const Vec2 at = Center(control);
        es.PointerDown(kNavigationPointer, at);
        es.PointerUp(kNavigationPointer, at);
    }
    // A slider has nothing to press: a press at its centre would throw its value to the middle.
}

void UiNavigation::Input() {
    const InputState& s = eng::Input::State();
    auto key = [&s](Key k) { return s.keys[static_cast<size_t>(k)] && !s.keysPrev[static_cast<size_t>(k)]; };
    auto pad = [&s](GamepadButton g) { return s.pad[static_cast<size_t>(g)] && !s.padPrev[static_cast<size_t>(g)]; };
    const Move move = ReadMove(s);
    const bool submit = key(Key::Enter) || key(Key::Space) || pad(GamepadButton::South);
    const bool back = key(Key::Escape) || pad(GamepadButton::East);
    // Leaves idle frames without the object search, layout and raycasts below.
    if (move == Move::None && !submit && !back) return;

    const std::vector<GameObject*> reachable = Reachable();
    // Back wins over a submit or move in the same frame, and is used up even when no cancel button
    // is reachable.
    if (back) {
        for (const UiNavigator* n : Engine::Get().FindObjectsOfType<UiNavigator>())
            if (n->isActiveAndEnabled() && n->cancel && Contains(reachable, &n->cancel->gameObject())) {
                // Returns after one press, as the button's listeners may have changed what is
                // reachable.
                Submit(n->cancel->gameObject());
                return;
            }
        return;
    }
    if (reachable.empty()) return;
    GameObject* current = selected_.Get();
    // Also true when the old selection has been covered or disabled. The input ends with the new
    // selection, so Enter does not press a control the player had not yet seen selected.
    if (!current || !Contains(reachable, current)) {
        // The first navigation input only shows where the selection is.
        GameObject* first = nullptr;
        for (const UiNavigator* n : Engine::Get().FindObjectsOfType<UiNavigator>())
            if (!first && n->isActiveAndEnabled() && n->firstSelected && Contains(reachable, n->firstSelected.Get()))
                first = n->firstSelected.Get();
        if (!first) {
            // A panel's main controls sit in its middle; its close box in a corner.
            const Vec2 mid(static_cast<float>(Engine::Get().screen().width) * 0.5f,
                           static_cast<float>(Engine::Get().screen().height) * 0.5f);
            // Squared distances are enough for comparing.
            float best = std::numeric_limits<float>::max();
            for (GameObject* c : reachable) {
                const Vec2 d = Center(*c) - mid;
                if (const float dist = d.x * d.x + d.y * d.y; dist < best) {
                    best = dist;
                    first = c;
                }
            }
        }
        Select(first);
        return;
    }
    if (submit) {
        Submit(*current);
        return;
    }
    // Left and right stay with the slider even at the end of its range; up and down leave it.
    if (auto* slider = current->GetComponent<Slider>(); slider && (move == Move::Left || move == Move::Right)) {
        slider->Step(move == Move::Right ? 1 : -1);
        return;
    }
    // The move is a real direction by now; Nearest would take None as Right. With nothing that way
    // the selection stays.
    if (GameObject* next = Nearest(*current, move, reachable)) Select(next);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::UiNavigator)
