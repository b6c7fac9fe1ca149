#include "game/interaction/GrabSwitchPoint.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/core/BaseQuest.h"
#include "game/core/GameManager.h"
#include "game/interaction/Tags.h"

void GrabSwitchPoint::Describe(eng::TypeBuilder<GrabSwitchPoint>& t) {
    t.Inherit<CollectableObject>()
        .Field("isRotate", &GrabSwitchPoint::isRotate)
        .Field("endPos", &GrabSwitchPoint::endPos);
}

eng::Vec3 GrabSwitchPoint::GetEndPos() const {
    if (endPos) return endPos->position();
    // Without a landing point the swing ends on the anchor itself.
    eng::Log::Errorf("GrabSwitchPoint '{}' has no endPos", name());
    return transform().position();
}

bool GrabSwitchPoint::OfReachedQuest() const {
    const BaseQuest* quest = GetQuest();
    const GameManager* gm = GameManager::Instance.Get();
    return quest && gm && quest->indexQuest <= gm->CurrentQuest();
}

void GrabSwitchPoint::OnTriggerEnter(eng::Collider& other) {
    // Only the hands count; the player's body passing the anchor does not.
    if (Tags::IsHand(other) && !_isCollect) CollectableObject::OnInteract();
}

void GrabSwitchPoint::OnCollected(bool) { _isCollect = true; }

ENG_REGISTER_COMPONENT(GrabSwitchPoint)
