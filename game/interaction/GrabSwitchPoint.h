#pragma once
// The anchor of a swing (tagged SwingObj). A hand landing on it counts as collecting it (quest
// gate and state as for any collectable); the anchor stays visible. The swing itself is started
// by the hand's arrival and carried out by the player's swing mover.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Json.h"
#include "game/interaction/CollectableObject.h"

class GrabSwitchPoint : public CollectableObject {
public:
    bool isRotate = false;            // the player spins one full turn during the swing
    eng::Ref<eng::Transform> endPos;  // where the swing lands the player

    static void Describe(eng::TypeBuilder<GrabSwitchPoint>& t);

    bool IsRotate() const { return isRotate; }
    eng::Vec3 GetEndPos() const;
    bool IsCollect() const { return _isCollect; }
    // Bound to a quest the chapter has reached (the current one or an earlier one): only such
    // an anchor swings the player. An earlier one counts because the grab that completes the
    // anchor's own quest may be heard before the hand's arrival, which then starts the swing.
    bool OfReachedQuest() const;

    void OnTriggerEnter(eng::Collider& other) override;

protected:
    void OnCollected(bool isInit) override;

private:
    bool _isCollect = false;
};
