// The colour machine as shipped in the mini-game sandbox scene: its prefab is wired to the
// screen, the pads and the scene's panels, and a wrong pad brings up the death panel with the
// jump-scare overlay.
#include <gtest/gtest.h>

#include "SavedDataFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneFile.h"
#include "game/minigames/ColorGame.h"
#include "game/minigames/ColorPad.h"

namespace {

eng::GameObject* Find(const std::string& root, const std::string& path) {
    eng::GameObject* r = eng::Engine::Get().Find(root);
    eng::Transform* t = r ? r->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

TEST(ColorSandbox, AWrongPadShowsTheDiePanelWithTheScareOverlay) {
    gametest::SavedDataScope s;
    s.w.engine.buildList = {"MiniGames"};
    eng::SceneFile::InstallSceneResolver();
    ASSERT_TRUE(s.w.engine.LoadSceneNow("MiniGames"));
    s.w.Step(2);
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
}

}  // namespace
