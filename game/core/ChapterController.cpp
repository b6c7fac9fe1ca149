/*
 * Plays a quest's cues from the current chapter file's entry. Both entry points look the entry up
 * through the game manager; starting a chapter sets the hands and start sounds, while entering a
 * quest plays music, sounds and vibrations and may then request an interstitial. Nothing is
 * cached: manager, player and sound are fetched on each call, and a missing one skips its cues.
 */
#include "game/core/ChapterController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "game/core/Constant.h"
#include "game/core/GameManager.h"
#include "game/core/QuestInfor.h"
#include "game/interaction/InputSystem.h"
#include "game/interaction/MyCharacterController.h"
#include "game/interaction/StretchHand.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/SoundManager.h"

namespace {

void Play(SoundManager& sound, const std::vector<SoundCue>& cues) {
    for (const SoundCue& cue : cues) {
        // A loopTime of zero or less takes the overload without a time.
        if (cue.loopTime > 0)
            sound.Play_SFXAudio(cue.key, cue.loopTime);
        else
            sound.Play_SFXAudio(cue.key);
    }
}

}  // namespace

StretchHand* ChapterController::PlayerHands() {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm || !gm->character) return nullptr;
    auto* controller = gm->character->GetComponent<MyCharacterController>();
    return controller ? controller->stretchHand.Get() : nullptr;
}

const QuestInfor* ChapterController::QuestEntry(int indexQuest) {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) {
        eng::Log::Error("ChapterController: no game manager holds the chapter file");
        return nullptr;
    }
    const auto& entries = gm->_chapterInfor.allQuest;
    if (indexQuest < 0 || indexQuest >= static_cast<int>(entries.size())) {
        eng::Log::Errorf("ChapterController: the file of chapter {} has no quest {}", gm->chapterIndex, indexQuest);
        return nullptr;
    }
    // Points into the manager's own list, so use it within the call; changing allQuest can leave
    // it dangling.
    return &entries[static_cast<size_t>(indexQuest)];
}

bool ChapterController::ShowsInterstitial(int indexQuest, const QuestInfor& entry) const {
    if (!script_) return entry.interstitial;
    const auto& listed = _questContainsAds;
    // With the list {4, 6, 8, 10}, an entry that asks at quest 5 is logged and refused, and one
    // that leaves out quest 6 is logged and still shown.
    const bool fixed = std::find(listed.begin(), listed.end(), indexQuest) != listed.end();
    if (fixed != entry.interstitial)
        eng::Log::Errorf("{}: the chapter file {} an interstitial at quest {}; the fixed list wins", script_,
                         entry.interstitial ? "asks for" : "leaves out", indexQuest);
    return fixed;
}

void ChapterController::OnInitQuest(int indexQuest) {
    // Both buttons show whatever the quest; a chapter without a right hand hides its own.
    if (auto* input = Vex::InputManager::InputSystem::Instance()) {
        input->ToggleUIHand(Hand::Blue, true);
        input->ToggleUIHand(Hand::Red, true);
    }
    // Without an entry the player still gets the usual two hands.
    static const QuestInfor kNoEntry{};
    const QuestInfor* found = QuestEntry(indexQuest);
    const QuestInfor& entry = found ? *found : kNoEntry;
    // Applied in the entry's order, so a later hand can override what an earlier one showed.
    if (StretchHand* hands = PlayerHands())
        for (Hand hand : entry.hands) hands->ShowHand(hand);
    if (SoundManager* sound = SoundManager::Instance.Get()) Play(*sound, entry.startSounds);
}

void ChapterController::OnQuestInteract(int indexQuest) {
    const QuestInfor* entry = QuestEntry(indexQuest);
    // Without an entry the quest shows no interstitial either, even if the fixed list names it.
    if (!entry) return;
    if (SoundManager* sound = SoundManager::Instance.Get()) {
        // A negative enterMusic leaves the current track alone; 0 already counts as a track key.
        if (entry->enterMusic >= 0) sound->Play_BGAudio(static_cast<AudioKey>(entry->enterMusic));
        Play(*sound, entry->enterSounds);
        for (VibrationType vibration : entry->enterVibrations) sound->Play_Vibrate(vibration);
    }
    if (!ShowsInterstitial(indexQuest, *entry)) return;
    if (auto* ads = Orbis::Ads::AdsManager::Instance())
        ads->ShowInterstitialAd(nullptr, nullptr, GameManager::Instance ? GameManager::Instance->GetCurrentLevel() : 0,
                                Orbis::LevelDifficulty::Normal, Constant::AdsTracking_ClearQuest);
}

ENG_REGISTER_COMPONENT(ChapterController)
