/*
 * Supplies what a PressButton press does here: the bucket is made active and its body's gravity
 * switched on. A missing bucket ends the press with an error line.
 */
#include "game/interaction/FillMaterialButton.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

void FillMaterialButton::Describe(eng::TypeBuilder<FillMaterialButton>& t) {
    t.Field("bucket", &FillMaterialButton::bucket).Inherit<PressButton>();
}

void FillMaterialButton::OnPressed() {
    if (!bucket) {
        eng::Log::Errorf("FillMaterialButton '{}' has no bucket", name());
        return;
    }
    // Released from where it hangs: shown, and falling from the next physics step.
    bucket->SetActive(true);
    // Pressing again only sets the same values. Without a body the bucket is still shown, but
    // nothing here makes it fall.
    if (eng::Rigidbody* body = bucket->GetComponent<eng::Rigidbody>())
        body->useGravity = true;
    else
        eng::Log::Errorf("FillMaterialButton '{}': bucket '{}' has no rigid body", name(), bucket->name());
}

ENG_REGISTER_COMPONENT(FillMaterialButton)
