#pragma once
// A machine's press button. A hand touching it does the button's job and plays the press: the
// cap takes the pressed material and goes 0.05 down and 0.05 back over 0.5 s (touches
// ignored), along its own facing; then isPressed clears, so the button can be pressed again while its cap returns to
// originalPos over 0.2 s with its original material.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace eng {
class Collider;
}

class PressButton : public eng::Behaviour {
public:
    static constexpr float kDownSeconds = 0.5f;
    static constexpr float kUpSeconds = 0.2f;

    eng::Ref<eng::MeshRenderer> _meshRenderer;  // the button's cap
    eng::MaterialPtr pressedMaterial;
    bool isPressed = false;
    eng::Vec3 originalPos{0, 0, 0};     // taken when the button first becomes active
    eng::MaterialPtr originalMaterial;  // likewise

    static void Describe(eng::TypeBuilder<PressButton>& t);
    // Where the cap is at the bottom of its press, for a button turned by `facing`.
    static eng::Vec3 PressedPosition(const eng::Vec3& originalPos, const eng::Quat& facing = eng::Quat(1, 0, 0, 0));

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;

protected:
    // The button's job, done once per press before the press plays.
    virtual void OnPressed() = 0;

private:
    void PlayPress();
};
