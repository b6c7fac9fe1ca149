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
#include "game/interaction/QuestBoundObject.h"

namespace eng {
class BoxCollider;
class Collider;
}  // namespace eng

class Door : public QuestBoundObject {
public:
    bool needPassword = false;
    eng::Ref<eng::Transform> leaf;            // the moving part (none: nothing moves)
    eng::Vec3 openAngles{0, 90, 0};           // local Euler degrees added to the leaf when open
    float openDuration = 0.6f;                // seconds of the leaf's swing
    eng::Ref<eng::BoxCollider> doorCollider;  // blocks the doorway while enabled

    static void Describe(eng::TypeBuilder<Door>& t);

    void OnInteract() override;
    // Clears the code lock, then interacts.
    void UnlockPasword();
    // Shuts the door again (a closing platform); it will not open again by interaction.
    void CloseDoor();
    // Swings the leaf open and clears the doorway, with no quest gate (a closing platform
    // reopens its door for a revived player).
    void OpenDoor();

    void Awake() override;
    void OnTriggerEnter(eng::Collider& other) override;

protected:
    // Restored done: already open when the chapter resumes, silently and without a swing.
    void OnRestored(bool done) override;

private:
    eng::Routine ActualOpenIE();
    void SwingLeaf(bool open);
    void RememberClosedPose();

    eng::Quat closedRotation_{1, 0, 0, 0};
    bool closedKnown_ = false;
    bool reporting_ =
        false;  // inside the report to the quest  // closedRotation_ taken (a quest may open the door before Awake)
};
