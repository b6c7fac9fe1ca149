#pragma once
// The keypad of a code-locked door: nine coloured buttons; four presses are checked against
// the code. A right code raises OnCorrectPassword and hides the keypad; a wrong one buzzes and
// clears the entry for a new try.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Button;
}

class PasswordShowPanel;

class PasswordEnterPanel : public eng::Behaviour {
public:
    static constexpr int kCodeLength = 4;

    static inline eng::Event<> OnCorrectPassword;

    eng::Ref<PasswordShowPanel> passwordShowPanel;  // the display painted with the code
    // Button i enters index i; its graphic's colour is the colour of that index.
    std::vector<eng::Ref<eng::Button>> buttons;

    static void Describe(eng::TypeBuilder<PasswordEnterPanel>& t);

    // Takes a code of four button indices and paints the display with their colours. Any other
    // length, or an index with no button, is ignored and the previous code stays.
    void SetCurrentPassword(const std::vector<int>& password);
    void OnBtnClick(int index);
    void Reset();

    const std::vector<int>& CurrentPassword() const { return _currentPassword; }
    const std::vector<int>& Answer() const { return _listAnswer; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    std::vector<int> _currentPassword{0, 1, 2, 3};
    std::vector<int> _listAnswer;
};
