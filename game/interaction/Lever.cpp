/*
 * Adds a sound and a handle swing to what the collectable base class does on collection.
 */
#include "game/interaction/Lever.h"

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/data/TypeRegistry.h"
#include "game/ui/SoundManager.h"

void Lever::Describe(eng::TypeBuilder<Lever>& t) {
    t.Inherit<CollectableObject>().Field("leverStick", &Lever::leverStick).Required();
}

void Lever::OnCollected(bool isInit) {
    if (!isInit && SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(AudioKey::SwitchMechanic);
    if (!leverStick) {
        eng::Log::Errorf("Lever '{}' has no leverStick", name());
        return;
    }
    // A restored lever plays this same one-second turn rather than jumping to its end.
    eng::Tween::LocalRotate(&leverStick->transform(), {90, 0, 0}, 1.f);
}

ENG_REGISTER_COMPONENT(Lever)
