// The singleton bases: which instance holds the slot, what survives a scene change, and what
// the lookups create or report.
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/store/Prefs.h"
#include "game/core/DestroyableSingleton.h"
#include "game/core/GameDataManager.h"
#include "game/core/PersistentSingleton.h"
#include "game/core/Singleton.h"

namespace {

namespace tools = Vex::Essentials::Scripts::Tools;

// Slot() reads the stored instance directly. Instance() creates an object when none exists, so it
// could not show that the slot is empty.
struct ToolManager : tools::Singleton<ToolManager> {
    static eng::Ref<ToolManager> Slot() { return _instance; }
};
struct ToolKeeper : tools::PersistentSingleton<ToolKeeper> {
    bool Enabled() const { return _enabled; }
};
struct ToolHumble : tools::HumbleSingleton<ToolHumble> {};
struct SceneManagerLike : DestroyableSingleton<SceneManagerLike> {};
struct Keeper : PersistentSingleton<Keeper> {};

// Two scenes, "A" and "B", each building one object per name listed for it.
struct TwoScenes : ::testing::Test {
    test::TestWorld w;
    template <typename T>
    void Put(const std::string& scene, const std::string& object) {
        // The old builder is copied into the lambda because the assignment below replaces the map
        // entry it came from. Each Put therefore adds one object after those listed earlier, and a
        // builder that fails stops the chain. A scene named for the first time yields an empty
        // function, hence the test of previous before the call.
        auto previous = w.engine.sceneBuilders[scene];
        w.engine.sceneBuilders[scene] = [previous, object](std::string& error) {
            if (previous && !previous(error)) return false;
            eng::Engine::Get().CreateObject(object)->AddComponent<T>();
            return true;
        };
    }
    // The load is requested first and the active scene is checked only after one frame, so callers
    // see the state at the end of the new scene's first frame. A failed ASSERT here returns from
    // this helper only.
    void Switch(const std::string& scene) {
        ASSERT_TRUE(eng::SceneManager::LoadScene(scene));
        w.Step();
        ASSERT_EQ(eng::SceneManager::GetActiveScene().name(), scene);
    }
};

TEST_F(TwoScenes, GamePersistentCopyInALaterSceneDestroysItself) {
    Put<Keeper>("A", "first");
    Put<Keeper>("B", "copy");
    ASSERT_TRUE(w.engine.LoadSceneNow("A"));
    // No frame has run since the load: the slot must already be filled by building the scene.
    Keeper* first = Keeper::Instance.Get();
    ASSERT_NE(first, nullptr);
    Switch("B");
    EXPECT_EQ(Keeper::Instance.Get(), first);
    EXPECT_NE(w.engine.Find("first"), nullptr) << "the first survives the scene change";
    EXPECT_EQ(w.engine.Find("copy"), nullptr) << "the copy is gone by the end of its first frame";
}

TEST_F(TwoScenes, LaterGameDataManagerLeavesTheFirstInChargeAndMakesNoRecords) {
    eng::Prefs::Close();  // a fresh store in memory
    Put<GameDataManager>("A", "GameDataManager");
    Put<GameDataManager>("B", "GameDataManager");
    ASSERT_TRUE(w.engine.LoadSceneNow("A"));
    GameDataManager* first = GameDataManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    Switch("B");
    EXPECT_EQ(GameDataManager::Instance.Get(), first);
    EXPECT_EQ(w.engine.FindObjectsOfType<GameDataManager>().size(), 1u);
    // The count covers the whole engine, so records made by the copy would show up as a second
    // PlayerData.
    EXPECT_EQ(w.engine.FindObjectsOfType<PlayerData>().size(), 1u) << "the copy never became enabled";
    eng::Prefs::Close();
}

TEST_F(TwoScenes, DestroyableSlotFollowsTheSceneAndReadsEmptyOnceItsObjectIsGone) {
    Put<SceneManagerLike>("A", "a");
    // Scene B succeeds but builds nothing, so no new manager can refill the slot and hide the loss
    // of the one from A.
    w.engine.sceneBuilders["B"] = [](std::string&) { return true; };
    Put<SceneManagerLike>("C", "c");
    ASSERT_TRUE(w.engine.LoadSceneNow("A"));
    EXPECT_EQ(SceneManagerLike::Instance.Get(), w.engine.Find("a")->GetComponent<SceneManagerLike>());
    Switch("B");
    EXPECT_FALSE(SceneManagerLike::Instance) << "a destroyed manager compares equal to empty";
    Switch("C");
    EXPECT_EQ(SceneManagerLike::Instance.Get(), w.engine.Find("c")->GetComponent<SceneManagerLike>());
}

TEST_F(TwoScenes, ToolkitPersistentKeepsTheFirstAndCreatesANamedObjectWhenMissing) {
    // Scene A is left empty so that the first Instance() call finds nothing and has to create the
    // object.
    w.engine.sceneBuilders["A"] = [](std::string&) { return true; };
    ASSERT_TRUE(w.engine.LoadSceneNow("A"));
    ToolKeeper* made = ToolKeeper::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "[PersistentSingleton-ToolKeeper]");
    EXPECT_TRUE(made->Enabled());
    // B's builder is installed after the created object exists, so the copy is the newcomer and
    // must give way.
    Put<ToolKeeper>("B", "copy");
    Switch("B");
    EXPECT_EQ(ToolKeeper::Instance(), made);
    EXPECT_EQ(w.engine.Find("copy"), nullptr);
}

TEST(ToolkitSingleton, NewestInstanceWinsAndLookupCreatesOneWhenNoneExists) {
    test::TestWorld w;
    ToolManager* made = ToolManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "[Singleton-ToolManager]");
    // The newer component takes the slot as soon as it is added, with no frame in between. This is
    // the reverse of the persistent kind, where the first one stays.
    ToolManager* newer = w.Create("newer")->AddComponent<ToolManager>();
    EXPECT_EQ(ToolManager::Instance(), newer);
    EXPECT_NE(w.engine.Find("[Singleton-ToolManager]"), nullptr) << "nothing is destroyed";
}

TEST(ToolkitSingleton, AnInstanceMadeWhileNotPlayingDoesNotTakeTheSlot) {
    test::TestWorld w;
    // The flag has to be cleared before the component is added, since that is when an instance
    // would take the slot.
    w.engine.app().isPlaying = false;
    w.Create("preview")->AddComponent<ToolManager>();
    EXPECT_FALSE(ToolManager::Slot());
}

TEST(ToolkitHumbleSingleton, FindsTheSceneInstanceButNeverCreatesOne) {
    test::TestWorld w;
    {
        eng::LogCapture log;
        EXPECT_EQ(ToolHumble::Instance(), nullptr);
        EXPECT_TRUE(log.Contains("The HumbleSingleton is not found (NULL) on scene"));
    }
    // The failed lookup above must leave no object behind, so the engine still holds none.
    EXPECT_EQ(w.engine.objects().size(), 0u);
    ToolHumble* h = w.Create("humble")->AddComponent<ToolHumble>();
    EXPECT_EQ(ToolHumble::Instance(), h);
}

}  // namespace
