#include "tools/KillVolumeLint.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "engine/physics/Collider.h"
#include "game/core/Constant.h"
#include "game/interaction/DeathItem.h"

namespace tools {
namespace {

// Narrower than this in X or Z, a top face holds no player (walls, rails, sills).
constexpr float kStandWidth = 0.6f;
// Bounds read back from the physics world are a hair off the file's numbers.
constexpr float kSlack = 0.01f;

struct Box {
    eng::Vec3 min, max;
};

Box BoundsOf(const eng::Collider& c) {
    Box b;
    c.GetWorldBounds(b.min, b.max);
    return b;
}

bool Walkable(const eng::Collider& c, const eng::Transform& player) {
    if (!c.enabled() || !c.gameObject().activeInHierarchy() || c.isTrigger || c.attachedRigidbody()) return false;
    if (c.layer() == Constant::LAYER_NOT_WALKABLE) return false;
    if (c.transform().IsChildOf(&player)) return false;
    const Box b = BoundsOf(c);
    return b.max.x - b.min.x >= kStandWidth && b.max.z - b.min.z >= kStandWidth;
}

// The volume is under the surface's top and covers its whole footprint.
bool Catches(const Box& volume, const Box& floor) {
    return volume.max.y <= floor.max.y + kSlack && volume.min.x <= floor.min.x + kSlack &&
           volume.max.x >= floor.max.x - kSlack && volume.min.z <= floor.min.z + kSlack &&
           volume.max.z >= floor.max.z - kSlack;
}

std::string PathOf(const eng::GameObject& go) {
    std::string p = go.name();
    for (const eng::Transform* t = go.transform().parent(); t; t = t->parent()) p = t->name() + "/" + p;
    return p;
}

}  // namespace

void CheckKillVolumes(eng::Engine& engine, const std::string& file, std::vector<LintProblem>& out) {
    // Only a scene with a player can be fallen out of.
    auto* motor = engine.FindObjectOfType<eng::KinematicCharacterMotor>();
    if (!motor) return;
    std::vector<Box> volumes;
    for (auto* death : engine.FindObjectsOfType<DeathItem>())
        for (auto* c : death->gameObject().GetComponents<eng::Collider>())
            if (c->isTrigger && c->enabled()) volumes.push_back(BoundsOf(*c));
    for (auto* c : engine.FindObjectsOfType<eng::Collider>()) {
        if (!Walkable(*c, motor->transform())) continue;
        const Box floor = BoundsOf(*c);
        bool caught = false;
        for (const Box& v : volumes) caught = caught || Catches(v, floor);
        if (!caught)
            out.push_back({file, "object '" + PathOf(c->gameObject()) +
                                     "': the player can walk off its edge and fall outside every kill volume; "
                                     "place a DeathItem trigger (prefab Props/KillVolume) under all of it"});
    }
}

}  // namespace tools
