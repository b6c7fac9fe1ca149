#pragma once
// Designer description of one main chapter: a data asset under assets/chapters/ (DataAsset.h).
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "game/core/QuestInfor.h"

struct ChapterInforSO {
    int requiredToyAmount = 0;         // toys spent to unlock the chapter
    std::string chapterTitle;          // localisation term of the title in the chapter list
    std::string chapterEndTitle;       // designer text, not read by the game
    std::string chapterImg;            // sprite name of the picture in the chapter list
    std::vector<QuestInfor> allQuest;  // entry i describes quest i of the chapter scene

    static void Describe(eng::TypeBuilder<ChapterInforSO>& t) {
        t.Field("requiredToyAmount", &ChapterInforSO::requiredToyAmount);
        t.Field("chapterTitle", &ChapterInforSO::chapterTitle)
            .Term()
            .Field("chapterEndTitle", &ChapterInforSO::chapterEndTitle)
            .Field("chapterImg", &ChapterInforSO::chapterImg)
            .Sprite()
            .Field("allQuest", &ChapterInforSO::allQuest);
    }
};
