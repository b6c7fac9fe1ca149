#pragma once
// A wall switch: touched by the player or a hand, it reports its quest step and lights up
// (its body and its lamp take their "on" materials). It stays in view; a switch restored as
// already on lights up silently.
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/interaction/CollectableObject.h"

class Switch : public CollectableObject {
public:
    eng::Ref<eng::MeshRenderer> switchMesh;
    eng::Ref<eng::MeshRenderer> lightMesh;
    eng::MaterialPtr defaultMaterial;
    eng::MaterialPtr onSwitchMaterial;
    eng::MaterialPtr onLightMaterial;

    static void Describe(eng::TypeBuilder<Switch>& t);

protected:
    void OnCollected(bool isInit) override;
};
