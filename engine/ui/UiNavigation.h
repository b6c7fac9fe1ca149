#pragma once
// Keyboard and gamepad use of on-screen buttons. A UiNavigator marks a group of buttons (its
// object's subtree) as reachable: the arrow keys or the left stick move the selection to the
// nearest button in that direction, Enter or the pad's south button presses it, and Escape or
// the pad's east button presses the group's `cancel` button. Only buttons a pointer could
// press count, so a panel over the menu takes the selection to itself. Nothing is selected
// until a navigation input comes, so mouse and touch players see no selection.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {

class Button;
class RectTransform;

class UiNavigator : public Behaviour {
public:
    Ref<Button> firstSelected;  // taken when nothing reachable is selected; else the one nearest the middle
    Ref<Button> cancel;         // pressed by Escape / pad east while reachable
    // A frame moved over the selected button; a direct child of the root canvas.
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

    Button* Selected() const { return selected_.Get(); }
    void Select(Button* b);
    // The buttons of enabled navigators a pointer could press now.
    static std::vector<Button*> Reachable();
    // The nearest of `among` from `from` in direction `move` (screen pixels), or null.
    static Button* Nearest(const Button& from, Move move, const std::vector<Button*>& among);

    void Input() override;
    int Order() const override;

private:
    Move ReadMove(const InputState& s);
    void Press(Button& b);
    Ref<Button> selected_;
    bool stickHeld_ = false;
};

}  // namespace eng
