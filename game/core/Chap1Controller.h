#pragma once
// Chapter 1's script: both hands from the start, the story's footsteps and power-up sounds on
// entering their quests, and an interstitial on entering quests 4, 6, 8 and 10.
#include <vector>

#include "engine/data/Json.h"
#include "game/core/ChapterController.h"

class Chap1Controller : public ChapterController {
public:
    static void Describe(eng::TypeBuilder<Chap1Controller>&) {}

    void OnInitQuest(int indexQuest) override;
    void OnQuestInteract(int indexQuest) override;

private:
    const std::vector<int> _questContainsAds{4, 6, 8, 10};
};
