// The hole game on its own machine in a small chapter: monsters sliding out on the spawner's
// clock, hands knocking them back, the winning hit, a monster held at the rim losing, and the
// shared canvas's jump-scare running from the die panel to the revive panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChapterWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SceneFile.h"
#include "game/minigames/FuzzleGameQuest.h"
#include "game/minigames/FuzzleHoleGame.h"
#include "game/minigames/FuzzleInHole.h"
#include "game/minigames/FuzzleUI.h"

namespace {

using flowtest::ChapterWorld;

constexpr double kFrame = 0.02;
int Frames(double seconds) { return static_cast<int>(seconds / kFrame + 0.5); }

// Lines the log receives while it lives, debug lines included.
struct LogLines {
    std::vector<std::string> lines;
    eng::LogLevel before = eng::Log::MinLevel();
    int sink = eng::Log::AddSink([this](eng::LogLevel, const std::string& l) { lines.push_back(l); });
    LogLines() { eng::Log::SetMinLevel(eng::LogLevel::Debug); }
    ~LogLines() {
        eng::Log::RemoveSink(sink);
        eng::Log::SetMinLevel(before);
    }
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

// A hole game of three monsters as the first quest of a chapter, a second quest after it, and
// a die panel under the chapter's panels.
struct HoleWorld : ChapterWorld {
    FuzzleGameQuest* quest = nullptr;
    FuzzleHoleGame* game = nullptr;
    std::vector<FuzzleInHole*> fuzzles;
    eng::Collider* rim = nullptr;
    eng::GameObject* diePanel = nullptr;

