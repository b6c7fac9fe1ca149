#include "game/minigames/FuzzleHoleGame.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/core/Common.h"
#include "game/core/IngamePanelManager.h"
#include "game/interaction/Tags.h"
#include "game/minigames/FuzzleInHole.h"
#include "game/ui/SoundManager.h"

void FuzzleHoleGame::Describe(eng::TypeBuilder<FuzzleHoleGame>& t) {
    t.Field("fuzzles", &FuzzleHoleGame::fuzzles)
        .Field("gState", &FuzzleHoleGame::gState)
        .Field("pressSuccess", &FuzzleHoleGame::pressSuccess);
}

void FuzzleHoleGame::Awake() {
    if (gState != HoleGameState::Win) gState = HoleGameState::Waiting;
    for (auto& f : fuzzles)
        if (f) f->Init(this);
}

void FuzzleHoleGame::OnRestored(bool done) {
    if (done) gState = HoleGameState::Win;
}

void FuzzleHoleGame::OnInteract() { eng::Log::Errorf("{}: OnInteract is not implemented", TypeName()); }

void FuzzleHoleGame::OnTriggerEnter(eng::Collider& other) {
    if (!other.CompareTag(Tags::Player)) return;
    // A won machine stays won: a new round could never reach the winning count again.
    if (gState == HoleGameState::Playing || gState == HoleGameState::Win) return;
    eng::Log::Info("Let's playyyyyy");
    if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(AudioKey::Start);
    Play();
}

void FuzzleHoleGame::Play() {
    gState = HoleGameState::Playing;
    StopSpawning();
    spawner_ = StartRoutine(UpdateGame());
    spawning_ = true;
}

void FuzzleHoleGame::StopSpawning() {
    if (spawning_) StopRoutine(spawner_);
    spawning_ = false;
}

eng::Routine FuzzleHoleGame::UpdateGame() {
    for (;;) {
        // Only monsters at rest or out may be sent; while every one is being knocked back
        // this spawn is skipped rather than waiting within the frame.
        std::vector<FuzzleInHole*> free;
        for (auto& f : fuzzles)
            if (f && !f->IsPushed()) free.push_back(f.Get());
        if (!free.empty())
            free[static_cast<size_t>(Common::GetRandomInt(0, static_cast<int>(free.size())))]->MoveForward();
        co_await eng::Seconds{TIME_SPAWN_NEW};
    }
}

void FuzzleHoleGame::UpdateSuccessPress() {
    if (gState != HoleGameState::Playing) return;
    pressSuccess += 1;
    if (static_cast<float>(pressSuccess) != NUMBER_WIN) return;
    gState = HoleGameState::Win;
    eng::Log::Info("You winnnnn");
    if (SoundManager::Instance) {
        SoundManager::Instance->Play_SFXAudio(AudioKey::Win);
        SoundManager::Instance->Play_Vibrate(VibrationType::light);
    }
    OnCollected();
    StopSpawning();
}

void FuzzleHoleGame::UpdateOutFuzzle() {
    // A monster left at the rim after the round ended must not kill the player again.
    if (gState != HoleGameState::Playing) return;
    if (IngamePanelManager* panels = IngamePanelManager::Instance()) panels->ActiveDiePanel(true);
    gState = HoleGameState::Lose;
    for (auto& f : fuzzles)
        if (f) f->MoveToOriginal();
    StopSpawning();
}

void FuzzleHoleGame::OnCollected() {
    if (_state) return;
    _state = true;
    ReportStep();
}

ENG_REGISTER_COMPONENT(FuzzleHoleGame)
