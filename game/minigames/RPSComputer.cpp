/*
 * Runs rounds of rock-paper-scissors as a coroutine and keeps the score. OnRestored must come
 * first, since it gives the buttons their owner and hand number. A button then calls Choose, which
 * stores the hand and goes through OnInteract to PlayGameIE; that draws the outcome, shakes the
 * pictures, reveals the result and resets the buttons. isLoadingResult stays set for the whole
 * round and turns away further choices.
 */
#include "game/minigames/RPSComputer.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/data/Localization.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Constant.h"
#include "game/core/GameManager.h"
#include "game/core/LocalizeTerm.h"
#include "game/minigames/HandSprites.h"
#include "game/minigames/RPSButton.h"
#include "game/minigames/RockPaperScissors.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/SoundManager.h"

namespace {

void Sfx(AudioKey key) {
    if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(key);
}

void SetText(eng::Text* text, const std::string& s) {
    if (text) text->text = s;
}

void ShowSprite(eng::Image* image, const std::vector<std::string>& sprites, int index) {
    // An index outside the list leaves the picture as it was.
    if (!image || index < 0 || index >= static_cast<int>(sprites.size())) return;
    // The old sprite is dropped along with its name, so the image does not go on holding the
    // previous picture.
    image->sprite = {};
    image->spriteName = sprites[static_cast<size_t>(index)];
}

}  // namespace

void RPSComputer::Describe(eng::TypeBuilder<RPSComputer>& t) {
    t.Field("buttonRock", &RPSComputer::buttonRock)
        .Required()
        .Field("buttonPaper", &RPSComputer::buttonPaper)
        .Required()
        .Field("buttonScissor", &RPSComputer::buttonScissor)
        .Required()
        .Field("playerImg", &RPSComputer::playerImg)
        .Required()
        .Field("botImg", &RPSComputer::botImg)
        .Required()
        .Field("titleTMP", &RPSComputer::titleTMP)
        .Required()
        .Field("resultTMP", &RPSComputer::resultTMP)
        .Required()
        .Field("playerHand", &RPSComputer::playerHand)
        .Sprite()
        .Field("botHand", &RPSComputer::botHand)
        .Sprite();
}

void RPSComputer::Awake() { HandSprites::Register(); }

// The flag is ignored: the score starts at zero whether or not the step was done.
void RPSComputer::OnRestored(bool /*done*/) {
    RockPaperScissors::SetRate(5, 5, 5);
    // Hand numbers start at 1 while the sprite lists start at 0, hence the "- 1" where a round
    // picks its pictures.
    if (buttonRock) buttonRock->Init(this, 1);
    if (buttonPaper) buttonPaper->Init(this, 2);
    if (buttonScissor) buttonScissor->Init(this, 3);
    winTimes = 0;
    loseTimes = 0;
    SetText(titleTMP.Get(),
            fmt::format("<color=#D9D4A1>{}</color> <color=#FFFFFF>vs</color> <color=#20FF00>{}</color>",
                        eng::Localization::Get(LocalizeTerm::bot), eng::Localization::Get(LocalizeTerm::you)));
    ResetState();
}

void RPSComputer::OnInteract() {
    // No hand chosen: nothing to play (no button leads here without one).
    if (isLoadingResult || selectedAnswer < 1 || selectedAnswer > 3) return;
    StartRoutine(PlayGameIE());
}

void RPSComputer::Choose(int hand) {
    // Checked here as well as in OnInteract, so that a refused press does not overwrite the hand
    // of the running round.
    if (isLoadingResult) return;
    selectedAnswer = hand;
    OnInteract();
}

void RPSComputer::TEST_INTERACT() {
    if (isLoadingResult) return;
    selectedAnswer = eng::Random::Range(1, 4);
    RockPaperScissors::SetRate(5, 5, 5);
    OnInteract();
}

void RPSComputer::ResetState() {
    selectedAnswer = -1;
    for (RPSButton* b : {buttonRock.Get(), buttonPaper.Get(), buttonScissor.Get()})
        if (b) b->ResetAnim();
    // Any rotation still running on a hand picture is stopped, so it cannot carry over into the
    // next round's shake.
    for (eng::Image* image : {playerImg.Get(), botImg.Get()})
        if (image) eng::Tween::Kill(&image->transform());
}