    HoleWorld() : ChapterWorld(kFrame) {
        eng::Random::Seed(7);
        quest = AddQuest<FuzzleGameQuest>();
        w.engine.BeginBatch();
        game = w.Create("HoleGame")->AddComponent<FuzzleHoleGame>();
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* go = w.Create(fmt::format("Fuzzle{}", i));
            go->transform().SetPosition({2.f * static_cast<float>(i), 0, 0});
            eng::GameObject* end = w.Create("End");
            end->transform().SetPosition({2.f * static_cast<float>(i), 0, 1});
            auto* f = go->AddComponent<FuzzleInHole>();
            f->endPos = &end->transform();
            fuzzles.push_back(f);
            game->fuzzles.emplace_back(f);
        }
        quest->computer = game;
        diePanel = w.Create("DiePanel");
        diePanel->SetActive(false);
        panels->diePanel = diePanel;
        w.engine.EndBatch();
        eng::GameObject* rimGo = w.Create("Rim");
        rimGo->SetTag(Tags::Border);
        rim = rimGo->AddComponent<eng::SphereCollider>();
        AddPlainQuests(1);
        StartChapter(0);
        w.Step();
    }
    void Enter() { game->OnTriggerEnter(*body); }
    void Hit(int i) { fuzzles[static_cast<size_t>(i)]->OnTriggerExit(*blueHand); }
    // Monsters away from home: sliding out, out, or on their way back.
    int Away() const {
        int n = 0;
        for (const FuzzleInHole* f : fuzzles) n += glm::length(f->transform().position() - f->originalPos) > 1e-3f;
        return n;
    }
    bool AtRest(int i) const {
        const FuzzleInHole* f = fuzzles[static_cast<size_t>(i)];
        return glm::length(f->transform().position() - f->originalPos) < 1e-3f;
    }
};

TEST(HoleGame, OneMonsterSlidesOutAtTheStartAndAnotherEveryFiveSeconds) {
    HoleWorld world;
    EXPECT_EQ(world.game->gState, HoleGameState::Waiting);
    world.Enter();
    EXPECT_EQ(world.game->gState, HoleGameState::Playing);
    int frame = 0;  // since the round started
    const auto stepTo = [&](double seconds) {
        world.w.Step(Frames(seconds) - frame);
        frame = Frames(seconds);
    };
    stepTo(0.02);
    EXPECT_EQ(world.Away(), 1);
    for (int spawn = 1; spawn <= 3; ++spawn) {
        // Everyone knocked home well before the next spawn: nothing is out until it is due.
        stepTo(5.0 * spawn - 1.0);
        for (int i = 0; i < 3; ++i)
            if (!world.AtRest(i)) world.Hit(i);
        stepTo(5.0 * spawn - 0.04);
        EXPECT_EQ(world.Away(), 0) << "before spawn " << spawn;
        stepTo(5.0 * spawn + 0.04);
        EXPECT_EQ(world.Away(), 1) << "after spawn " << spawn;
    }

    world.Enter();  // entering again mid-round changes nothing
    EXPECT_EQ(world.game->gState, HoleGameState::Playing);
}

TEST(HoleGame, TheFifteenthHitWinsOnceAndStopsTheSpawner) {
    HoleWorld world;
    LogLines log;
    world.Enter();
    for (int i = 0; i < 14; ++i) world.Hit(i % 3);
    EXPECT_EQ(world.game->gState, HoleGameState::Playing);
    EXPECT_EQ(world.gm->CurrentQuest(), 0);
    world.Silence();
    world.Hit(0);
    EXPECT_EQ(world.game->gState, HoleGameState::Win);
    EXPECT_EQ(world.gm->CurrentQuest(), 1);  // step 0 reported, the quest completed
    EXPECT_EQ(log.Count("a light pulse"), 1);
    const auto sounding = world.Sounding();
    EXPECT_NE(std::find(sounding.begin(), sounding.end(), "Win"), sounding.end());

    // Won stays won: no more spawns, no hits counted, no restart, no loss from the rim.
    world.w.Run(6.0);
    EXPECT_EQ(world.Away(), 0);
    world.Hit(1);
    world.Enter();
    EXPECT_EQ(world.game->gState, HoleGameState::Win);
    EXPECT_EQ(world.game->pressSuccess, 15);
    world.fuzzles[0]->OnTriggerEnter(*world.rim);
    world.w.Run(6.0);
    EXPECT_FALSE(world.diePanel->activeSelf());
    EXPECT_EQ(world.gm->CurrentQuest(), 1);
}

TEST(HoleGame, AMonsterAtTheRimForFiveSecondsLosesAndAHitResetsItsClock) {
    HoleWorld world;
    world.Enter();
    FuzzleInHole& f = *world.fuzzles[1];
    f.OnTriggerEnter(*world.rim);
    world.w.Run(4.9);
    world.Hit(1);
    f.OnTriggerExit(*world.rim);  // knocked back off the rim
    EXPECT_EQ(f.timeWaiting, 0.f);
    f.OnTriggerEnter(*world.rim);
    world.w.Run(4.9);
    EXPECT_EQ(world.game->gState, HoleGameState::Playing);
    EXPECT_FALSE(world.diePanel->activeSelf());
    world.w.Run(0.12);
    EXPECT_EQ(world.game->gState, HoleGameState::Lose);
    EXPECT_TRUE(world.diePanel->activeSelf());
    EXPECT_EQ(world.Away(), 0);  // every monster home at once

    // No spawns after the loss; hits outside a round do not count.
    world.w.Run(6.0);
    EXPECT_EQ(world.Away(), 0);
    world.Hit(0);
    EXPECT_EQ(world.game->pressSuccess, 1);
}

TEST(HoleGame, HitsCarryOverALossSoTheNextRoundNeedsOnlyTheRest) {
    HoleWorld world;
    world.Enter();
    for (int i = 0; i < 9; ++i) world.Hit(i % 3);
    world.game->UpdateOutFuzzle();
    ASSERT_EQ(world.game->gState, HoleGameState::Lose);
    world.Enter();
    for (int i = 0; i < 5; ++i) world.Hit(i % 3);
    EXPECT_EQ(world.game->gState, HoleGameState::Playing);
    world.Hit(2);
    EXPECT_EQ(world.game->gState, HoleGameState::Win);
    EXPECT_EQ(world.gm->CurrentQuest(), 1);
}

TEST(HoleGame, AQuestClearedBeforeTheRunLeavesTheMachineWon) {
    HoleWorld world;
    world.quest->Init(0, true);
    EXPECT_EQ(world.game->gState, HoleGameState::Win);
    world.Enter();
    EXPECT_EQ(world.game->gState, HoleGameState::Win);
}

// The shared canvas prefab's overlay: a loss shows the die panel and the scare, whose clip
// sounds the scare with a heavy pulse and then hands over to the revive panel, on real time
// (the time scale is 0 meanwhile, as the revive panel sets it).
TEST(HoleGame, ALossPlaysTheJumpScareAndEndsAtTheRevivePanel) {
    HoleWorld world;
    eng::SceneFile::InstantiatePrefab("IngameCanvas");
    IngamePanelManager* canvas = IngamePanelManager::Instance();
    ASSERT_NE(canvas, world.panels);
    ASSERT_TRUE(canvas->fuzzleUI);
    ASSERT_TRUE(canvas->fuzzleUI->GetComponent<FuzzleUI>());
    world.w.Step();
    LogLines log;
    world.Silence();
    world.Enter();
    world.game->UpdateOutFuzzle();
    EXPECT_TRUE(canvas->diePanel->activeSelf());
    EXPECT_TRUE(canvas->fuzzleUI->activeSelf());
    eng::Time::SetTimeScale(0);
    world.w.Step(5);
    EXPECT_EQ(log.Count("Jumpscare"), 1);
    EXPECT_EQ(log.Count("a heavy pulse"), 1);
    const auto sounding = world.Sounding();
    EXPECT_NE(std::find(sounding.begin(), sounding.end(), "JumpScare"), sounding.end());
    EXPECT_FALSE(canvas->IsRevivePanelOpen());

    world.w.Run(2.0);
    EXPECT_TRUE(canvas->IsRevivePanelOpen());
    EXPECT_FALSE(canvas->diePanel->activeSelf());
    EXPECT_FALSE(canvas->fuzzleUI->activeSelf());

    // The next death plays it again from the start.
    canvas->ActiveRevivePanel(false);
    canvas->ActiveDiePanel(true);
    world.w.Step(5);
    EXPECT_EQ(log.Count("Jumpscare"), 2);
    eng::Time::SetTimeScale(1);
}

}  // namespace
