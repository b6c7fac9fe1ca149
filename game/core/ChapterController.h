#pragma once
// Base of the per-chapter scripts: the game manager tells it where the chapter starts and each
// time the chapter enters a quest (also again after a revive). The cues of each quest (hands,
// sounds, music, vibration, interstitial) come from the chapter file's entry for it; a chapter
// script overrides these calls only for steps the file cannot describe.
#include <vector>

#include "engine/core/Component.h"

struct QuestInfor;
class StretchHand;

class ChapterController : public eng::Behaviour {
public:
    // Once, at scene start, with the quest the chapter starts at: both hand buttons, the
    // entry's hands and its start sounds.
    virtual void OnInitQuest(int indexQuest);
    // Each time the chapter moves on to quest indexQuest, and for the current quest after a
    // revive: the entry's sounds, music and vibrations, then the interstitial if it has one.
    virtual void OnQuestInteract(int indexQuest);

protected:
    // The current chapter file's entry for the quest; an error line and null when it has none.
    static const QuestInfor* QuestEntry(int indexQuest);
    // The player's launcher, or null while the chapter has no player.
    static StretchHand* PlayerHands();
    virtual bool ShowsInterstitial(int indexQuest, const QuestInfor& entry) const;
    // For a script whose interstitial quests are fixed: whether indexQuest is listed, with an
    // error line when the chapter file disagrees (the list wins).
    static bool FixedInterstitial(const char* script, const std::vector<int>& listed, int indexQuest,
                                  const QuestInfor& entry);
};