void RPSComputer::Shake(eng::Image* image, float angle, const std::vector<std::string>& sprites, int index) {
    if (!image) return;
    eng::Transform* t = &image->transform();
    // The callback holds a reference to test whether the image still exists; the raw transform
    // pointer is used only after that test.
    eng::Ref<eng::Image> keep = image;
    // The chosen hand only: the lists may change before the shake ends.
    const std::vector<std::string> chosen = index >= 0 && index < static_cast<int>(sprites.size())
                                                ? std::vector<std::string>{sprites[static_cast<size_t>(index)]}
                                                : std::vector<std::string>{};
    // Six swings of 0.15 seconds take 0.9 seconds, so the hand appears shortly before the outcome
    // line, which waits 1 second. An even number of yoyo swings ends at the starting angle, and
    // the last tween settles the picture at zero.
    eng::Tween::LocalRotate(t, {0, 0, angle}, kShakeSeconds)
        .SetEase(eng::Ease::Linear)
        .SetLoops(kShakeSwings, eng::LoopType::Yoyo)
        .OnComplete([keep, t, chosen] {
            if (!keep) return;
            ShowSprite(keep.Get(), chosen, 0);
            eng::Tween::LocalRotate(t, {0, 0, 0}, kShakeSeconds).SetEase(eng::Ease::Linear);
        });
}

eng::Routine RPSComputer::PlayGameIE() {
    // Set before the first wait, so no second round can start while this one is suspended.
    isLoadingResult = true;
    SetText(resultTMP.Get(), eng::Localization::Get(LocalizeTerm::playing));

    const int player = selectedAnswer;
    // The outcome is drawn first and the bot's hand is then derived from it, so the rates steer
    // results and not hands. If the player wins with rock (1), the bot must show scissors (3),
    // which is sprite index 2.
    const MiniGameResult result = RockPaperScissors::Fight(player);
    const int bot = RockPaperScissors::GetBotAnswer(result, player);
    // Both pictures start as a fist, the first sprite in each list; the real hands replace them
    // when the shake ends.
    ShowSprite(playerImg.Get(), playerHand, 0);
    ShowSprite(botImg.Get(), botHand, 0);
    Sfx(AudioKey::Spray);
    Shake(playerImg.Get(), kShakeAngle, playerHand, player - 1);
    // The opposite angle makes the two hands swing as mirror images.
    Shake(botImg.Get(), -kShakeAngle, botHand, bot - 1);

    co_await eng::Seconds{kRevealWait};

    switch (result) {
        case MiniGameResult::Draw:
            SetText(resultTMP.Get(), eng::Localization::Get(LocalizeTerm::draw));
            break;
        case MiniGameResult::Lose:
            ++loseTimes;
            Sfx(AudioKey::Lose);
            SetText(resultTMP.Get(), eng::Localization::Get(LocalizeTerm::you_lose));
            if (auto* ads = Orbis::Ads::AdsManager::Instance())
                ads->ShowInterstitialAd(nullptr, nullptr,
                                        GameManager::Instance ? GameManager::Instance->GetCurrentLevel() : 0,
                                        Orbis::LevelDifficulty::Normal, Constant::AdsTracking_LoseQuest);
            break;
        case MiniGameResult::Win:
            // A win before the chapter has reached this quest is shown but not counted.
            if (QuestActive()) {
                ++winTimes;
                if (GameManager::Instance) GameManager::Instance->RefreshHint();
            }
            SetText(resultTMP.Get(), eng::Localization::Get(LocalizeTerm::you_win));
            // The count can rise past three, so later wins come here again and replay the sound;
            // OnCollected then returns early and the step is not reported twice.
            if (winTimes >= kWinsNeeded) {
                Sfx(AudioKey::Win);
                OnCollected();
            }
            break;
    }
    if (resultTMP)
        eng::Tween::PunchScale(&resultTMP->transform(), {-0.105f, 0.11f, 1.f}, 1.f, 4, 0.1f)
            .SetEase(eng::Ease::OutCirc);
    // The score takes the place of the title. Losses are the bot's points, so one loss and two
    // wins read "1 - 2".
    SetText(titleTMP.Get(), fmt::format("<color=#D9D4A1>{}</color> <color=#FFFFFF>-</color> <color=#20FF00>{}</color>",
                                        loseTimes, winTimes));

    co_await eng::Seconds{kScoreWait};
    // The reset comes only after the score wait, so the pressed button stays down until about two
    // seconds after the hit. New hits are accepted from then on.
    ResetState();
    isLoadingResult = false;
}

void RPSComputer::OnCollected() {
    // Marks the win as reported, so the steps below run once.
    if (_state) return;
    _state = true;
    // Replaces the plain win line that the round has just written.
    SetText(resultTMP.Get(), "<color=#20FF00>" + eng::Localization::Get(LocalizeTerm::win3) + "</color>");
    ReportStep();
}

ENG_REGISTER_COMPONENT(RPSComputer)
