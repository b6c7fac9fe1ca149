/*
 * Fires the scare trigger whenever the overlay is enabled and leaves the timing to the animation.
 * The clip's events reach the two OnAnimation methods through the names registered in Describe:
 * one vibrates and plays the sound, the other swaps the die panel for the revive panel.
 */
#include "game/minigames/FuzzleUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/IngamePanelManager.h"
#include "game/ui/SoundManager.h"

// Hashed once at start-up, so each showing passes a ready id.
const int FuzzleUI::Enable = eng::Animator::StringToHash("Enable");

void FuzzleUI::Describe(eng::TypeBuilder<FuzzleUI>& t) {
    t.Field("fuzzleAnim", &FuzzleUI::fuzzleAnim)
        .Required()
        .Method("OnAnimation_SoundFuzzle", &FuzzleUI::OnAnimation_SoundFuzzle)
        .Method("OnAnimation_Die", &FuzzleUI::OnAnimation_Die);
}

void FuzzleUI::OnEnable() {
    if (fuzzleAnim) fuzzleAnim->SetTrigger(Enable);
}

void FuzzleUI::OnAnimation_SoundFuzzle() {
    if (SoundManager::Instance) {
        SoundManager::Instance->Play_Vibrate(VibrationType::heavy);
        SoundManager::Instance->Play_SFXAudio(AudioKey::JumpScare);
    }
    eng::Log::Info("Jumpscare");
}

void FuzzleUI::OnAnimation_Die() {
    IngamePanelManager* panels = IngamePanelManager::Instance();
    if (!panels) return;
    panels->ActiveRevivePanel(true);
    panels->ActiveDiePanel(false);  // hides this overlay too
}

ENG_REGISTER_COMPONENT(FuzzleUI)
