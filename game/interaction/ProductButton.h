#pragma once
// A machine's press button. A hand touching it asks the machine for its product and plays the
// press: 0.5 s down (touches ignored), then 0.2 s back up, during which it can be pressed again.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/interaction/Machine.h"

namespace eng {
class Collider;
}

class ProductButton : public eng::Behaviour {
public:
    eng::Ref<Machine> machine;
    eng::Ref<eng::MeshRenderer> _meshRenderer;  // the button's cap
    eng::MaterialPtr pressedMaterial;
    bool isPressed = false;
    eng::Vec3 originalPos{0, 0, 0};     // taken when the button first becomes active
    eng::MaterialPtr originalMaterial;  // likewise

    static void Describe(eng::TypeBuilder<ProductButton>& t);

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
};
