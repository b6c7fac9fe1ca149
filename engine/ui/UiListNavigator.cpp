/*
 * Moves a selection through a list of items by keys or gamepad and acts on the selected one. Each
 * frame Update hands the input state to Navigate, which turns new presses and stick pushes into
 * calls to Move, Adjust and Press. Items that are null or inactive are skipped, and selected_ can
 * be -1 while none is usable. Selection changes end in PlaceHighlight, which copies the item's
 * rect to the highlight.
 */
#include "engine/ui/UiListNavigator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace eng {
namespace {

// True on the frame the key goes down, so holding it does not repeat.
bool Pressed(const InputState& s, Key k) {
    const auto i = static_cast<size_t>(k);
    return s.keys[i] && !s.keysPrev[i];
}
bool PadPressed(const InputState& s, GamepadButton b) {
    const auto i = static_cast<size_t>(b);
    return s.hasGamepad && s.pad[i] && !s.padPrev[i];
}
int StickDirection(const InputState& s, GamepadAxis a, float threshold) {
    if (!s.hasGamepad) return 0;
    const float v = s.axes[static_cast<size_t>(a)];
    return v > threshold ? 1 : (v < -threshold ? -1 : 0);
}
bool Usable(GameObject* go) { return go && go->activeInHierarchy(); }

}  // namespace

void UiListNavigator::Describe(TypeBuilder<UiListNavigator>& t) {
    t.Field("items", &UiListNavigator::items)
        .Field("highlight", &UiListNavigator::highlight)
        .Field("stickThreshold", &UiListNavigator::stickThreshold);
}

// Null for an index out of range, so callers can pass a selection of -1 unchecked.
GameObject* UiListNavigator::Item(int index) const {
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    return items[static_cast<size_t>(index)].Get();
}

void UiListNavigator::OnEnable() {
    // A panel opens with its first usable item selected.
    selected_ = -1;
    // From -1, one step forward lands on item 0, so the search starts at the top of the list.
    Move(1);
}

// An unusable index leaves the selection as it was.
void UiListNavigator::Select(int index) {
    if (Usable(Item(index))) selected_ = index;
    PlaceHighlight();
}

void UiListNavigator::Move(int direction) {
    const int n = static_cast<int>(items.size());
    if (n == 0) return;
    // Tries each item once, the current one last, so a sole usable item stays selected; if none is
    // usable, the selection is unchanged.
    for (int step = 1; step <= n; ++step) {
        // The double modulo keeps the index positive: from item 0 of 4, a step of -1 gives (-1 +
        // 4) % 4 = 3.
        const int i = ((selected_ + direction * step) % n + n) % n;
        if (!Usable(Item(i))) continue;
        selected_ = i;
        break;
    }
    PlaceHighlight();
}

// The direction matters to a Slider; a Toggle flips either way.
void UiListNavigator::Adjust(int direction) {
    GameObject* go = Item(selected_);
    if (!Usable(go)) return;
    if (auto* s = go->GetComponent<Slider>())
        s->Step(direction);
    else if (auto* t = go->GetComponent<Toggle>())
        t->Flip();
}

void UiListNavigator::Press() {
    GameObject* go = Item(selected_);
    if (!Usable(go)) return;
    if (auto* t = go->GetComponent<Toggle>()) {
        t->Flip();
    } else if (auto* b = go->GetComponent<Button>(); b && b->interactable) {
        // Raises the click event directly, without pointer events, so interactable has to be
        // checked here.
        b->onClick.Invoke();
    }
}

void UiListNavigator::PlaceHighlight() {
    RectTransform* h = highlight.Get();
    if (!h) return;
    GameObject* go = Item(selected_);
    auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    // Anchors and positions are relative to the parent, so copying them is right only between
    // siblings; otherwise the highlight is hidden.
    const bool show = rt && rt->transform().parent() == h->transform().parent();
    h->gameObject().SetActive(show);
    if (!show) return;
    h->anchorMin = rt->anchorMin;
    h->anchorMax = rt->anchorMax;
    h->pivot = rt->pivot;
    h->anchoredPosition = rt->anchoredPosition;
    // With a centred pivot the extra 16 units show as a border of 8 on each side.
    h->sizeDelta = rt->sizeDelta + Vec2(16, 16);
}

void UiListNavigator::Navigate(const InputState& s) {
    // Items filled in or switched on after the panel opened.
    if (!Usable(Item(selected_))) Move(1);
    const int sx = StickDirection(s, GamepadAxis::LeftX, stickThreshold);
    const int sy = StickDirection(s, GamepadAxis::LeftY, stickThreshold);  // down-positive
    // A push counts when the stick enters a direction, either from rest or straight from the
    // opposite side; holding it there does nothing more.
    const bool stickUp = sy < 0 && stickY_ >= 0, stickDown = sy > 0 && stickY_ <= 0;
    const bool stickLeft = sx < 0 && stickX_ >= 0, stickRight = sx > 0 && stickX_ <= 0;
    // Stored after the edge tests above, which need last frame's values.
    stickX_ = sx;
    stickY_ = sy;
    if (Pressed(s, Key::Up) || Pressed(s, Key::W) || stickUp) Move(-1);
    if (Pressed(s, Key::Down) || Pressed(s, Key::S) || stickDown) Move(1);
    if (Pressed(s, Key::Left) || Pressed(s, Key::A) || stickLeft) Adjust(-1);
    if (Pressed(s, Key::Right) || Pressed(s, Key::D) || stickRight) Adjust(1);
    if (Pressed(s, Key::Enter) || Pressed(s, Key::Space) || PadPressed(s, GamepadButton::South)) Press();
}

void UiListNavigator::Update() { Navigate(Input::State()); }

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::UiListNavigator)
