#pragma once
// Keyboard and gamepad play of a panel: Up/Down (arrows, W/S, left stick) move the selection
// through `items`; Left/Right (arrows, A/D, left stick) step a Slider or flip a Toggle; Enter,
// Space or the pad's south button presses a Button or flips a Toggle. `highlight`, a sibling of
// the items, is laid over the selected one. Mouse and touch need none of it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Json.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class GameObject;
struct InputState;

class UiListNavigator : public Behaviour {
public:
    std::vector<Ref<GameObject>> items;
    Ref<RectTransform> highlight;
    float stickThreshold = 0.5f;

    static void Describe(TypeBuilder<UiListNavigator>& t);

    int selected() const { return selected_; }
    void Select(int index);
    // One frame of keys and pad; Update runs it on eng::Input's state.
    void Navigate(const InputState& state);
    void Move(int direction);
    void Adjust(int direction);
    void Press();

    void OnEnable() override;
    void Update() override;

private:
    GameObject* Item(int index) const;
    void PlaceHighlight();
    int selected_ = 0;
    int stickX_ = 0, stickY_ = 0;  // last frame's stick direction, for edges
};

}  // namespace eng
