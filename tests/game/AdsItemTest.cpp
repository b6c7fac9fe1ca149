// The reward item in the world: it wears its item's mesh and, walked into, offers its item on
// the claim panel and goes away.
#include <gtest/gtest.h>

#include "SavedDataFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/ClaimItemPanel.h"
#include "game/core/IngamePanelManager.h"
#include "game/interaction/AdsItem.h"
#include "game/interaction/Tags.h"

namespace {

// Builds a world with a saved-data manager, a three-entry mesh list and the in-game canvas, then
// checks a pickup from both ends: the mesh it takes on its first frame and the claim it opens on
// contact. Place gives a pickup from its prefab, and Toucher gives a tagged collider to hand to
// it. The mesh list has to be set before a pickup takes its first step. The time scale is global,
// so the destructor sets it back to 1 for the next test.
struct AdsItemWorld : gametest::SavedDataScope {
    IngamePanelManager* panels = nullptr;
    AdsItemWorld() {
        StartManager();
        manager->adsItemInfor.meshRenderersAdsItem = {"sphere", "box", "capsule"};
        eng::SceneFile::InstantiatePrefab("IngameCanvas");
        panels = IngamePanelManager::Instance();
        w.Step();
    }
    ~AdsItemWorld() { eng::Time::SetTimeScale(1); }
    AdsItem* Place() {
        eng::GameObject* go = eng::SceneFile::InstantiatePrefab("Props/AdsItem");
        EXPECT_NE(go, nullptr);
        return go ? go->GetComponent<AdsItem>() : nullptr;
    }
    eng::Collider* Toucher(const std::string& tag) {
        eng::GameObject* go = w.Create(tag);
        go->SetTag(tag);
        return go->AddComponent<eng::SphereCollider>();
    }
};

// The id and the renderer are filled in between BeginBatch and EndBatch, before the first Step.
// The id is a zero-based index: 2 picks the third entry, "capsule".
TEST(AdsItem, WearsItsItemsMesh) {
    AdsItemWorld a;
    a.w.engine.BeginBatch();
    eng::GameObject* go = a.w.Create("Pickup");
    auto* item = go->AddComponent<AdsItem>();
    auto* mesh = a.w.Create("Mesh", &go->transform())->AddComponent<eng::MeshRenderer>();
    item->id = 2;
    item->_meshRenderer = mesh;
    a.w.engine.EndBatch();
    a.w.Step();
    EXPECT_EQ(mesh->mesh, "capsule");
}

// With three meshes the valid ids are 0 to 2, so 3 is the first one past the end. The capture is
// opened before the Step that logs the error.
TEST(AdsItem, AnIdOutsideTheMeshListIsAnError) {
    AdsItemWorld a;
    eng::LogCapture log;
    a.w.engine.BeginBatch();
    eng::GameObject* go = a.w.Create("Pickup");
    auto* item = go->AddComponent<AdsItem>();
    item->_meshRenderer = a.w.Create("Mesh", &go->transform())->AddComponent<eng::MeshRenderer>();
    item->id = 3;
    a.w.engine.EndBatch();
    a.w.Step();
    EXPECT_TRUE(log.ContainsPart("item 3 has no mesh"));
}

// Calls OnTriggerEnter directly, so neither physics nor a frame is involved. The two wrong tags go
// first, while the panel is still closed; after the player's touch it would stay open and hide a
// wrong pickup.
TEST(AdsItem, ThePlayerWalkingInOpensTheClaimForItsItem) {
    AdsItemWorld a;
    AdsItem* item = a.Place();
    ASSERT_NE(item, nullptr);
    item->id = 1;
    for (const char* other : {"BlueHand", "Untagged"}) {
        item->OnTriggerEnter(*a.Toucher(other));
        EXPECT_FALSE(a.panels->claimPanel->gameObject().activeSelf()) << other << " does not pick it up";
    }
    item->OnTriggerEnter(*a.Toucher(Tags::Player));
    EXPECT_TRUE(a.panels->claimPanel->gameObject().activeSelf());
    EXPECT_EQ(a.panels->claimPanel->_itemId, 1);
    EXPECT_EQ(a.panels->claimPanel->itemIcon->spriteName, a.panels->claimPanel->sprites[1]);
    EXPECT_FALSE(item->gameObject().activeSelf());
}

}  // namespace
