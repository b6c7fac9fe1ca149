#pragma once
// A reward item lying in the world. Walking into it opens the claim panel for its item and
// hides it; what the player gets is the claim panel's business.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Collider;
class MeshRenderer;
}  // namespace eng

class AdsItem : public eng::Behaviour {
public:
    int id = 0;                                 // the reward item; indexes the item meshes and pictures
    eng::Ref<eng::MeshRenderer> _meshRenderer;  // shows the item's mesh

    static void Describe(eng::TypeBuilder<AdsItem>& t);

    // Takes its mesh before the first frame, once every object of the scene (the saved-data
    // manager among them) has woken, whatever their order in the file.
    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
};
