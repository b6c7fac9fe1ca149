#pragma once
// Chapter props in a small chapter scene: a quest that writes down the steps its objects
// report, props built in code with their trigger volumes, and the hand machine, painter and
// buttons wired up as a scene would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChapterWorld.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/BaseQuest.h"
#include "game/interaction/IInteractableObject.h"

namespace proptest {

using flowtest::ChapterWorld;

// Binds its objects as a quest does (numbers 0..n-1, done when the quest is cleared) and keeps
// every number they report, repeats included.
struct StepQuest : BaseQuest {
    std::vector<eng::Ref<IInteractableObject>> objects;
    std::vector<int> steps;
    void Init(int questIndex, bool isCleared) override {
        BaseQuest::Init(questIndex, isCleared);
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]) objects[i]->SetUp_DefaultState(this, static_cast<int>(i), isCleared);
    }
    void OnDoStep(int indexInQuest) override { steps.push_back(indexInQuest); }
};

// A prop object with its trigger volume.
template <typename T>
T* MakeProp(ChapterWorld& world, const std::string& name, const eng::Vec3& position = {0, 0, 0}) {
    eng::GameObject* go = world.w.Create(name);
    go->transform().SetPosition(position);
    go->AddComponent<eng::BoxCollider>()->isTrigger = true;
    return go->template AddComponent<T>();
}

inline eng::MeshRenderer* MakeRenderer(ChapterWorld& world, const std::string& name, eng::Transform* parent,
                                       const eng::MaterialPtr& material) {
    auto* r = world.w.Create(name, parent)->AddComponent<eng::MeshRenderer>();
    r->materials = {material};
    return r;
}

inline int CountOf(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const auto& l : lines) n += l == text;
    return n;
}

// Degrees between two rotations.
inline float AngleBetween(const eng::Quat& a, const eng::Quat& b) {
    const float d = std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.f * std::acos(d));
}

inline void ExpectNear(const eng::Vec3& got, const eng::Vec3& want, const char* what, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

}  // namespace proptest
