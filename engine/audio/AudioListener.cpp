/*
 * Registers the component with the audio system while it is enabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

void AudioListener::Describe(TypeBuilder<AudioListener>&) {}

void AudioListener::OnEnable() { AudioSystem::Get().RegisterListener(this); }

void AudioListener::OnDisable() {
    // With no audio system there is nothing to unregister from, and TryGet's null is tested for
    // that.
    if (AudioSystem* s = AudioSystem::TryGet()) s->UnregisterListener(this);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::AudioListener)
