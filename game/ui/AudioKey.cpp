/*
 * Turns a key into a clip name through two tables indexed by the key's number, and registers the
 * effect names for reading data. The value does not tell which list is meant, so the caller
 * decides by the function it picks: 2 is "Bg_Normal" through BackgroundName and "BrokenHand"
 * through EffectName. Tables, enumerators and counts must change together, since only position
 * ties a name to its key.
 */
#include "game/ui/AudioKey.h"

#include "engine/data/Json.h"

namespace {

// Entry i must name the background enumerator of value i. Raising the count without adding a name
// would leave a null entry, which cannot be made into a std::string.
constexpr const char* kBackground[AudioKeys::kBackgroundCount] = {"Bg_endgame", "Bg_High", "Bg_Normal"};

// A name inserted midway shifts all that follow: with a new entry before "Switch" (25), Door_Close
// (26) would yield "Switch". The spelling matters as well, because data refers to effects by these
// strings.
constexpr const char* kEffects[AudioKeys::kEffectCount] = {"Alert",
                                                           "Brick_Rolling",
                                                           "BrokenHand",
                                                           "ConveyourSound",
                                                           "Door_Open",
                                                           "ElectricCharge",
                                                           "ElectricDischarge",
                                                           "ElectricOn",
                                                           "FindNewPlayMate",
                                                           "FootSound",
                                                           "GirlScream",
                                                           "ReachRig_On",
                                                           "Reachrig_Shoot",
                                                           "HandHit_Hold",
                                                           "HandHit_Touch",
                                                           "HandMachineFinish",
                                                           "HandMachineRunning",
                                                           "Fuzzle_Foostep",
                                                           "Fuzzle_Growl",
                                                           "Mace_Hit",
                                                           "LankyStartChase",
                                                           "PasswordTap",
                                                           "PasswordWrong",
                                                           "Spray",
                                                           "SwitchMechanic",
                                                           "Switch",
                                                           "Door_Close",
                                                           "JumpScare",
                                                           "Start",
                                                           "Blue",
                                                           "Green",
                                                           "Red",
                                                           "Yellow",
                                                           "Win",
                                                           "Lose",
                                                           "Ting"};

// Data names a key by its effect name: the key of a sound cue, the one field of this type in
// data, is an effect. Background tracks are chosen by number (a chapter file's enterMusic).
const bool kEffectNamesRegistered = [] {
    // Runs while the file's statics are initialised; the bool exists only to trigger it. Each name
    // is paired with its index, so "Spray" stands for 23. Adding the background names too would
    // give 0, 1 and 2 two names each.
    for (int i = 0; i < AudioKeys::kEffectCount; ++i) eng::EnumNames<AudioKey>().values.emplace_back(kEffects[i], i);
    return true;
}();

}  // namespace

std::string AudioKeys::BackgroundName(AudioKey key) {
    const int i = static_cast<int>(key);
    // The range check catches only part of a mix-up: Door_Open (4) gives "", but Brick_Rolling (1)
    // passes and gives "Bg_High".
    return i >= 0 && i < kBackgroundCount ? kBackground[i] : "";
}

std::string AudioKeys::EffectName(AudioKey key) {
    const int i = static_cast<int>(key);
    // Negative values and those from 36 up give "". A background key is always in range here, so
    // Bg_Normal comes back as "BrokenHand".
    return i >= 0 && i < kEffectCount ? kEffects[i] : "";
}
