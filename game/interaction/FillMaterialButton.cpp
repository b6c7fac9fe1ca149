#include "game/interaction/FillMaterialButton.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/PressCycle.h"
#include "game/interaction/Tags.h"

void FillMaterialButton::Describe(eng::TypeBuilder<FillMaterialButton>& t) {
    t.Field("bucket", &FillMaterialButton::bucket)
        .Field("_meshRenderer", &FillMaterialButton::_meshRenderer)
        .Field("pressedMaterial", &FillMaterialButton::pressedMaterial);
}

void FillMaterialButton::Start() { press::Remember(*this); }

void FillMaterialButton::OnTriggerEnter(eng::Collider& other) {
    if (!other.CompareTag(Tags::BlueHand) && !other.CompareTag(Tags::RedHand)) return;
    if (isPressed) return;
    isPressed = true;
    if (bucket) {
        // Released from where it hangs: shown, and falling from the next physics step.
        bucket->SetActive(true);
        if (eng::Rigidbody* body = bucket->GetComponent<eng::Rigidbody>())
            body->useGravity = true;
        else
            eng::Log::Errorf("FillMaterialButton '{}': bucket '{}' has no rigid body", name(), bucket->name());
    } else {
        eng::Log::Errorf("FillMaterialButton '{}' has no bucket", name());
    }
    press::Play(*this);
}

ENG_REGISTER_COMPONENT(FillMaterialButton)
