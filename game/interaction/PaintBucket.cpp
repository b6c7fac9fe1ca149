/*
 * Reacts only to a collider whose own object carries a MachinePainter, so whatever else the bucket
 * touches is ignored.
 */
#include "game/interaction/PaintBucket.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/interaction/MachinePainter.h"

void PaintBucket::Describe(eng::TypeBuilder<PaintBucket>& t) { t.Inherit<CollectableObject>(); }

void PaintBucket::OnTriggerEnter(eng::Collider& other) {
    MachinePainter* machine = other.gameObject().GetComponent<MachinePainter>();
    if (!machine) return;
    machine->FillMaterial();
    // Runs after the fill, so the painter is already loaded when the delivery is handled.
    Delivered();
}

ENG_REGISTER_COMPONENT(PaintBucket)
