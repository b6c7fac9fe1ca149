/*
 * Collects button presses as indices, shows them as colours in the slots, and compares the list
 * with the stored code at the fourth press. Awake binds the clicks and OnDestroy unbinds them,
 * while each enable starts with an empty entry. One index stands for a button and its colour, so
 * the display can be painted from the keypad's own buttons. A right code and the close button both
 * deactivate the object, and OnDisable then hides the display.
 */
#include "game/minigames/PasswordEnterPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/minigames/PasswordShowPanel.h"
#include "game/ui/SoundManager.h"

namespace {
void PlaySfx(AudioKey key) {
    if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(key);
}

eng::Color ButtonColor(const eng::Button& button) {
    // The button's target graphic wins over a graphic on the button itself; with neither, the
    // colour is the default one.
    const eng::Graphic* g = button.targetGraphic ? button.targetGraphic.Get() : button.GetComponent<eng::Graphic>();
    return g ? g->color : eng::Color{};
}
}  // namespace

void PasswordEnterPanel::Describe(eng::TypeBuilder<PasswordEnterPanel>& t) {
    t.Field("passwordShowPanel", &PasswordEnterPanel::passwordShowPanel)
        .Field("buttons", &PasswordEnterPanel::buttons)
        .Field("closeButton", &PasswordEnterPanel::closeButton)
        .Field("clearButton", &PasswordEnterPanel::clearButton)
        .Field("enteredImages", &PasswordEnterPanel::enteredImages)
        .Field("emptyColor", &PasswordEnterPanel::emptyColor);
}

void PasswordEnterPanel::Awake() {
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Each callback keeps its own copy of the index. An empty entry in the list still uses up
        // its index, so the others keep their numbers.
        const int index = static_cast<int>(i);
        if (eng::Button* b = buttons[i].Get()) b->onClick.Add([this, index] { OnBtnClick(index); }, this);
    }
    if (closeButton) closeButton->onClick.Add([this] { Close(); }, this);
    if (clearButton) clearButton->onClick.Add([this] { Reset(); }, this);
}

void PasswordEnterPanel::OnDestroy() {
    // The callbacks hold this panel's pointer, so they must be gone before it is. The owner passed
    // to Add is the key for removing them.
    for (const auto& b : buttons)
        if (b) b->onClick.RemoveOwner(this);
    if (closeButton) closeButton->onClick.RemoveOwner(this);
    if (clearButton) clearButton->onClick.RemoveOwner(this);
}

void PasswordEnterPanel::OnEnable() { Reset(); }

void PasswordEnterPanel::OnDisable() {
    // The code is read off the display while entering it; it has no use once the keypad is
    // gone, whether the code was right or the player gave up (touching the key shows it again).
    if (passwordShowPanel && !passwordShowPanel->IsDestroying()) passwordShowPanel->gameObject().SetActive(false);
}

void PasswordEnterPanel::Reset() {
    _listAnswer.clear();
    ShowEntered();
}

void PasswordEnterPanel::Close() { gameObject().SetActive(false); }

void PasswordEnterPanel::ShowEntered() {
    for (size_t i = 0; i < enteredImages.size(); ++i) {
        eng::Image* slot = enteredImages[i].Get();
        if (!slot) continue;
        // After two presses, slots 0 and 1 take their buttons' colours and slots 2 and 3 the empty
        // colour.
        const bool entered = i < _listAnswer.size() && buttons[static_cast<size_t>(_listAnswer[i])];
        slot->color = entered ? ButtonColor(*buttons[static_cast<size_t>(_listAnswer[i])]) : emptyColor;
    }
}

void PasswordEnterPanel::SetCurrentPassword(const std::vector<int>& password) {
    if (static_cast<int>(password.size()) != kCodeLength) return;
    // The whole code is checked before anything is stored or painted, so a bad index cannot leave
    // half a code on the display.
    for (int index : password) {
        if (index < 0 || index >= static_cast<int>(buttons.size()) || !buttons[static_cast<size_t>(index)]) {
            eng::Log::Errorf("PasswordEnterPanel: code index {} has no keypad button; code ignored", index);
            return;
        }
    }
    _currentPassword = password;
    if (!passwordShowPanel) return;
    for (int p = 0; p < kCodeLength; ++p)
        passwordShowPanel->SetPwdImage(p, ButtonColor(*buttons[static_cast<size_t>(password[static_cast<size_t>(p)])]));
}

void PasswordEnterPanel::OnBtnClick(int index) {
    if (index < 0 || index >= static_cast<int>(buttons.size())) return;
    _listAnswer.push_back(index);
    ShowEntered();
    PlaySfx(AudioKey::PasswordTap);
    if (static_cast<int>(_listAnswer.size()) < kCodeLength) return;
    // Order counts: for the code 0, 1, 2, 3 the entry 1, 0, 2, 3 is wrong.
    if (_listAnswer == _currentPassword) {
        // Listeners run while the keypad is still active; it is hidden only after they return.
        if (!OnCorrectPassword.Empty()) OnCorrectPassword.Invoke();
        gameObject().SetActive(false);
        _listAnswer.clear();
    } else {
        PlaySfx(AudioKey::PasswordWrong);
        Reset();
    }
}

ENG_REGISTER_COMPONENT(PasswordEnterPanel)
