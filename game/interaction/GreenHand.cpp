/*
 * Gates the pickup on a single flag: Paint sets isPainted along with the new look, and
 * OnTriggerEnter ignores every touch until then. A touch that counts asks the player's StretchHand
 * to show the green hand, then switches the pickup off.
 */
#include "game/interaction/GreenHand.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/interaction/StretchHand.h"
#include "game/interaction/Tags.h"
#include "game/ui/SoundManager.h"

void GreenHand::Describe(eng::TypeBuilder<GreenHand>& t) {
    t.Field("aura", &GreenHand::aura)
        .Field("greenMat", &GreenHand::greenMat)
        .Field("_meshRenderer", &GreenHand::_meshRenderer)
        .Field("isPainted", &GreenHand::isPainted);
}

void GreenHand::Paint() {
    if (_meshRenderer) _meshRenderer->SetMaterial(greenMat);
    if (aura) aura->SetActive(true);
    isPainted = true;
}

void GreenHand::OnTriggerEnter(eng::Collider& other) {
    if (!isPainted) return;
    if (!Tags::IsPlayerOrHand(other)) return;
    StretchHand* launchers = StretchHand::OfPlayer();
    // The sound plays only for a newly given hand, which the green one never counts as.
    if (launchers && launchers->ShowHand(Hand::Green) && SoundManager::Instance)
        SoundManager::Instance->Play_SFXAudio(AudioKey::ReachRig_On);
    // Runs whatever ShowHand returned, so the touch uses up the pickup even when no sound plays.
    gameObject().SetActive(false);
}

ENG_REGISTER_COMPONENT(GreenHand)
