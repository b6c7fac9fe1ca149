#pragma once
// Names of the background tracks and the sound effects. One enumeration holds two lists, each
// numbered from 0, so values repeat (Bg_endgame and Alert are both 0): Play_BGAudio reads a
// value as a background track, the Play_SFXAudio forms as an effect. The clip lists of the
// sound manager follow this order (by default they are built from these names).
#include <string>

enum class AudioKey {
    // Background tracks (bgClips)
    Bg_endgame = 0,
    Bg_High = 1,
    Bg_Normal = 2,

    // Effects (sfxClips)
    Alert = 0,
    Brick_Rolling = 1,
    BrokenHand = 2,
    ConveyourSound = 3,
    Door_Open = 4,
    ElectricCharge = 5,
    ElectricDischarge = 6,
    ElectricOn = 7,
    FindNewPlayMate = 8,
    FootSound = 9,
    GirlScream = 10,
    ReachRig_On = 11,
    Reachrig_Shoot = 12,
    HandHit_Hold = 13,
    HandHit_Touch = 14,
    HandMachineFinish = 15,
    HandMachineRunning = 16,
    Fuzzle_Foostep = 17,
    Fuzzle_Growl = 18,
    Mace_Hit = 19,
    LankyStartChase = 20,
    PasswordTap = 21,
    PasswordWrong = 22,
    Spray = 23,
    SwitchMechanic = 24,
    Switch = 25,
    Door_Close = 26,
    JumpScare = 27,
    Start = 28,
    Blue = 29,
    Green = 30,
    Red = 31,
    Yellow = 32,
    Win = 33,
    Lose = 34,
    Ting = 35,
};

struct AudioKeys {
    static constexpr int kBackgroundCount = 3;
    static constexpr int kEffectCount = 36;
    // The clip name of a value read as a background track / as an effect ("" out of range).
    static std::string BackgroundName(AudioKey key);
    static std::string EffectName(AudioKey key);
};
