/*
 * Turns a hand's touch into one press: isPressed blocks further touches, the subclass's
 * OnPressed() runs, and the cap's tween clears the flag when it reaches the bottom. Start() must
 * have stored the rest position and material first, since both tweens and the material swap depend
 * on them.
 */
#include "game/interaction/PressButton.h"

#include "engine/core/Tween.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Tags.h"

void PressButton::Describe(eng::TypeBuilder<PressButton>& t) {
    t.Field("_meshRenderer", &PressButton::_meshRenderer).Field("pressedMaterial", &PressButton::pressedMaterial);
}

// With the default facing, (2, 1, 3) becomes (2, 0.95, 2.95).
eng::Vec3 PressButton::PressedPosition(const eng::Vec3& originalPos, const eng::Quat& facing) {
    // Down and back in the button's own frame, so a button on any wall is pushed into it.
    return originalPos + facing * eng::Vec3(0, -0.05f, -0.05f);
}

void PressButton::Start() {
    originalPos = transform().position();
    if (_meshRenderer) originalMaterial = _meshRenderer->sharedMaterial();
}

void PressButton::OnTriggerEnter(eng::Collider& other) {
    if (!Tags::IsHand(other) || isPressed) return;
    isPressed = true;
    OnPressed();
    PlayPress();
}

void PressButton::PlayPress() {
    if (_meshRenderer) _meshRenderer->SetMaterial(pressedMaterial);
    const eng::Ref<PressButton> self(this);
    // The target comes from originalPos, not the current position, so pressing again during the
    // return cannot push the cap deeper each time.
    eng::Tween::Move(&transform(), PressedPosition(originalPos, transform().rotation()), kDownSeconds)
        .OnComplete([self] {
            // The button may be destroyed while the tween runs.
            if (!self) return;
            self->isPressed = false;
            eng::Tween::Move(&self->transform(), self->originalPos, kUpSeconds);
            if (self->_meshRenderer) self->_meshRenderer->SetMaterial(self->originalMaterial);
        });
}
