#pragma once
// Storage keys, limits and ad placement names shared by the whole game.
#include <string>

class Constant {
public:
    static constexpr int MAX_MAIN_CHAPTER = 4;
    static constexpr int MAX_ITEM_COUNT = 100;
    // Object layers, named in scene files by the strings below (see Constant.cpp).
    static constexpr int LAYER_NOT_WALKABLE = 2;  // moving parts (door leaves) the nav mesh leaves out
    static constexpr int LAYER_HAND_TARGET = 3;   // what the hand launcher's aiming ray can hit
    static inline const std::string LayerName_NotWalkable = "NotWalkable";
    static inline const std::string LayerName_HandTarget = "HandTarget";
    // Developer mode, only in builds configured with TANSY_TEST_MODE: seeds progress at start,
    // grants the tripled item claim without an ad, suppresses interstitials and lets the player
    // always win rock-paper-scissors. Never on in a release.
#if defined(TANSY_TEST_MODE) && TANSY_TEST_MODE
    static constexpr bool IS_TEST_MODE = true;
#else
    static constexpr bool IS_TEST_MODE = false;
#endif

    static inline const std::string DataKey_PlayerSetting = "PlayerSetting";
    static inline const std::string DataKey_PlayerData = "PlayerData";
    static inline const std::string DataKey_FirstLogin = "PlayerFirstLogin";

    // The game's package on the store: the rating panel's link opens its page.
    static inline const std::string StorePackageId = "net.tansyhorror.game";

    static inline const std::string AdsTracking_ItemCollect = "ItemCollect";
    static inline const std::string AdsTracking_ClearQuest = "Quest_Clear";
    static inline const std::string AdsTracking_LoseQuest = "Quest_Lose";
    static inline const std::string AdsTracking_ClearChapter = "Chapter_Clear";
    static inline const std::string AdsTracking_LoseChapter = "Chapter_Lose";
    static inline const std::string AdsTracking_Hint = "Quest_Hint";  // reserved; no flow uses it
    static inline const std::string AdsTracking_Revive = "Quest_Revive";
};
