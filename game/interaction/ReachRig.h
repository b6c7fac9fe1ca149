#pragma once
// A launcher pickup: collecting it gives the player its hand (and that hand's button). A
// pickup restored as already collected when a chapter resumes gives the hand silently.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/interaction/CollectableObject.h"
#include "game/interaction/Hand.h"

class ReachRig : public CollectableObject {
public:
    eng::Ref<eng::GameObject> blueBase;  // display models, one shown by `hand`
    eng::Ref<eng::GameObject> redBase;
    eng::Ref<eng::GameObject> greenBase;
    eng::Ref<eng::GameObject> maceHand;
    Hand hand = Hand::Blue;  // the hand it gives

    static void Describe(eng::TypeBuilder<ReachRig>& t);

    void Start() override;

protected:
    void OnCollected(bool isInit) override;
};
