// The boot loader's timed progress and held scene switch, and the F1 shortcut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BuildManager.h"
#include "game/core/SceneLoader.h"

namespace {

using Vex::Network::LoadSceneMode;
using Vex::Network::SceneLoader;

struct LoaderWorld {
    test::TestWorld w;
    eng::Text* text = nullptr;
    eng::Image* bar = nullptr;
    SceneLoader* loader = nullptr;

    LoaderWorld(double dt, float fakeTimeLoad, bool present) : w(dt) {
        w.engine.buildList = {"Boot", "Home"};
        w.engine.sceneBuilders["Boot"] = [](std::string&) { return true; };
        w.engine.sceneBuilders["Home"] = [](std::string&) {
            eng::Engine::Get().CreateObject("HomeMarker");
            return true;
        };
        EXPECT_TRUE(w.engine.LoadSceneNow("Boot"));
        text = w.Create("Percent")->AddComponent<eng::Text>();
        text->text = "0%";
        bar = w.Create("Bar")->AddComponent<eng::Image>();
        bar->fillAmount = 0;
        // The display outlives the switch, so the frame that switches can still be read.
        w.engine.DontDestroyOnLoad(&text->gameObject());
        w.engine.DontDestroyOnLoad(&bar->gameObject());
        w.engine.BeginBatch();  // fields first, as a scene file sets them
        loader = w.Create("Loader")->AddComponent<SceneLoader>();
        loader->loadingText = text;
        loader->fillImage = bar;
        loader->fakeTimeLoad = fakeTimeLoad;
        loader->present = present;
        w.engine.EndBatch();
    }
    std::string scene() { return eng::SceneManager::GetActiveScene().name(); }
};

struct ProgressCase {
    const char* name;
    double dt;
    float fakeTimeLoad;
    // Text after each frame from the third on (frames 1 and 2 only wait).
    std::vector<std::string> texts;
    int switchFrame;  // the frame at whose end "Home" is active
};

class LoaderProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(LoaderProgress, ShowsTimeDrivenPercentAndSwitchesWhenTheTimeIsUp) {
    const ProgressCase& c = GetParam();
    LoaderWorld lw(c.dt, c.fakeTimeLoad, true);
    lw.w.Step(2);
    EXPECT_EQ(lw.text->text, "0%");
    int frame = 2;
    for (const std::string& expected : c.texts) {
        lw.w.Step();
        ++frame;
        EXPECT_EQ(lw.text->text, expected) << "frame " << frame;
        EXPECT_LE(lw.bar->fillAmount, 1.f) << "frame " << frame;
        if (frame < c.switchFrame) {
            EXPECT_EQ(lw.scene(), "Boot") << "frame " << frame;
        }
    }
    EXPECT_FLOAT_EQ(lw.bar->fillAmount, 1.f);
    while (frame < c.switchFrame) {
        EXPECT_EQ(lw.scene(), "Boot") << "frame " << frame;
        lw.w.Step();
        ++frame;
    }
    EXPECT_EQ(lw.scene(), "Home");
    EXPECT_NE(lw.w.engine.Find("HomeMarker"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SceneLoader, LoaderProgress,
                         ::testing::Values(
                             // Frame 3 starts the load; each later frame adds its delta.
                             ProgressCase{"QuarterSteps", 0.125, 0.5f, {"0%", "25%", "50%", "75%", "100%"}, 7},
                             // 0.6 s would read 120%: the last step shows 100% instead.
                             ProgressCase{"OvershootIsNeverShown", 0.2, 0.5f, {"0%", "40%", "80%", "100%"}, 6},
                             // Nothing to wait for: full right after the two waiting frames; the engine still takes
                             // its one frame to load.
                             ProgressCase{"ZeroTimeIsFullAtOnce", 0.1, 0.f, {"100%"}, 4}),
                         [](const ::testing::TestParamInfo<ProgressCase>& i) { return std::string(i.param.name); });

TEST(SceneLoader, SilentLoadWaitsTheSameTimeWithoutTouchingTheDisplay) {
    LoaderWorld lw(0.125, 0.5f, false);
    lw.w.Step(6);
    EXPECT_EQ(lw.scene(), "Boot");
    EXPECT_EQ(lw.text->text, "0%");
    EXPECT_FLOAT_EQ(lw.bar->fillAmount, 0.f);
    lw.w.Step();
    EXPECT_EQ(lw.scene(), "Home");
}

TEST(SceneLoader, CallbackRunsRightAfterActivationIsAllowedBeforeTheSwitch) {
    LoaderWorld lw(0.1, 0.f, true);
    lw.loader->SetEnabled(false);  // no automatic load of "Home"; the routine still runs
    std::vector<std::string> seen;
    lw.loader->LoadScene("Home", LoadSceneMode::Single, [&] { seen.push_back(lw.scene()); });
    lw.w.Step(4);
    EXPECT_EQ(seen, std::vector<std::string>{"Boot"});
    EXPECT_EQ(lw.scene(), "Home");
}

TEST(SceneLoader, UnknownSceneEndsTheRoutineWithoutActivationOrCallback) {
    LoaderWorld lw(0.1, 0.f, true);
    lw.loader->SetEnabled(false);
    bool called = false;
    eng::LogCapture log;
    lw.loader->LoadScene("Nowhere", LoadSceneMode::Single, [&] { called = true; });
    lw.w.Step(5);
    EXPECT_FALSE(called);
    EXPECT_EQ(lw.scene(), "Boot");
    EXPECT_EQ(lw.text->text, "0%");
    EXPECT_TRUE(log.ContainsPart("Nowhere"));
}

TEST(BuildManager, F1ReloadsTheFirstSceneOfTheBuild) {
    test::TestWorld w;
    w.engine.buildList = {"First", "Other"};
    for (const char* n : {"First", "Other"}) w.engine.sceneBuilders[n] = [](std::string&) { return true; };
    ASSERT_TRUE(w.engine.LoadSceneNow("Other"));
    w.Create("Build")->AddComponent<BuildManager>();
    w.Step(3);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), "Other") << "nothing happens without the key";
    eng::Input::SetKey(eng::Key::F1, true);
    w.Step();
    eng::Input::SetKey(eng::Key::F1, false);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), "First");
}

}  // namespace
