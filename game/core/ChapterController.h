#pragma once
// Base of the per-chapter scripts: the game manager tells it where the chapter starts and each
// time the chapter enters a quest (also again after a revive). The cues of each quest (hands,
// sounds, music, vibration, interstitial) come from the chapter file's entry for it; a chapter
// script overrides these calls only for steps the file cannot describe.
#include <utility>
#include <vector>

#include "engine/core/Component.h"

struct QuestInfor;
class StretchHand;

class ChapterController : public eng::Behaviour {
public:
    ChapterController() = default;  // the chapter file decides every cue
    // Once, at scene start, with the quest the chapter starts at: both hand buttons, the
    // entry's hands and its start sounds.
    virtual void OnInitQuest(int indexQuest);
    // Each time the chapter moves on to quest indexQuest, and for the current quest after a
    // revive: the entry's sounds, music and vibrations, then the interstitial if it has one.
    virtual void OnQuestInteract(int indexQuest);

    // The quests whose entry shows an interstitial, when the script fixes them; empty: the file says.
    const std::vector<int>& QuestsWithAds() const { return _questContainsAds; }

protected:
    // A script whose interstitial quests are fixed: `script` names it in the error line when the
    // chapter file disagrees (the list wins).
    ChapterController(const char* script, std::vector<int> questsWithAds)
        : script_(script), _questContainsAds(std::move(questsWithAds)) {}

    // The current chapter file's entry for the quest; an error line and null when it has none.
    static const QuestInfor* QuestEntry(int indexQuest);
    // The player's launcher, or null while the chapter has no player.
    static StretchHand* PlayerHands();
    bool ShowsInterstitial(int indexQuest, const QuestInfor& entry) const;

private:
    const char* script_ = nullptr;  // null: the chapter file decides the interstitials
    std::vector<int> _questContainsAds;
};
