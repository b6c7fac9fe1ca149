#pragma once
// A contact plate that one particular hand must hold. Its ring lights in six steps over the
// first 1.44 s of the hold; a plate of a later quest fills its ring but does not complete
// until a contact is made once its quest is current.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/interaction/HoldableObject.h"

namespace eng {
class SpriteRenderer;
}

enum class HandConnectorType { blue = 0, red = 1 };

class HandConnector : public HoldableObject {
public:
    static constexpr int kRingSteps = 6;

    HandConnectorType type = HandConnectorType::blue;  // the hand it accepts; "connectorType" in scene files
    eng::Ref<eng::SpriteRenderer> handImg;             // the hand symbol on the plate
    std::string blueHandImg;                           // texture names of the symbols
    std::string redHandImg;
    std::string lightHandImg;  // shown once completed
    // The progress ring, drawn as world sprites around the symbol that light in turn: with a
    // fill f, the first round(f * count) are shown.
    std::vector<eng::Ref<eng::SpriteRenderer>> loadingImg;

    static void Describe(eng::TypeBuilder<HandConnector>& t);

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void ToResetState() override;
    void ToCompletedState() override;
    eng::Routine OnHolding() override;

    float FillAmount() const { return fill_; }  // the ring's progress, 0..1

private:
    bool Accepts(const eng::Collider& other) const;
    void SetFill(float fill);
    void SetSymbol(const std::string& texture);

    float fill_ = 0;
};
