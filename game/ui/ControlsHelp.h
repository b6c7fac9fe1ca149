#pragma once
// A short list of the desktop controls: move, look, blue hand, red hand, jump, crouch and
// pause, read from the scene's desktop mapping and the pause menu so it never lists a key the
// game does not use, and a line asking for a click to capture the mouse. Esc, Enter, the pad's
// east or south button or its close button hide it. Shown at a chapter's start it covers nothing
// the player needs: clicks go through to the view, and it goes once the view has the mouse, a
// panel frees it, or after autoHideSeconds of real time. From the pause menu it stays until closed (the menu holds
// the mouse free).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class DesktopControls;
class Text;
}  // namespace eng

class ControlsHelp : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> panel;  // shown while open; the object itself when empty
    eng::Ref<eng::Text> list;         // the lines, one per action
    float autoHideSeconds = 12;
    eng::Event<> onClosed;

    static void Describe(eng::TypeBuilder<ControlsHelp>& t);

    // One line per action, "<action>: <input>, <input>", from the mapping's bindings.
    static std::vector<std::string> Lines(const eng::DesktopControls* desktop);
    // A binding's input as a player reads it ("W", "Space", "left mouse button").
    static std::string InputLabel(const std::string& input);
    // Played with keys and a mouse: not a phone's build, no finger has touched the screen, and
    // the scene maps the desktop's inputs.
    static bool OnDesktop();

    void Open();
    // As Open, for the first chapter start.
    void OpenAtStart();
    void Close();
    bool isOpen() const;

    void Update() override;

private:
    bool atStart_ = false;
    float shownFor_ = 0;
    long openedFrame_ = -1;  // the Enter that pressed the Controls button must not close it again
};
