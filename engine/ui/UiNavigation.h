#pragma once
// Keyboard and gamepad use of on-screen controls. A UiNavigator marks a group of controls (the
// Buttons, Sliders and Toggles of its object's subtree) as reachable: the arrow keys, WASD or
// the left stick move the selection to the nearest control in that direction, except that
// left/right step a selected Slider; Enter, Space or the pad's south button presses a Button or
// flips a Toggle; Escape or the pad's east button presses the group's `cancel` button. Only
// controls a pointer could press at their centre count, so a panel over the menu takes the
// selection to itself. Nothing is selected until a navigation input comes, so mouse and touch
// players see no selection.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {

class Button;
class GameObject;
class RectTransform;

class UiNavigator : public Behaviour {
public:
    // Taken when nothing reachable is selected; else the control nearest the middle.
    Ref<GameObject> firstSelected;
    Ref<Button> cancel;  // pressed by Escape / pad east while reachable
    // A frame laid over the selected control, anywhere under the same canvas.
    Ref<RectTransform> marker;
    float markerMargin = 8;

    static void Describe(TypeBuilder<UiNavigator>& t);
    void OnEnable() override;
    void LateUpdate() override;
};

class UiNavigation final : public Subsystem {
public:
    enum class Move { None, Up, Down, Left, Right };

    static UiNavigation& Get();
    static UiNavigation* TryGet();

    GameObject* Selected() const { return selected_.Get(); }
    void Select(GameObject* control);
    // The controls of enabled navigators a pointer could press now.
    static std::vector<GameObject*> Reachable();
    // The nearest of `among` from `from` in direction `move` (screen pixels), or null.
    static GameObject* Nearest(const GameObject& from, Move move, const std::vector<GameObject*>& among);

    void Input() override;
    int Order() const override;

private:
    Move ReadMove(const InputState& s);
    void Submit(GameObject& control);
    Ref<GameObject> selected_;
    bool stickHeld_ = false;
};

}  // namespace eng
