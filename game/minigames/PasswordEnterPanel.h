#pragma once
// The keypad of a code-locked door: nine coloured buttons; four presses are checked against
// the code. A right code raises OnCorrectPassword and hides the keypad; a wrong one buzzes and
// clears the entry for a new try. The entry so far shows in one slot per code position; a
// clear button starts it again and a close button leaves without the code. The code display
// goes with the keypad whenever it closes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

class PasswordShowPanel;

class PasswordEnterPanel : public eng::Behaviour {
public:
    static constexpr int kCodeLength = 4;

    static inline eng::Event<> OnCorrectPassword;

    eng::Ref<PasswordShowPanel> passwordShowPanel;  // the display painted with the code
    // Button i enters index i; its graphic's colour is the colour of that index.
    std::vector<eng::Ref<eng::Button>> buttons;
    eng::Ref<eng::Button> closeButton;                // may be empty
    eng::Ref<eng::Button> clearButton;                // may be empty
    std::vector<eng::Ref<eng::Image>> enteredImages;  // slot i shows the i-th press
    eng::Color emptyColor{0.25f, 0.25f, 0.28f, 1};    // a slot not entered yet

    static void Describe(eng::TypeBuilder<PasswordEnterPanel>& t);

    // Takes a code of four button indices and paints the display with their colours. Any other
    // length, or an index with no button, is ignored and the previous code stays.
    void SetCurrentPassword(const std::vector<int>& password);
    void OnBtnClick(int index);
    // Empties the entry and its slots.
    void Reset();
    // Hides the keypad without the code.
    void Close();

    const std::vector<int>& CurrentPassword() const { return _currentPassword; }
    const std::vector<int>& Answer() const { return _listAnswer; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowEntered();

    std::vector<int> _currentPassword{0, 1, 2, 3};
    std::vector<int> _listAnswer;
};
