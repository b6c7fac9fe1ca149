/*
 * One flag ties the plate to its door: the player's touch sets it and closes the door, a revive
 * clears it and opens the door. While it is set, further touches do nothing.
 */
#include "game/interaction/DecorPlatform.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/core/RevivePanel.h"
#include "game/interaction/Tags.h"
#include "game/minigames/Door.h"

void DecorPlatform::Describe(eng::TypeBuilder<DecorPlatform>& t) {
    // Set where the prefab is placed; a plate without a door does nothing.
    t.Field("door", &DecorPlatform::door);
}

void DecorPlatform::Awake() {
    RevivePanel::OnRevive.Add([this] { OnRevived(); }, this);
}

// The handler captures this, so it must be off the list before the object is gone.
void DecorPlatform::OnDestroy() { RevivePanel::OnRevive.RemoveOwner(this); }

void DecorPlatform::OnTriggerEnter(eng::Collider& other) {
    if (_isClose || !other.CompareTag(Tags::Player)) return;
    _isClose = true;
    if (door) door->CloseDoor();
}

void DecorPlatform::OnRevived() {
    if (!_isClose) return;
    _isClose = false;
    if (door) door->OpenDoor();
}

ENG_REGISTER_COMPONENT(DecorPlatform)
