/*
 * Checks scene switching and the game clock inside a small test world. The fixture registers two
 * scenes whose builders make one object with a destroy counter, then loads the first, so a test
 * can tell from object names and the counter what a switch removed. A load asked for through the
 * scene manager takes effect when a frame is stepped, not at the call. The clock test stands apart
 * and uses its own world with a longer frame.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"

namespace {

// The count is static because a test reads it after the instance is gone; the fixture sets it back
// to zero before a test runs.
struct Marker : eng::Behaviour {
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

struct SceneFixture : ::testing::Test {
    test::TestWorld w;
    void SetUp() override {
        Marker::destroyed = 0;
        w.engine.buildList = {"First", "Second"};
        for (const char* n : {"First", "Second"}) {
            const std::string name = n;
            // The name is captured by value, since the builder runs long after this pass of the
            // loop has ended.
            w.engine.sceneBuilders[name] = [name](std::string&) {
                eng::Engine::Get().CreateObject(name + "-object")->AddComponent<Marker>();
                return true;
            };
        }
        ASSERT_TRUE(w.engine.LoadSceneNow("First"));
    }
};

TEST_F(SceneFixture, SyncLoadSwitchesAtFrameEndAndKeepsPersistentObjects) {
    auto* keeper = w.Create("keeper");
    w.engine.DontDestroyOnLoad(keeper);
    eng::Ref<eng::GameObject> keep(keeper);
    EXPECT_TRUE(eng::SceneManager::LoadScene(1));
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), "First");  // not under a running frame
    w.Step();
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), "Second");
    EXPECT_EQ(eng::SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(w.engine.Find("First-object"), nullptr);
    EXPECT_NE(w.engine.Find("Second-object"), nullptr);
    // One, for the marker of First: the marker of Second is still alive and the keeper carries
    // none.
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_TRUE(keep);
}

TEST_F(SceneFixture, AsyncLoadWaitsForActivationThenCompletes) {
    auto op = eng::SceneManager::LoadSceneAsync("Second");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    bool completed = false;
    op->completed = [&] { completed = true; };
    w.Step(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), "First");
    op->allowSceneActivation = true;
    w.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), "Second");
}

TEST_F(SceneFixture, UnknownNamesFailClearlyAndChangeNothing) {
    eng::LogCapture log;
    EXPECT_FALSE(eng::SceneManager::LoadScene("Missing"));
    EXPECT_EQ(eng::SceneManager::LoadSceneAsync("Missing"), nullptr);
    // The build list has two entries, so the indexes that can load are 0 and 1.
    EXPECT_FALSE(eng::SceneManager::LoadScene(7));
    w.Step();
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), "First");
    EXPECT_TRUE(log.ContainsPart("'Missing' couldn't be loaded"));
    EXPECT_TRUE(log.ContainsPart("build index 7"));
}

TEST_F(SceneFixture, BuilderFailureIsLogged) {
    w.engine.sceneBuilders["Broken"] = [](std::string& error) {
        error = "wall.json: object 'Wall': unknown component type 'Brick'";
        return false;
    };
    eng::LogCapture log;
    w.engine.LoadSceneNow("Broken");
    EXPECT_TRUE(log.ContainsPart("unknown component type 'Brick'"));
}

TEST(Time, ScaledAndUnscaledClocksAndFixedSteps) {
    test::TestWorld w(0.05);
    w.engine.time().fixedDeltaTime = 0.02f;
    struct Counter : eng::Behaviour {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = w.Create("c")->AddComponent<Counter>();
    w.Step(4);  // 0.2 s of game time = 10 fixed steps
    EXPECT_EQ(c->fixed, 10);
    EXPECT_NEAR(eng::Time::time(), 0.2, 1e-6);
    eng::Time::SetTimeScale(0.5f);
    // Two frames of 0.05 * 0.5 = 0.025 s bring game time to 0.25 s, which holds 12 whole fixed
    // steps of 0.02 s.
    w.Step(2);
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.025f);
    EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 0.05f);
    EXPECT_NEAR(eng::Time::time(), 0.25, 1e-6);
    EXPECT_NEAR(eng::Time::unscaledTime(), 0.3, 1e-6);
    EXPECT_EQ(c->fixed, 12);
    EXPECT_EQ(eng::Time::frameCount(), 6);
    // A huge frame is capped: no spiral of catch-up steps.
    eng::Time::SetTimeScale(1);
    w.engine.Step(10.0);
    EXPECT_EQ(c->fixed, 12 + w.engine.time().maxFixedStepsPerFrame);
}

}  // namespace
