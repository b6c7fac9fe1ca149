#pragma once
// The exit door of a quest, optionally code-locked. Its quest opens it on completion; a door
// with needPassword reports to its quest instead (when the player walks into it, or when the
// quest interacts with it), and the quest decides when it opens.
//
// The door leaf swings on a tween: from its pose at load to that pose turned by openAngles.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/data/Json.h"
#include "game/interaction/IInteractableObject.h"

namespace eng {
class BoxCollider;
class Collider;
}  // namespace eng

class Door : public IInteractableObject {
public:
    bool needPassword = false;
    eng::Ref<eng::Transform> leaf;            // the moving part (none: nothing moves)
    eng::Vec3 openAngles{0, 90, 0};           // local Euler degrees added to the leaf when open
    float openDuration = 0.6f;                // seconds of the leaf's swing
    eng::Ref<eng::BoxCollider> doorCollider;  // blocks the doorway while enabled

    static void Describe(eng::TypeBuilder<Door>& t);

    void SetUp_DefaultState(int index, bool defaultState) override;
    void OnInteract() override;
    void SetUp_DefaultState(BaseQuest* baseQuest, int index, bool defaultState) override;
    // Clears the code lock, then interacts.
    void UnlockPasword();
    // Shuts the door again (a closing platform); it will not open again by interaction.
    void CloseDoor();

    void Awake() override;
    void OnTriggerEnter(eng::Collider& other) override;

    bool GetState() const { return _state; }  // counts as open
    int IndexInQuest() const { return _indexInQuest; }
    BaseQuest* GetQuest() const { return _quest.Get(); }  // the quest that bound it

private:
    void OpenDoor();
    eng::Routine ActualOpenIE();
    void SwingLeaf(bool open);
    void RememberClosedPose();

    bool _state = false;
    eng::Ref<BaseQuest> _quest;
    int _indexInQuest = -1;
    eng::Quat closedRotation_{1, 0, 0, 0};
    bool closedKnown_ = false;  // closedRotation_ taken (a quest may open the door before Awake)
};
