/*
 * Sprays and sends out the product held in the machine. OnTriggerEnter remembers the product,
 * Product checks power, load and product before starting PaintIE, and that routine paints, moves
 * the product and uses up the load after its wait. PaintIE reads the hand only after waiting, so a
 * product that enters during the spray is the one painted.
 */
#include "game/interaction/MachinePainter.h"

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/interaction/GreenHand.h"
#include "game/interaction/Machine3D.h"
#include "game/ui/SoundManager.h"

namespace {
void PlaySfx(AudioKey key) {
    if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(key);
}
}  // namespace

void MachinePainter::Describe(eng::TypeBuilder<MachinePainter>& t) {
    t.Inherit<Machine>()
        .Field("endPos", &MachinePainter::endPos)
        .Field("smokePaint", &MachinePainter::smokePaint)
        .Field("hand", &MachinePainter::hand)
        .Field("paintMat", &MachinePainter::paintMat);
}

void MachinePainter::Start() {
    if (smokePaint) smokePaint->SetActive(false);
}

void MachinePainter::OnTriggerEnter(eng::Collider& other) {
    if (!other.CompareTag(Machine3D::kProductTag)) return;
    other.transform().SetParent(&transform());
    // The newest arrival replaces the one remembered before.
    hand = &other.gameObject();
}

void MachinePainter::Product() {
    if (!hasMaterial || !isActive || !hand) return;
    PlaySfx(AudioKey::Spray);
    if (smokePaint) smokePaint->SetActive(true);
    StartRoutine(PaintIE());
}

eng::Routine MachinePainter::PaintIE() {
    co_await eng::Seconds{2.f};
    if (smokePaint) smokePaint->SetActive(false);
    // The hand may have been taken away during the spray.
    if (hand) {
        Paint(*hand);
        if (endPos)
            eng::Tween::Move(&hand->transform(), endPos->position(), 1.f);
        else
            eng::Log::Errorf("MachinePainter '{}' has no endPos", name());
    }
    // Cleared whether or not a hand was left to paint, so the spray costs its load either way.
    hasMaterial = false;
}

void MachinePainter::Paint(eng::GameObject& product) {
    if (GreenHand* green = product.GetComponent<GreenHand>()) {
        green->Paint();
        return;
    }
    if (!paintMat) {
        eng::Log::Errorf("MachinePainter '{}': the hand '{}' has no GreenHand to paint, and there is no paintMat",
                         name(), product.name());
        return;
    }
    // The body's material is the one to cover; eyes, lamps and trims keep theirs.
    const std::vector<eng::MeshRenderer*> parts = product.GetComponentsInChildren<eng::MeshRenderer>(true);
    // Calling front() on an empty vector is undefined, so a product without renderers ends here.
    if (parts.empty()) return;
    // Held in its own pointer because the loop also replaces the first part's material. With parts
    // red, black, red, the body is red: the first and third get the coat and black stays.
    const eng::MaterialPtr body = parts.front()->sharedMaterial();
    for (eng::MeshRenderer* part : parts)
        if (part->sharedMaterial() == body) part->SetMaterial(paintMat);
}

ENG_REGISTER_COMPONENT(MachinePainter)
