#pragma once
// One quest's entry in a chapter description: the hint shown while the quest is current.
#include <string>

#include "engine/data/Json.h"

struct QuestInfor {
    std::string questTitle;  // designer text, not read by the game
    std::string questHint;   // localisation term of the hint
    std::string questIcon;   // sprite name (SpriteLibrary) shown beside the hint

    static void Describe(eng::TypeBuilder<QuestInfor>& t) {
        t.Field("questTitle", &QuestInfor::questTitle)
            .Field("questHint", &QuestInfor::questHint)
            .Term()
            .Field("questIcon", &QuestInfor::questIcon)
            .Sprite();
    }
};
