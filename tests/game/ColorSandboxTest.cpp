// The colour machine as shipped in the mini-game sandbox scene: its prefab is wired to the
// screen, the pads and the scene's panels, and a wrong pad brings up the death panel with the
// jump-scare overlay.
#include <gtest/gtest.h>

#include "SavedDataFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneFile.h"
#include "game/core/GameManager.h"
#include "game/core/MiniGameQuest.h"
#include "game/minigames/ColorGame.h"
#include "game/minigames/ColorPad.h"

namespace {

eng::GameObject* Find(const std::string& root, const std::string& path) {
    eng::GameObject* r = eng::Engine::Get().Find(root);
    eng::Transform* t = r ? r->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// The shipped sandbox scene, loaded as the game loads it, two frames in.
struct SandboxWorld : gametest::SavedDataScope {
    bool loaded = false;
    SandboxWorld() {
        w.engine.buildList = {"MiniGames"};
        eng::SceneFile::InstallSceneResolver();
        loaded = w.engine.LoadSceneNow("MiniGames");
        w.Step(2);
    }
};

TEST(ColorSandbox, AWrongPadShowsTheDiePanelAndTheScareThenTheRevivePanel) {
    SandboxWorld s;
    ASSERT_TRUE(s.loaded);
    eng::GameObject* machineGo = Find("ColorQuest", "ColorGame");
    ASSERT_TRUE(machineGo);
    auto* game = machineGo->GetComponent<ColorGame>();
    ASSERT_TRUE(game);
    ASSERT_EQ(game->colorPads.size(), 4u);
    for (size_t i = 0; i < game->colorPads.size(); ++i) EXPECT_EQ(game->colorPads[i]->PadID(), static_cast<int>(i));
    eng::GameObject* die = Find("IngameCanvas", "DiePanel");
    eng::GameObject* scare = Find("IngameCanvas", "ScareOverlay");
    ASSERT_TRUE(die && scare);
    EXPECT_FALSE(die->activeSelf());

    game->Play();
    for (int i = 0; i < 300 && game->gState != ColorGameState::Playing; ++i) s.w.Step(1);
    ASSERT_EQ(game->gState, ColorGameState::Playing);
    ASSERT_EQ(game->answer.size(), 1u);
    game->OnPressColorPad((game->answer.front() + 1) % 4);
    EXPECT_TRUE(die->activeSelf());
    EXPECT_TRUE(scare->activeSelf());
    EXPECT_EQ(game->Caption(), "WRONG!");
    // The scare plays out on real time and hands over to the revive panel.
    eng::GameObject* revive = Find("IngameCanvas", "RevivePanel");
    ASSERT_TRUE(revive);
    for (int i = 0; i < 600 && !revive->activeSelf(); ++i) s.w.Step(1);
    EXPECT_TRUE(revive->activeSelf());
    EXPECT_FALSE(die->activeSelf());
}

// A mini-game quest counts step 0 only from its won machine: the exit door reports step 0 too,
// and walking into a code-locked one used to win the game unplayed. In the shipped sandbox, a
// step 0 reported to each quest while its machine is unplayed completes nothing.
TEST(MiniGamesSandbox, AStepBeforeTheMachineIsWonCompletesNoQuest) {
    SandboxWorld s;
    ASSERT_TRUE(s.loaded);
    ASSERT_TRUE(GameManager::Instance);
    for (const char* path : {"ColorQuest", "QuestRps", "WheelGame/WheelQuest", "HoleQuest"}) {
        SCOPED_TRACE(path);
        const std::string p = path;
        const size_t slash = p.find('/');
        eng::GameObject* go =
            slash == std::string::npos ? eng::Engine::Get().Find(p) : Find(p.substr(0, slash), p.substr(slash + 1));
        ASSERT_TRUE(go);
        auto* quest = go->GetComponent<MiniGameQuest>();
        ASSERT_TRUE(quest);
        quest->OnDoStep(0);
        s.w.Step(1);
        EXPECT_EQ(GameManager::Instance->CurrentQuest(), 0);
    }
}

}  // namespace
