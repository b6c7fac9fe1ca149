/*
 * Loads the hand machine whose trigger the falling bucket enters, then has the base class finish
 * the delivery.
 */
#include "game/interaction/LiquidBucket.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Machine3D.h"

void LiquidBucket::Describe(eng::TypeBuilder<LiquidBucket>& t) { t.Inherit<CollectableObject>(); }

void LiquidBucket::OnTriggerEnter(eng::Collider& other) {
    eng::Log::Info("Liquid bucket trigger");
    Machine3D* machine = other.gameObject().GetComponent<Machine3D>();
    if (!machine) return;
    machine->FillMaterial();
    // Runs even if the machine was unpowered and the load was lost.
    Delivered();
}

ENG_REGISTER_COMPONENT(LiquidBucket)
