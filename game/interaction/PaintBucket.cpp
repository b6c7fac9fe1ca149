#include "game/interaction/PaintBucket.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/MachinePainter.h"

void PaintBucket::Describe(eng::TypeBuilder<PaintBucket>& t) { t.Inherit<CollectableObject>(); }

void PaintBucket::Start() { originalPos = transform().position(); }

void PaintBucket::OnTriggerEnter(eng::Collider& other) {
    MachinePainter* machine = other.gameObject().GetComponent<MachinePainter>();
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

ENG_REGISTER_COMPONENT(PaintBucket)
