#include "game/interaction/HandShot.h"

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/interaction/CharacterSwing.h"
#include "game/interaction/GrabSwitchPoint.h"
#include "game/interaction/Tags.h"
#include "game/ui/SoundManager.h"

namespace {

void PlaySfx(AudioKey key) {
    if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(key);
}

bool Shown(const eng::Ref<eng::GameObject>& model) { return model && model->activeSelf(); }

}  // namespace

void HandShot::Describe(eng::TypeBuilder<HandShot>& t) {
    t.Field("handType", &HandShot::type)  // "type" names the component in scene files
        .Field("hand", &HandShot::hand)
        .Required()
        .Field("point", &HandShot::point)
        .Required()
        .Field("skinHand", &HandShot::skinHand)
        .Field("maceHand", &HandShot::maceHand)
        .Field("redHand", &HandShot::redHand)
        .Field("greenHand", &HandShot::greenHand)
        .Field("electricFx", &HandShot::electricFx)
        .Field("fpsCam", &HandShot::fpsCam)
        .Required()
        .Field("handSpeed", &HandShot::handSpeed);
}

void HandShot::OnEnable() {
    // Switching a launcher on always finds it home. The rest pose is the one the hand had the
    // first time; a hand left out when the launcher went off is put back in it.
    _isShot = false;
    _isReadyToShot = true;
    _canShoot = true;
    isMaceShooting = false;
    blocked_ = false;
    target_.Reset();
    if (!hand) return;
    if (!restKnown_) {
        _startPos = hand->localPosition();
        originRotation = hand->localRotation();
        restKnown_ = true;
        return;
    }
    eng::Tween::Kill(hand.Get());
    hand->SetParent(&transform(), true);
    hand->SetLocalPosition(_startPos);
    hand->SetLocalRotation(originRotation);
}

void HandShot::Start() {
    if (hand && !restKnown_) originRotation = hand->localRotation();
}

void HandShot::LateUpdate() {
    // The object the hand rides on is being destroyed, and would take the hand with it at the
    // frame's end, or was put away (a pickup taken by the hand's touch), hiding the hand with
    // it: take it off now and bring it home.
    if (!hand || !_isShot) return;
    if (!hand->gameObject().IsDestroying() && hand->gameObject().activeInHierarchy()) return;
    hand->SetParent(&transform(), true);
    if (hand->gameObject().IsDestroying()) return;  // the launcher itself is going
    flight_.Kill();
    isMaceShooting = false;
    _canShoot = true;
    Recall();
}

bool HandShot::MaceShown() const { return Shown(maceHand); }
bool HandShot::GreenShown() const { return Shown(greenHand); }

void HandShot::ShowSpecialHand(Hand which) {
    if (redHand) redHand->SetActive(false);
    if (maceHand) maceHand->SetActive(which == Hand::Mace);
    if (greenHand) greenHand->SetActive(which == Hand::Green);
}

void HandShot::ShowRedHand() {
    ShowSpecialHand(Hand::Red);
    if (redHand) redHand->SetActive(true);
}

void HandShot::Shoot() {
    if (!_canShoot) return;  // flying out
    if (_isShot) {
        Recall();
        return;
    }
    if (_isReadyToShot) Fire();
    // Otherwise returning: the press is ignored.
}

void HandShot::Fire() {
    if (!hand || !fpsCam) {
        eng::Log::Errorf("HandShot '{}' needs its hand and camera to fire", name());
        return;
    }
    _isShot = true;
    _isReadyToShot = false;
    _canShoot = false;

    const eng::Transform& cam = fpsCam->transform();
    if (!eng::Physics::Raycast(cam.position(), cam.forward(), hit, kRange, kShootableLayers | kBlockingLayers)) {
        // Nothing to aim at: the launcher stays home and ready.
        _isShot = false;
        _isReadyToShot = true;
        _canShoot = true;
        target_.Reset();
        return;
    }
    target_ = hit.collider;
    blocked_ = (kShootableLayers & (1 << hit.collider->gameObject().layer())) == 0;
    if (MaceShown()) isMaceShooting = true;
    PlaySfx(AudioKey::Reachrig_Shoot);
    // The palm tip lands on the hit point. The target is fixed now: the hand does not follow
    // an object that moves while it flies.
    const eng::Vec3 tipOffset = (point ? point->position() : hand->position()) - hand->position();
    const eng::Vec3 destination = hit.point - tipOffset;
    eng::Ref<HandShot> self(this);
    flightTip_ = TipPosition();
    flight_ = eng::Tween::Move(hand.Get(), destination, hit.distance / handSpeed)
                  .SetEase(eng::Ease::Linear)
                  .OnUpdate([self] {
                      if (self) self->CheckFlight();
                  })
                  .OnComplete([self] {
                      if (self) self->OnArrived();
                  });
}

eng::Vec3 HandShot::TipPosition() const { return point ? point->position() : hand->position(); }

