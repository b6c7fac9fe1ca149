/*
 * Starts the grab animation and carries out what its clip events ask for. PlayAnim only fires the
 * trigger; the two event methods are registered by name in Describe so that they can be called
 * from data.
 */
#include "game/interaction/LankyHand.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "game/ui/SoundManager.h"

const int LankyHand::Play = eng::Animator::StringToHash("Play");

void LankyHand::Describe(eng::TypeBuilder<LankyHand>& t) {
    t.Field("Animator", &LankyHand::Animator)
        .Required()
        .Field("hand", &LankyHand::hand)
        .Required()
        .Field("tansy", &LankyHand::tansy)
        .Method("OnCatchingTansy", &LankyHand::OnCatchingTansy)
        .Method("HideHand", &LankyHand::HideHand);
}

void LankyHand::PlayAnim() {
    if (Animator) Animator->SetTrigger(Play);
}

void LankyHand::OnCatchingTansy() {
    // With either reference empty the character stays where it is, and the sounds still play.
    if (tansy && hand) tansy->SetParent(hand.Get(), true);
    if (SoundManager* sound = SoundManager::Instance.Get()) {
        sound->Play_SFXAudio(AudioKey::GirlScream);
        sound->Play_BGAudio(AudioKey::Bg_endgame);
    }
}

void LankyHand::HideHand() { gameObject().SetActive(false); }

ENG_REGISTER_COMPONENT(LankyHand)
