#pragma once
// The press shared by the machine buttons (ProductButton, FillMaterialButton): the cap takes
// the pressed material and goes 0.05 down and 0.05 back over 0.5 s; then isPressed clears, so
// the button can be pressed again while its cap returns to originalPos over 0.2 s with its
// original material.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/render/MeshRenderer.h"

namespace press {

inline constexpr float kDownSeconds = 0.5f;
inline constexpr float kUpSeconds = 0.2f;

inline eng::Vec3 PressedPosition(const eng::Vec3& originalPos) {
    return {originalPos.x, originalPos.y - 0.05f, originalPos.z - 0.05f};
}

// What a button remembers when it first becomes active.
template <typename Button>
void Remember(Button& b) {
    b.originalPos = b.transform().position();
    if (b._meshRenderer) b.originalMaterial = b._meshRenderer->sharedMaterial();
}

// The caller has already set isPressed.
template <typename Button>
void Play(Button& b) {
    if (b._meshRenderer) b._meshRenderer->SetMaterial(b.pressedMaterial);
    const eng::Ref<Button> self(&b);
    eng::Tween::Move(&b.transform(), PressedPosition(b.originalPos), kDownSeconds).OnComplete([self] {
        if (!self) return;
        self->isPressed = false;
        eng::Tween::Move(&self->transform(), self->originalPos, kUpSeconds);
        if (self->_meshRenderer) self->_meshRenderer->SetMaterial(self->originalMaterial);
    });
}

}  // namespace press