void HandShot::CheckFlight() {
    if (!hand || !_isShot || _canShoot) return;
    const eng::Vec3 from = flightTip_;
    const eng::Vec3 to = TipPosition();
    flightTip_ = to;
    const eng::Vec3 step = to - from;
    const float length = glm::length(step);
    if (length < 1e-5f) return;
    // What the target is made of does not count, nor anything touching the point aimed at.
    constexpr float kArrivalSlack = 0.05f;
    eng::Collider* aimed = target_.Get();
    const eng::Rigidbody* aimedBody = aimed ? aimed->attachedRigidbody() : nullptr;
    const eng::GameObject* aimedObject = aimed ? &aimed->gameObject() : nullptr;
    const eng::RaycastHit* first = nullptr;
    const auto hits = eng::Physics::RaycastAll(from, step / length, length, kShootableLayers | kBlockingLayers);
    for (const eng::RaycastHit& h : hits) {
        if (!h.collider || h.collider == aimed || &h.collider->gameObject() == aimedObject) continue;
        if (aimedBody && h.collider->attachedRigidbody() == aimedBody) continue;
        if (glm::length(h.point - hit.point) < kArrivalSlack) continue;
        if (!first || h.distance < first->distance) first = &h;
    }
    if (!first) return;
    flight_.Kill();
    hand->SetPosition(hand->position() + (first->point - to));
    isMaceShooting = false;
    _canShoot = true;
    Recall();
}

void HandShot::Recall() {
    _isShot = false;
    target_.Reset();
    if (!hand) {
        // The hand went down with the object it was on.
        eng::Log::Errorf("HandShot '{}' has lost its hand", name());
        _isReadyToShot = true;
        return;
    }
    PlaySfx(AudioKey::Reachrig_Shoot);
    hand->SetParent(&transform(), true);
    const float distance = glm::length(_startPos - hand->localPosition());
    recallDuration_ = distance / handSpeed;
    eng::Ref<HandShot> self(this);
    eng::Tween::LocalMove(hand.Get(), _startPos, recallDuration_).SetEase(eng::Ease::Linear).OnComplete([self] {
        if (self) self->_isReadyToShot = true;
    });
    hand->SetLocalRotation(originRotation);
}

void HandShot::OnArrived() {
    _canShoot = true;
    isMaceShooting = false;
    eng::Collider* collider = target_.Get();
    if (blocked_) {
        // A closed door leaf: nothing to hold on to.
        Shoot();
        return;
    }
    // The object aimed at was destroyed or put away while the hand flew: nothing to hold on
    // to, so the hand comes straight back instead of riding on something gone from play.
    if (!collider || !collider->gameObject().activeInHierarchy()) {
        Shoot();
        return;
    }
    hand->SetParent(&collider->transform(), true);
    if (MaceShown()) {
        Shoot();
        return;
    }

    eng::Rigidbody* body = collider->attachedRigidbody();
    eng::GameObject& hitObject = body ? body->gameObject() : collider->gameObject();
    const std::string& tag = hitObject.tag();

    // Landing anywhere but on a receiver spends the green hand's charge.
    if (GreenShown() && _hasElectric && tag != Tags::ElectricReceiver) {
        _hasElectric = false;
        RefreshElectric();
    }

    if (tag == Tags::FreeItem) {
        Shoot();
    } else if (tag == Tags::ElectricObj) {
        if (GreenShown()) {
            _hasElectric = true;
            RefreshElectric();
        }
    } else if (tag == Tags::SwingObj) {
        GrabSwitchPoint* grab = hitObject.GetComponent<GrabSwitchPoint>();
        GameManager* gm = GameManager::Instance.Get();
        CharacterSwing* swing = gm && gm->character ? gm->character->GetComponent<CharacterSwing>() : nullptr;
        if (!grab)
            eng::Log::Errorf("HandShot: swing anchor '{}' has no GrabSwitchPoint", hitObject.name());
        else if (!swing)
            eng::Log::Error("HandShot: the player has no CharacterSwing to swing with");
        else if (grab->OfReachedQuest())  // a later quest's anchor would break the quest order
            swing->Move(grab->transform().position(), grab->GetEndPos(), grab->IsRotate());
    } else if (tag == Tags::Decor) {
        const eng::Vec3 normal = hit.normal;
        Shoot();
        if (type == Hand::Blue) {
            // Pushed away from the player.
            if (eng::Rigidbody* pushed = collider->GetComponent<eng::Rigidbody>())
                pushed->AddForce(normal * -kPushForce, eng::ForceMode::Force);
        } else if (fpsCam) {
            // Pulled to just in front of the camera, arriving with the hand.
            const eng::Transform& cam = fpsCam->transform();
            eng::Tween::Move(&hitObject.transform(), cam.position() + cam.forward() * kPullDistance, recallDuration_)
                .SetEase(eng::Ease::Linear);
        }
    }
    // Any other tag: the hand stays until the next press.
}

void HandShot::RefreshElectric() {
    if (!electricFx) return;
    electricFx->SetActive(_hasElectric);
    if (_hasElectric) {
        PlaySfx(AudioKey::ElectricCharge);
        if (skinHand) skinHand->material()->EnableKeyword("_EMISSION");
    } else if (skinHand) {
        skinHand->material()->DisableKeyword("_EMISSION");
    }
}

ENG_REGISTER_COMPONENT(HandShot)
ENG_ENUM_NAMES(Hand, {"Blue", Hand::Blue}, {"Red", Hand::Red}, {"Mace", Hand::Mace}, {"Green", Hand::Green},
               {"NoneRight", Hand::NoneRight})
