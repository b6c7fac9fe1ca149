// A toy taken in a chapter stays taken when the chapter is resumed from the save, and comes
// back when a cleared chapter is replayed. Each run is a new world over the same store file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PropWorld.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/store/Prefs.h"
#include "game/core/IngamePanelManager.h"
#include "game/interaction/AdsItem.h"
#include "game/interaction/SavedPickup.h"
#include "game/interaction/Tags.h"

namespace {

using proptest::ChapterWorld;

// The store file the runs share; removed at the end.
struct SaveDir {
    std::string path = (std::filesystem::path(::testing::TempDir()) /
                        ("tansy-pickups-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                           .string();
    SaveDir() { std::filesystem::remove_all(path); }
    ~SaveDir() {
        eng::Prefs::Close();
        std::filesystem::remove_all(path);
    }
};

// One play of chapter 0 (three quests) on the saved store, with a toy in each of two rooms
// under the same name.
struct PickupRun {
    ChapterWorld world;
    SavedPickup* toy = nullptr;
    SavedPickup* otherToy = nullptr;
    AdsItem* reward = nullptr;  // the reward item prefab, claimed on the claim panel

    explicit PickupRun(const SaveDir& save) {
        eng::Prefs::Open(save.path);
        world.player().Init();  // the records as the store file has them
        world.AddPlainQuests(3);
        toy = Pickup("Room1");
        otherToy = Pickup("Room2");
        eng::SceneFile::InstantiatePrefab("IngameCanvas");
        if (eng::GameObject* go = eng::SceneFile::InstantiatePrefab("Props/AdsItem")) {
            go->transform().SetPosition({40, 0, 40});  // away from the player's body
            reward = go->GetComponent<AdsItem>();
        }
        world.StartChapter(0);
        world.w.Step();
    }
    ~PickupRun() { eng::Prefs::Close(); }

    SavedPickup* Pickup(const std::string& room) {
        eng::GameObject* parent = world.w.Create(room);
        return world.w.Create("Toy", &parent->transform())->AddComponent<SavedPickup>();
    }
    // What the pickup does when the player takes it.
    static void Take(SavedPickup* p) {
        p->MarkTaken();
        p->gameObject().SetActive(false);
    }
};

}  // namespace

TEST(SavedPickup, ATakenToyStaysTakenWhenTheChapterResumes) {
    SaveDir save;
    {
        PickupRun run(save);
        EXPECT_TRUE(run.toy->gameObject().activeSelf());
        PickupRun::Take(run.toy);
        run.world.Advance();  // quest 1 reached and saved
    }
    {
        PickupRun run(save);
        ASSERT_EQ(run.world.gm->CurrentQuest(), 1) << "resumed from the save";
        EXPECT_FALSE(run.toy->gameObject().activeSelf());
        EXPECT_TRUE(run.otherToy->gameObject().activeSelf()) << "a toy of the same name in another room";
    }
}

TEST(SavedPickup, AClaimedRewardItemIsNotOfferedAgainWhenTheChapterResumes) {
    SaveDir save;
    {
        PickupRun run(save);
        ASSERT_NE(run.reward, nullptr);
        ASSERT_TRUE(run.reward->gameObject().activeSelf());
        eng::GameObject* body = run.world.w.Create("Body");
        body->SetTag(Tags::Player);
        run.reward->OnTriggerEnter(*body->AddComponent<eng::SphereCollider>());
        IngamePanelManager::Instance()->ActiveClaimPanel(false);
        run.world.Advance();
    }
    PickupRun run(save);
    ASSERT_NE(run.reward, nullptr);
    EXPECT_FALSE(run.reward->gameObject().activeSelf());
}

// A cleared chapter starts over from its first quest on every replay, and its toys with it;
// a toy taken during a replay is not remembered either.
TEST(SavedPickup, AClearedChapterIsReplayedWithItsToysBack) {
    SaveDir save;
    {
        PickupRun run(save);
        PickupRun::Take(run.toy);
        for (int q = 0; q < 3; ++q) run.world.Advance();
        ASSERT_TRUE(run.world.gm->isCleared);
    }
    for (int replay = 0; replay < 2; ++replay) {
        SCOPED_TRACE(replay);
        PickupRun run(save);
        EXPECT_TRUE(run.toy->gameObject().activeSelf());
        EXPECT_EQ(eng::Prefs::GetString(SavedPickup::kStoreKey), "{}") << "the chapter's marks are dropped";
        PickupRun::Take(run.toy);
    }
}
