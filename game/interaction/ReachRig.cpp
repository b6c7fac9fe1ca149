/*
 * Shows the display model that matches the hand on offer, and on collection passes that hand to
 * the player's launchers. Play and restore share the same path, with isInit deciding only whether
 * a sound may be heard.
 */
#include "game/interaction/ReachRig.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/interaction/StretchHand.h"
#include "game/ui/SoundManager.h"

namespace {

void Show(const eng::Ref<eng::GameObject>& model, bool shown) {
    if (model) model->SetActive(shown);
}

}  // namespace

void ReachRig::Describe(eng::TypeBuilder<ReachRig>& t) {
    t.Inherit<CollectableObject>()
        .Field("blueBase", &ReachRig::blueBase)
        .Field("redBase", &ReachRig::redBase)
        .Field("greenBase", &ReachRig::greenBase)
        .Field("maceHand", &ReachRig::maceHand)
        .Field("hand", &ReachRig::hand);
}

void ReachRig::Start() {
    // Each model is set explicitly, shown or hidden, so whatever the scene left active is
    // overridden; Hand::Mace, for example, leaves only maceHand visible. Unassigned models are
    // skipped.
    Show(blueBase, hand == Hand::Blue);
    Show(redBase, hand == Hand::Red);
    Show(maceHand, hand == Hand::Mace);
    Show(greenBase, hand == Hand::Green);
}

void ReachRig::OnCollected(bool isInit) {
    StretchHand* launchers = StretchHand::OfPlayer();
    if (!launchers) eng::Log::Errorf("ReachRig '{}': no player launchers to give the hand to", name());
    // False when there are no launchers or ShowHand() refuses, and then no sound plays.
    const bool given = launchers && launchers->ShowHand(hand);
    // A pickup restored as collected when the chapter resumes gives its hand silently.
    if (given && !isInit && SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(AudioKey::ReachRig_On);
    // Restoring comes through here too, which keeps an already collected pickup from reappearing.
    gameObject().SetActive(false);
}

ENG_REGISTER_COMPONENT(ReachRig)
