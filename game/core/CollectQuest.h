#pragma once
// A quest of things to collect or switch: complete once every one of its collectables has
// been done, in any order; then its exit door opens.
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/BaseQuest.h"

class CollectableObject;
class Door;

class CollectQuest : public BaseQuest {
public:
    std::vector<eng::Ref<CollectableObject>> collectableObjects;  // numbered 0..n-1
    eng::Ref<Door> outDoor;                                       // number -1; may be empty

    static void Describe(eng::TypeBuilder<CollectQuest>& t);

    void Init(int questIndex, bool isCleared) override;
    void OnDoStep(int indexInQuest) override;
    void OnComplete() override;

    int StepsDone() const override { return static_cast<int>(_completeObjects.size()); }
    int StepCount() const override { return static_cast<int>(collectableObjects.size()); }

    // Numbers done so far in this run, ascending.
    const std::vector<int>& CompleteObjects() const { return _completeObjects; }

protected:
    std::vector<int> _completeObjects;
};
