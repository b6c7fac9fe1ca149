#include "game/interaction/HandConnector.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/interaction/Tags.h"

namespace {
constexpr float kStep = 0.4f;
}

void HandConnector::Describe(eng::TypeBuilder<HandConnector>& t) {
    t.Inherit<HoldableObject>()
        .Field("connectorType", &HandConnector::type)  // "type" names the component in scene files
        .Field("handImg", &HandConnector::handImg)
        .Field("blueHandImg", &HandConnector::blueHandImg)
        .Field("redHandImg", &HandConnector::redHandImg)
        .Field("lightHandImg", &HandConnector::lightHandImg)
        .Field("loadingImg", &HandConnector::loadingImg);
}

void HandConnector::Start() {
    // The quest has bound and set up the plate by now; a plate restored as done keeps its
    // completed look instead of being shown idle.
    if (_state)
        ToCompletedState();
    else
        ToResetState();
}

bool HandConnector::Accepts(const eng::Collider& other) const {
    return type == HandConnectorType::blue ? other.CompareTag(Tags::BlueHand) : other.CompareTag(Tags::RedHand);
}

void HandConnector::OnTriggerEnter(eng::Collider& other) {
    if (Accepts(other)) ContactBegan(other);
}

void HandConnector::OnTriggerExit(eng::Collider& other) {
    if (Accepts(other)) ContactEnded(other);
}

void HandConnector::ToResetState() {
    SetFill(0);
    SetSymbol(type == HandConnectorType::red ? redHandImg : blueHandImg);
}

void HandConnector::ToCompletedState() {
    SetFill(1);
    SetSymbol(lightHandImg);
}

eng::Routine HandConnector::OnHolding() {
    for (int i = 0; i < kRingSteps; ++i) {
        co_await eng::Seconds{kStep * 0.6f};
        SetFill(static_cast<float>(i + 1) / kRingSteps);
    }
    // A plate of a later quest stops here, ring full; the next contact change resets it.
    if (!QuestActive()) co_return;
    co_await eng::Seconds{std::max(holdingTime - kStep * kRingSteps, 0.f)};
    _state = !_state;
    if (_state) {
        SetSymbol(lightHandImg);
        ReportStep();
    }
}

void HandConnector::SetFill(float fill) {
    fill_ = fill;
    const int count = static_cast<int>(loadingImg.size());
    const int lit = static_cast<int>(std::lround(fill * static_cast<float>(count)));
    for (int i = 0; i < count; ++i)
        if (eng::SpriteRenderer* s = loadingImg[static_cast<size_t>(i)].Get()) s->SetEnabled(i < lit);
}

void HandConnector::SetSymbol(const std::string& texture) {
    if (!handImg) return;
    handImg->sprite = eng::Sprite{};  // the named texture is what the plate shows
    handImg->texture = texture;
}

ENG_REGISTER_COMPONENT(HandConnector)
ENG_ENUM_NAMES(HandConnectorType, {"blue", HandConnectorType::blue}, {"red", HandConnectorType::red})
