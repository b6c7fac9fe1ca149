#include "game/interaction/Machine3D.h"

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"
#include "game/ui/SoundManager.h"

namespace {
void PlaySfx(AudioKey key) {
    if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(key);
}
}  // namespace

void Machine3D::Describe(eng::TypeBuilder<Machine3D>& t) {
    t.Inherit<Machine>()
        .Field("hand", &Machine3D::hand)
        .Field("circle", &Machine3D::circle)
        .Field("sourcePlace", &Machine3D::sourcePlace)
        .Field("endPlace", &Machine3D::endPlace);
}

void Machine3D::Product() {
    if (!hasMaterial || !isActive || isMaking) return;
    if (!hand || !circle || !sourcePlace || !endPlace) {
        eng::Log::Errorf("Machine3D '{}' needs hand, circle, sourcePlace and endPlace to make a hand", name());
        return;
    }
    isMaking = true;
    PlaySfx(AudioKey::HandMachineRunning);
    eng::Ref<Machine3D> self(this);
    eng::Tween::Rotate(&circle->transform(), {360, 0, 0}, 2.f, eng::RotateMode::FastBeyond360).OnComplete([self] {
        if (self) self->FinishProduct();
    });
}

void Machine3D::FinishProduct() {
    // The template may have gone with its scene object while the wheel turned; the run still
    // ends, so the machine is not stuck making forever.
    if (hand && sourcePlace && endPlace) {
        if (eng::GameObject* copy = eng::SceneFile::Instantiate(*hand)) {
            copy->transform().SetPositionAndRotation(sourcePlace->position(), eng::Quat(1, 0, 0, 0));
            PlaySfx(AudioKey::ConveyourSound);
            eng::Tween::Move(&copy->transform(), endPlace->position(), 1.f);
            copy->SetTag(kProductTag);
            // A product that is itself a step of a quest (a toy off the line) reports to the
            // template's quest; the template stays hidden so only its copies can be taken.
            auto* step = hand->GetComponent<QuestBoundObject>();
            auto* made = copy->GetComponent<QuestBoundObject>();
            if (step && made && step->GetQuest()) made->SetUp_DefaultState(step->GetQuest(), step->indexInQuest, false);
            copy->SetActive(true);
        }
    }
    hasMaterial = false;
    isMaking = false;
}

ENG_REGISTER_COMPONENT(Machine3D)
