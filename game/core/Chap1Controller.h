#pragma once
// Chapter 1's script: everything it does on starting and entering quests is in the chapter
// file; the quests whose entry shows an interstitial are fixed here, and the file must agree.
#include <vector>

#include "engine/data/Json.h"
#include "game/core/ChapterController.h"

class Chap1Controller : public ChapterController {
public:
    static void Describe(eng::TypeBuilder<Chap1Controller>&) {}

    const std::vector<int>& QuestsWithAds() const { return _questContainsAds; }

protected:
    bool ShowsInterstitial(int indexQuest, const QuestInfor& entry) const override;

private:
    const std::vector<int> _questContainsAds{4, 6, 8, 10};
};
