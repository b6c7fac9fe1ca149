/*
 * Runs the prize wheel one round at a time: a hit starts a routine that stops the arrow, turns its
 * angle into a dial segment, and counts a lamp or plays the loss before the arrow sweeps again.
 * isLoadingResult drops hits while a round is pending, and _state drops them once the game is won.
 * BindAndStart comes first, as it gives the button its owner and the arrow its sweep.
 */
#include "game/minigames/WheelComputer.h"

#include "engine/data/TypeRegistry.h"
#include "game/core/Constant.h"
#include "game/core/GameManager.h"
#include "game/minigames/Wheel.h"
#include "game/minigames/WheelButton.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/SoundManager.h"

void WheelComputer::Describe(eng::TypeBuilder<WheelComputer>& t) {
    t.Field("wheelButton", &WheelComputer::wheelButton)
        .Required()
        .Field("wheel", &WheelComputer::wheel)
        .Required()
        .Field("speed", &WheelComputer::speed)
        .Field("_renderers", &WheelComputer::_renderers)
        .Field("_material", &WheelComputer::_material)
        .Field("startPos", &WheelComputer::startPos)
        .Field("endPos", &WheelComputer::endPos)
        .Field("resultValue", &WheelComputer::resultValue);
}

void WheelComputer::OnRestored(bool) {
    BindAndStart();
    intTrueAnswer = 0;
}

void WheelComputer::TEST_OnInteract() { BindAndStart(); }

void WheelComputer::BindAndStart() {
    if (wheel) {
        wheel->Init(speed, startPos, endPos);
        wheel->StartWheel();
    }
    if (wheelButton) wheelButton->Init(this);
}

void WheelComputer::OnInteract() {
    if (isLoadingResult || _state) return;
    StartRoutine(PlayWheelGame());
}

int WheelComputer::SegmentAt(const eng::Vec3& euler, const std::vector<float>& widths) {
    // StopWheel reports angles in 0..360, so the start pose of -90 arrives as 270; 270 + 90 = 360
    // then wraps to 0. An angle of 45 gives 135, which is 75 %, and with the default widths that
    // is segment 5 (73.2 to 87.7), a win.
    float a = euler.z + 90.f;
    if (a > 180.f) a -= 360.f;
    const float v = a / 1.8f;
    float sum = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        sum += widths[i];
        if (v <= sum) return static_cast<int>(i);
    }
    return -1;
}

MiniGameResult WheelComputer::CheckPos(const eng::Vec3& euler) const {
    const int segment = SegmentAt(euler, resultValue);
    // PlayWheelGame has no branch for a draw: no lamp, no sound, only a new sweep.
    if (segment < 0) return MiniGameResult::Draw;
    return segment % 2 == 0 ? MiniGameResult::Lose : MiniGameResult::Win;
}

eng::Routine WheelComputer::PlayWheelGame() {
    // Set before the first wait, so a second contact during the pause is dropped by OnInteract.
    isLoadingResult = true;
    const MiniGameResult result = CheckPos(wheel ? wheel->StopWheel() : eng::Vec3{});
    if (result == MiniGameResult::Lose) {
        if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(AudioKey::Lose);
        co_await eng::Seconds{0.5f};
        if (auto* ads = Orbis::Ads::AdsManager::Instance())
            ads->ShowInterstitialAd(nullptr, nullptr,
                                    GameManager::Instance ? GameManager::Instance->GetCurrentLevel() : 0,
                                    Orbis::LevelDifficulty::Normal, Constant::AdsTracking_LoseQuest);
    } else if (result == MiniGameResult::Win) {
        co_await eng::Seconds{2.f};
        // A win before the chapter reaches this quest counts nothing.
        if (QuestActive()) {
            // The count before this win is the lamp's index. A missing renderer or material skips
            // only the painting; the win still counts.
            if (intTrueAnswer < static_cast<int>(_renderers.size()) && _material.size() > 1 &&
                _renderers[static_cast<size_t>(intTrueAnswer)])
                _renderers[static_cast<size_t>(intTrueAnswer)]->SetMaterial(_material[1]);
            // WheelQuest::StepsDone reads this count, so it goes up before the hint is refreshed.
            ++intTrueAnswer;
            if (GameManager::Instance) GameManager::Instance->RefreshHint();
            if (intTrueAnswer == kLampsToWin) {
                if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(AudioKey::Win);
                OnCollected();
                // The arrow stays on the winning segment: the button is dead from here on.
                isLoadingResult = false;
                co_return;
            }
        }
    }
    ResetState();
}

void WheelComputer::ResetState() {
    if (wheel) wheel->StartWheel();
    isLoadingResult = false;
}

void WheelComputer::OnCollected() {
    if (_state) return;
    _state = true;
    ReportStep();
}

ENG_REGISTER_COMPONENT(WheelComputer)
