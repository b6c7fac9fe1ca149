#pragma once
// The green-hand pickup. It lies unpainted until the painting machine paints it; after that,
// a touch by the player's body or a hand gives the player the green hand and hides the pickup.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "engine/render/Material.h"

namespace eng {
class Collider;
class MeshRenderer;
}  // namespace eng

class GreenHand : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> aura;             // glow effect, hidden until painted
    eng::MaterialPtr greenMat;                  // the painted look
    eng::Ref<eng::MeshRenderer> _meshRenderer;  // the pickup's skin
    bool isPainted = false;

    static void Describe(eng::TypeBuilder<GreenHand>& t);

    // Called by the painting machine.
    void Paint();

    void OnTriggerEnter(eng::Collider& other) override;
};
