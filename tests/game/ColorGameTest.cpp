// The colour memory machine and its quest: levels of growing sequences, pads judged only while
// the machine waits for them, the death panel on a wrong pad, and a quest that completes once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChapterWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/minigames/ColorGame.h"
#include "game/minigames/ColorGameQuest.h"
#include "game/minigames/ColorPad.h"
#include "game/minigames/Door.h"

namespace {

using flowtest::ChapterWorld;

const std::vector<eng::Color> kColors{{0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}};

// A colour quest (optionally behind a code-locked exit) and its machine with four pads, then
// `after` plain quests; the chapter starts at saved quest `savedQuest`.
struct ColorWorld {
    ChapterWorld world;
    ColorGameQuest* quest = nullptr;
    ColorGame* game = nullptr;
    std::vector<ColorPad*> pads;
    eng::MeshRenderer* panel = nullptr;
    eng::GameObject* diePanel = nullptr;
    Door* door = nullptr;

    explicit ColorWorld(int savedQuest = 0, bool lockedExit = false) {
        quest = world.AddQuest<ColorGameQuest>("ColorQuest");
        world.AddQuest<flowtest::PlainQuest>();
        world.Save(0, savedQuest);
        auto& w = world.w;
        w.engine.BeginBatch();
        eng::GameObject* machine = w.Create("ColorMachine");
        panel = w.Create("Panel", &machine->transform())->AddComponent<eng::MeshRenderer>();
        auto* caption = w.Create("Caption", &machine->transform())->AddComponent<eng::Text>();
        game = machine->AddComponent<ColorGame>();
        game->colorPanelRenderer = panel;
        game->notification = caption;
        game->colors = kColors;
        for (int i = 0; i < 4; ++i) {
            eng::GameObject* go = w.Create(fmt::format("Pad{}", i), &machine->transform());
            go->AddComponent<eng::BoxCollider>()->isTrigger = true;
            pads.push_back(go->AddComponent<ColorPad>());
            game->colorPads.emplace_back(pads.back());
        }
        quest->computer = game;
        if (lockedExit) {
            eng::GameObject* doorGo = w.Create("Exit");
            door = doorGo->AddComponent<Door>();
            door->leaf = &w.Create("Leaf", &doorGo->transform())->transform();
            door->doorCollider = doorGo->AddComponent<eng::BoxCollider>();
            door->needPassword = true;
            quest->outDoor = door;
        }
        diePanel = w.Create("DiePanel", &world.panels->transform());
        diePanel->SetActive(false);
        world.panels->diePanel = diePanel;
        w.engine.EndBatch();
        world.StartChapter(0);
    }

    // Runs until the machine waits for the pads (at most a level's showing).
    void WaitForPads() {
        for (int i = 0; i < 1000 && game->gState != ColorGameState::Playing; ++i) world.w.Run(0.02);
        ASSERT_EQ(game->gState, ColorGameState::Playing);
    }
    // A hand hits pad `id`; the press animation then runs out.
    void Hit(int id) {
        pads[static_cast<size_t>(id)]->OnTriggerEnter(*world.blueHand);
        world.w.Run(0.5);
    }
    // Repeats the shown sequence, read off the panel as a player would.
    void Repeat(const std::vector<int>& shown) {
        for (int id : shown) Hit(id);
    }
    // Colour indices as they appear on the panel while a level is shown.
    std::vector<int> WatchLevel() {
        std::vector<int> shown;
        eng::Color last = ColorGame::kIdleColor;
        for (int i = 0; i < 1000 && game->gState != ColorGameState::Playing; ++i) {
            world.w.Run(0.02);
            const eng::Color c = panel->material()->GetColor("_Color");
            if (c == last) continue;
            last = c;
            for (int k = 0; k < 4; ++k)
                if (c == kColors[static_cast<size_t>(k)]) shown.push_back(k);
        }
        return shown;
    }
    int WrongPadFor(int id) const { return (id + 1) % 4; }
};

TEST(ColorGame, EachLevelShowsOneMoreColourAndTheFourthWinsTheQuest) {
    ColorWorld c(0, true);
    c.game->OnTriggerEnter(*c.world.body);
    EXPECT_EQ(c.game->Caption(), "START");
    struct Level {
        size_t colours;
        std::string captionAfter;
    };
    const std::vector<Level> levels{{1, "LEVEL: 1"}, {2, "LEVEL: 2"}, {3, "LEVEL: 3"}, {4, ""}};
    for (const Level& level : levels) {
        SCOPED_TRACE(level.colours);
        const std::vector<int> shown = c.WatchLevel();
        ASSERT_EQ(shown.size(), level.colours);
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]);
        EXPECT_EQ(c.panel->material()->GetColor("_Color"), ColorGame::kIdleColor);
        EXPECT_EQ(c.world.gm->CurrentQuest(), 0);
        c.world.Silence();
        c.Repeat(shown);
        if (!level.captionAfter.empty()) {
            EXPECT_EQ(c.game->Caption(), level.captionAfter);
        }
    }
    EXPECT_EQ(c.world.Sounding(), (std::vector<std::string>{"Win", "Door_Open"}));
    EXPECT_TRUE(c.game->IsWon());
    EXPECT_EQ(c.world.gm->CurrentQuest(), 1);
    c.world.w.Run(0.5);
    EXPECT_TRUE(c.door->GetState());
    EXPECT_FALSE(c.diePanel->activeSelf());
}

