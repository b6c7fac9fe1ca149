#pragma once
// Releases a hanging bucket: a hand touching the button shows the bucket and lets it drop,
// with the same press as a machine's button (0.5 s down, 0.2 s up, pressable while going up).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace eng {
class Collider;
}

class FillMaterialButton : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> bucket;  // hidden, with its rigid body's gravity off, until released
    eng::Ref<eng::MeshRenderer> _meshRenderer;
    eng::MaterialPtr pressedMaterial;
    bool isPressed = false;
    eng::Vec3 originalPos{0, 0, 0};     // taken when the button first becomes active
    eng::MaterialPtr originalMaterial;  // likewise

    static void Describe(eng::TypeBuilder<FillMaterialButton>& t);

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
};
