/*
 * Shows a switch's state by swapping the materials on its body and lamp, with a sound unless the
 * state is being restored.
 */
#include "game/interaction/Switch.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/ui/SoundManager.h"

void Switch::Describe(eng::TypeBuilder<Switch>& t) {
    t.Inherit<CollectableObject>()
        .Field("switchMesh", &Switch::switchMesh)
        .Field("lightMesh", &Switch::lightMesh)
        .Field("defaultMaterial", &Switch::defaultMaterial)
        .Field("onSwitchMaterial", &Switch::onSwitchMaterial)
        .Field("onLightMaterial", &Switch::onLightMaterial);
}

void Switch::OnCollected(bool isInit) {
    if (!isInit && SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(AudioKey::Switch);
    // If either mesh is missing, both keep their materials, though the sound above has already
    // been requested.
    if (!switchMesh || !lightMesh) {
        eng::Log::Errorf("Switch '{}' needs switchMesh and lightMesh", name());
        return;
    }
    // The look follows _state, so _state must be up to date before this runs.
    switchMesh->SetMaterial(_state ? onSwitchMaterial : defaultMaterial);
    lightMesh->SetMaterial(_state ? onLightMaterial : defaultMaterial);
}

ENG_REGISTER_COMPONENT(Switch)