TEST(ColorGame, PadsAreIgnoredWhileASequenceIsShownButStillMove) {
    ColorWorld c;
    c.game->Play();
    c.world.w.Run(ColorGame::kFirstWait + 0.1);  // the one colour is on the panel
    ASSERT_EQ(c.game->gState, ColorGameState::Waiting);
    ASSERT_EQ(c.game->answer.size(), 1u);
    const int colour = c.game->answer.front();
    for (int id : {colour, c.WrongPadFor(colour)}) {
        c.pads[static_cast<size_t>(id)]->OnTriggerEnter(*c.world.redHand);
        EXPECT_TRUE(c.pads[static_cast<size_t>(id)]->isPressed);
    }
    EXPECT_EQ(c.game->answer.size(), 1u);
    EXPECT_FALSE(c.diePanel->activeSelf());
    c.WaitForPads();
    c.Hit(colour);
    EXPECT_EQ(c.game->Caption(), "LEVEL: 1");
}

TEST(ColorGame, OnlyAHandPressesAPadAndASecondHitDuringThePressIsNotJudged) {
    ColorWorld c;
    c.game->Play();
    c.Repeat(c.WatchLevel());
    const std::vector<int> shown = c.WatchLevel();
    ColorPad* first = c.pads[static_cast<size_t>(shown[0])];
    first->OnTriggerEnter(*c.world.untagged);
    EXPECT_FALSE(first->isPressed);
    first->OnTriggerEnter(*c.world.blueHand);
    c.world.w.Run(0.1);
    first->OnTriggerEnter(*c.world.redHand);  // would be wrong if judged: the next colour differs
    EXPECT_FALSE(c.diePanel->activeSelf());
    c.world.w.Run(0.5);
    c.Hit(shown[1]);
    EXPECT_EQ(c.game->Caption(), "LEVEL: 2");
}

TEST(ColorGame, AWrongPadOpensTheDeathPanelAndWalkingInRestartsAtTheFirstLevel) {
    ColorWorld c;
    c.game->Play();
    c.Repeat(c.WatchLevel());
    const std::vector<int> second = c.WatchLevel();
    c.Hit(second[0]);
    c.world.Silence();
    c.Hit(c.WrongPadFor(second[1]));
    EXPECT_TRUE(c.diePanel->activeSelf());
    EXPECT_EQ(c.game->Caption(), "WRONG!");
    EXPECT_EQ(c.world.Sounding(), std::vector<std::string>{"Lose"});
    EXPECT_EQ(c.game->gState, ColorGameState::Playing);
    EXPECT_EQ(c.game->answer.size(), 1u);

    c.game->OnTriggerEnter(*c.world.body);
    EXPECT_EQ(c.game->Caption(), "START");
    EXPECT_EQ(c.game->level, 0);
    EXPECT_EQ(c.WatchLevel().size(), 1u);
}

TEST(ColorGame, WalkingInDuringAShowingStartsOneFreshSequence) {
    ColorWorld c;
    c.game->Play();
    c.world.w.Run(ColorGame::kFirstWait + 0.1);
    c.game->Play();
    EXPECT_EQ(c.WatchLevel().size(), 1u);
    EXPECT_EQ(c.game->answer.size(), 1u);
}

// Before: walking into the locked exit completed the quest unplayed; a cleared quest's machine
// won again after a resume advanced the chapter past the current quest; a won machine played on.
TEST(ColorGameQuest, CompletesOnlyFromItsWonMachineAndOnlyOnce) {
    {
        ColorWorld c(0, true);
        c.door->OnTriggerEnter(*c.world.body);
        c.world.w.Run(1);
        EXPECT_EQ(c.world.gm->CurrentQuest(), 0);
        EXPECT_FALSE(c.door->GetState());
    }
    {
        ColorWorld c(1);  // resumed past the colour quest
        ASSERT_TRUE(c.game->IsWon());
        c.game->Play();
        EXPECT_NE(c.game->Caption(), "START");
        c.quest->OnDoStep(0);
        c.quest->OnComplete();
        EXPECT_EQ(c.world.gm->CurrentQuest(), 1);
    }
    {
        ColorWorld c;
        c.game->Play();
        for (int level = 0; level < 4; ++level) c.Repeat(c.WatchLevel());
        ASSERT_EQ(c.world.gm->CurrentQuest(), 1);
        c.quest->OnDoStep(0);
        EXPECT_EQ(c.world.gm->CurrentQuest(), 1);
        c.game->OnTriggerEnter(*c.world.body);
        EXPECT_EQ(c.game->Caption(), "");
        c.world.w.Run(3);
        EXPECT_TRUE(c.game->answer.empty());
    }
}

TEST(ColorGame, InteractingWithTheMachineChangesNothing) {
    ColorWorld c;
    c.game->OnInteract();
    c.world.w.Run(3);
    EXPECT_TRUE(c.game->answer.empty());
    EXPECT_EQ(c.game->gState, ColorGameState::Playing);
}

}  // namespace
