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
    // Switching a launcher on always finds it home, wherever its hand was.
    _isShot = false;
    _isReadyToShot = true;
    _canShoot = true;
    if (hand) _startPos = hand->localPosition();
}

void HandShot::Start() {
    if (hand) originRotation = hand->localRotation();
}

bool HandShot::MaceShown() const { return Shown(maceHand); }
bool HandShot::GreenShown() const { return Shown(greenHand); }

void HandShot::ShowSpecialHand(Hand which) {
    if (redHand) redHand->SetActive(false);
    if (maceHand) maceHand->SetActive(which == Hand::Mace);
    if (greenHand) greenHand->SetActive(which == Hand::Green);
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
    if (!eng::Physics::Raycast(cam.position(), cam.forward(), hit, kRange, kShootableLayers)) {
        // Nothing to aim at: the launcher stays home and ready.
        _isShot = false;
        _isReadyToShot = true;
        _canShoot = true;
        target_.Reset();
        return;
    }
    target_ = hit.collider;
    if (MaceShown()) isMaceShooting = true;
    PlaySfx(AudioKey::Reachrig_Shoot);
    // The palm tip lands on the hit point. The target is fixed now: the hand does not follow
    // an object that moves while it flies.
    const eng::Vec3 tipOffset = (point ? point->position() : hand->position()) - hand->position();
    const eng::Vec3 destination = hit.point - tipOffset;
    eng::Ref<HandShot> self(this);
    eng::Tween::Move(hand.Get(), destination, hit.distance / handSpeed).SetEase(eng::Ease::Linear).OnComplete([self] {
        if (self) self->OnArrived();
    });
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
        else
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
