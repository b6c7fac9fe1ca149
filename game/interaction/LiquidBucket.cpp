#include "game/interaction/LiquidBucket.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/Machine3D.h"

void LiquidBucket::Describe(eng::TypeBuilder<LiquidBucket>& t) { t.Inherit<CollectableObject>(); }

void LiquidBucket::Start() { originalPos = transform().position(); }

void LiquidBucket::OnTriggerEnter(eng::Collider& other) {
    eng::Log::Info("Liquid bucket trigger");
    Machine3D* machine = other.gameObject().GetComponent<Machine3D>();
    if (!machine) return;
    machine->FillMaterial();
    OnInteract();
    // Back on its hook, still and hidden, until its button releases it again.
    transform().SetPosition(originalPos);
    if (eng::Rigidbody* body = GetComponent<eng::Rigidbody>()) {
        body->SetVelocity({0, 0, 0});
        body->useGravity = false;
    }
    gameObject().SetActive(false);
}

ENG_REGISTER_COMPONENT(LiquidBucket)
