/*
 * Writes the list of controls from the inputs the scene really maps, and shows or hides the panel
 * that holds it. Lines asks ActionTerm which action each bound button stands for, and Line and
 * InputLabel turn the input names into translated words. Open fills the text before showing the
 * panel; OpenAtStart adds a time limit that Update watches, and Update also reads the closing
 * keys. Each way out goes through Close, which raises onClosed.
 */
#include "game/ui/ControlsHelp.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/data/Localization.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/DesktopControls.h"
#include "engine/ui/Text.h"
#include "game/interaction/InputComponent.h"
#include "game/ui/PauseMenu.h"

namespace {

// The action a bound on-screen button stands for, as a term.
const char* ActionTerm(const eng::DesktopBinding& b) {
    const eng::Button* button = b.button.Get();
    const auto* input = button ? button->GetComponent<Vex::InputManager::InputComponent>() : nullptr;
    // A binding without a button, or with a button that carries no InputComponent, has no action
    // to name and gets no line.
    if (!input) return nullptr;
    switch (input->type) {
        case Vex::InputManager::InputType::BlueHand:
            return "help_blue_hand";
        case Vex::InputManager::InputType::RedHand:
            return "help_red_hand";
        case Vex::InputManager::InputType::Jump:
            return "help_jump";
        case Vex::InputManager::InputType::Crouch:
            return "help_crouch";
        default:
            return nullptr;
    }
}

std::string Line(const char* term, const std::vector<std::string>& inputs, const std::string& extra = {}) {
    std::vector<std::string> labels;
    if (!extra.empty()) labels.push_back(extra);
    for (const std::string& in : inputs) {
        std::string label = ControlsHelp::InputLabel(in);
        // Labels are compared after translation, so Pad.LeftX and Pad.LeftY, which both read as
        // the left stick, appear once. The first occurrence keeps its place.
        if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(std::move(label));
    }
    std::string line = eng::Localization::Get(term) + ":";
    for (size_t i = 0; i < labels.size(); ++i) line += (i ? ", " : " ") + labels[i];
    return line;
}

}  // namespace

void ControlsHelp::Describe(eng::TypeBuilder<ControlsHelp>& t) {
    t.Field("panel", &ControlsHelp::panel)
        .Field("list", &ControlsHelp::list)
        .Field("autoHideSeconds", &ControlsHelp::autoHideSeconds)
        .Method("Open", &ControlsHelp::Open)
        .Method("Close", &ControlsHelp::Close);
}

std::string ControlsHelp::InputLabel(const std::string& input) {
    const auto dot = input.find('.');
    // "Key.W" splits into "Key" and "W". Without a dot, substr up to npos takes the whole string
    // as the device and leaves the second part empty.
    const std::string device = input.substr(0, dot), which = dot == std::string::npos ? "" : input.substr(dot + 1);
    if (device == "Key") return which == "Escape" ? "Esc" : which;
    if (device == "Mouse") {
        std::string lower = which;
        // The character is taken as unsigned because tolower is undefined for negative values
        // other than EOF.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return eng::Localization::Get("input_mouse_" + lower);
    }
    if (device == "Pad") {
        // Both axes of a stick are one stick to the player.
        if (which == "LeftX" || which == "LeftY") return eng::Localization::Get("input_left_stick");
        if (which == "RightX" || which == "RightY") return eng::Localization::Get("input_right_stick");
        return eng::Localization::Get("input_pad_" + which);
    }
    // An input of an unknown device is shown as it is written in the mapping.
    return input;
}

bool ControlsHelp::OnDesktop() {
    const std::string& p = eng::Application::platform();
    // A browser says neither; a finger on its screen does.
    if (p == "Android" || p == "iOS" || eng::Input::State().touchSeen) return false;
    return eng::Engine::Get().FindObjectOfType<eng::DesktopControls>() != nullptr;
}

std::vector<std::string> ControlsHelp::Lines(const eng::DesktopControls* desktop) {
    const eng::DesktopFixedInputs& fixed = eng::FixedDesktopInputs();
    std::vector<std::string> lines;
    lines.push_back(Line("help_move", fixed.move));
    lines.push_back(Line("help_look", fixed.look, eng::Localization::Get("input_mouse")));
    // Without a mapping only the four button actions drop out; move, look, pause and the mouse
    // line remain.
    if (desktop) {
        // Hands first, as the player meets them, then the moves.
        for (const char* order : {"help_blue_hand", "help_red_hand", "help_jump", "help_crouch"})
            for (const eng::DesktopBinding& b : desktop->bindings) {
                // The outer loop runs over the terms, so the lines follow that order and not the
                // order of the bindings. Two buttons bound to one action give two lines. The null
                // test has to come first, since a std::string cannot be built from a null pointer.
                const char* term = ActionTerm(b);
                if (term && std::string(term) == order) lines.push_back(Line(term, b.inputs));
            }
    }
    lines.push_back(Line("help_pause", {std::begin(PauseMenu::kPauseInputs), std::end(PauseMenu::kPauseInputs)}));
    lines.push_back(eng::Localization::Get("help_capture_mouse"));
    return lines;
}

bool ControlsHelp::isOpen() const {
    // Asks for the state in the hierarchy, so a panel under an inactive parent counts as closed.
    const eng::GameObject* root = panel ? panel.Get() : &gameObject();
    return root->activeInHierarchy();
}

void ControlsHelp::Open() {
    if (eng::Text* text = list.Get()) {
        std::string all;
        for (const std::string& line : Lines(eng::Engine::Get().FindObjectOfType<eng::DesktopControls>()))
            all += (all.empty() ? "" : "\n") + line;
        text->text = all;
    }
    // An ordinary Open takes away the time limit of an earlier OpenAtStart, so the panel then
    // stays until it is closed.
    atStart_ = false;
    openedFrame_ = eng::Time::frameCount();
    (panel ? *panel : gameObject()).SetActive(true);
}

void ControlsHelp::OpenAtStart() {
    Open();
    // Set after Open, which clears the flag.
    atStart_ = true;
    shownFor_ = 0;
}

void ControlsHelp::Close() {
    // Read before the panel is switched off, so closing a panel that is already hidden raises no
    // onClosed.
    const bool wasOpen = isOpen();
    (panel ? *panel : gameObject()).SetActive(false);
    atStart_ = false;
    if (wasOpen) onClosed.Invoke();
}

void ControlsHelp::Update() {
    if (!isOpen()) return;
    // Unscaled time keeps counting while the game's time scale is zero. The sum matters only after
    // OpenAtStart, which resets it.
    shownFor_ += eng::Time::unscaledDeltaTime();
    // A panel that frees the mouse (a death, a found item, an ad) has the player's attention.
    if (atStart_ &&
        (eng::Input::State().mouseCaptured || eng::Input::cursorHeldFree() || shownFor_ >= autoHideSeconds)) {
        Close();
        return;
    }
    using eng::GamepadButton;
    using eng::Input;
    using eng::Key;
    // Holds back only the keys below, and only for the frame of opening; the automatic hiding
    // above is not affected.
    if (openedFrame_ == eng::Time::frameCount()) return;
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Enter) ||
        Input::GetPadButtonDown(GamepadButton::East) || Input::GetPadButtonDown(GamepadButton::South))
        Close();
}

ENG_REGISTER_COMPONENT(ControlsHelp)
