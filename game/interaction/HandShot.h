#pragma once
// One launcher of the backpack rig: fires its hand along the camera's aim, flies it to the
// point hit, leaves it on what it hit (acting on it by the object's tag) and brings it home on
// the next press.
//
//   state       _isShot  _isReadyToShot  _canShoot
//   Home        false    true            true
//   Flying out  true     false           false      presses ignored
//   Attached    true     false           true       a press recalls
//   Returning   false    false           true       presses ignored
//
// Tag actions on arrival: FreeItem returns at once; ElectricObj charges the green hand;
// SwingObj swings the player to the anchor of the current quest; Decor is pushed away (left
// launcher) or pulled in front of the camera (right launcher) while the hand returns. The
// mace returns at once.
//
// Closed door leaves are no targets but stop the aim: a hand aimed at one comes straight
// back. A flying hand that meets a wall or a leaf before its target (a door shut behind the
// aim) stops there and comes back.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/data/Json.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/Constant.h"
#include "game/interaction/Hand.h"

namespace eng {
class Camera;
class Collider;
class MeshRenderer;
}  // namespace eng

class HandShot : public eng::Behaviour {
public:
    static constexpr float kRange = 500.f;  // the aiming ray's length
    static constexpr int kShootableLayers = 1 << Constant::LAYER_HAND_TARGET;
    static constexpr int kBlockingLayers = 1 << Constant::LAYER_NOT_WALKABLE;  // door leaves
    static constexpr float kPushForce = 500.f;                                 // blue hand on a Decor object
    static constexpr float kPullDistance = 1.5f;  // right hand on a Decor object: in front of the camera

    Hand type = Hand::Blue;          // Blue on the left launcher, anything else on the right
    eng::Ref<eng::Transform> hand;   // the flying hand; a child of the launcher at rest
    eng::Ref<eng::Transform> point;  // the palm tip, placed on the hit point
    bool isMaceShooting = false;
    eng::Ref<eng::MeshRenderer> skinHand;  // its material's "_EMISSION" glows while charged
    eng::Ref<eng::GameObject> maceHand;    // the right-hand models (empty on the left launcher)
    eng::Ref<eng::GameObject> redHand;
    eng::Ref<eng::GameObject> greenHand;
    eng::Ref<eng::GameObject> electricFx;  // shown while charged; may be empty
    eng::Ref<eng::Camera> fpsCam;          // origin and direction of the aim
    eng::Quat originRotation{1, 0, 0, 0};  // the hand's local rest rotation
    float handSpeed = 30.f;                // units per second, out and back
    eng::RaycastHit hit;                   // the last hit

    static void Describe(eng::TypeBuilder<HandShot>& t);

    // Fire when home, recall when attached; ignored while the hand is flying either way.
    void Shoot();
    // Shows the right-hand model for `which`: mace or green, else neither (the red model is
    // always hidden here).
    void ShowSpecialHand(Hand which);
    // Back to the plain right hand: the red model shown, the mace and green ones hidden.
    void ShowRedHand();

    bool HasElectric() const { return _hasElectric; }
    bool IsMaceShooting() const { return isMaceShooting; }
    bool IsShot() const { return _isShot; }
    bool IsReadyToShot() const { return _isReadyToShot; }
    bool CanShoot() const { return _canShoot; }
    // Which right-hand model is up (both false: the red one, or none).
    bool MaceShown() const;
    bool GreenShown() const;
    const eng::Vec3& StartPos() const { return _startPos; }
    // The collider the hand is on (or flying to); empty at home.
    eng::Collider* Target() const { return target_.Get(); }

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Fire();
    void Recall();
    void OnArrived();
    // Each step of the flight out: stops the hand at a wall or leaf it meets on the way.
    void CheckFlight();
    eng::Vec3 TipPosition() const;
    void RefreshElectric();

    eng::Vec3 _startPos{0, 0, 0};
    bool _isShot = false;
    bool _isReadyToShot = true;
    bool _canShoot = true;
    bool _hasElectric = false;
    float recallDuration_ = 0;
    bool restKnown_ = false;        // _startPos and originRotation taken
    bool blocked_ = false;          // the aim met a door leaf: the hand comes back from it
    eng::TweenHandle flight_;       // the flight out
    eng::Vec3 flightTip_{0, 0, 0};  // the palm tip after the last flight step
    // The hit collider, held weakly: it may be destroyed while the hand flies to it.
    eng::Ref<eng::Collider> target_;
};
