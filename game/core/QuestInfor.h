#pragma once
// One quest's entry in a chapter description: the hint shown while the quest is current, where
// the player starts it, and the chapter's cues for it (hands, sounds, music, vibration, ads).
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "game/interaction/Hand.h"
#include "game/ui/AudioKey.h"
#include "game/ui/VibrationType.h"

// An effect of a quest's cues: loopTime 0 plays it once, more repeats it on the loop source.
struct SoundCue {
    AudioKey key = AudioKey::Alert;
    int loopTime = 0;

    static void Describe(eng::TypeBuilder<SoundCue>& t) {
        t.Field("key", &SoundCue::key).Field("loopTime", &SoundCue::loopTime);
    }
};

struct QuestInfor {
    std::string questTitle;  // designer text, not read by the game
    std::string questHint;   // localisation term of the hint
    std::string questIcon;   // sprite name (SpriteLibrary) shown beside the hint
    // [x, y, z, heading in degrees]; empty: the quest's own start object in the scene.
    std::vector<float> startPoint;
    // Given in this order whenever the chapter starts (or resumes) at the quest.
    std::vector<Hand> hands{Hand::Blue, Hand::Red};
    std::vector<SoundCue> startSounds;  // when the chapter starts at the quest
    // Each time play enters the quest, and again on a revive there.
    std::vector<SoundCue> enterSounds;
    int enterMusic = -1;  // background AudioKey switched to on entering; -1 keeps the track
    std::vector<VibrationType> enterVibrations;
    bool interstitial = false;  // entering shows an interstitial ad

    static void Describe(eng::TypeBuilder<QuestInfor>& t) {
        t.Field("questTitle", &QuestInfor::questTitle)
            .Field("questHint", &QuestInfor::questHint)
            .Term()
            .Field("questIcon", &QuestInfor::questIcon)
            .Sprite()
            .Field("startPoint", &QuestInfor::startPoint)
            .Field("hands", &QuestInfor::hands)
            .Field("startSounds", &QuestInfor::startSounds)
            .Field("enterSounds", &QuestInfor::enterSounds)
            .Field("enterMusic", &QuestInfor::enterMusic)
            .Field("enterVibrations", &QuestInfor::enterVibrations)
            .Field("interstitial", &QuestInfor::interstitial);
    }
};
