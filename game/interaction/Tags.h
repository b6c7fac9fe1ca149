#pragma once
// Object tags by which trigger handlers tell the player's body, the hands and special objects
// apart. Each is also the tag name scenes give their objects; comparison is exact.
#include <string>

#include "engine/core/Component.h"

class Tags {
public:
    static inline const std::string FreeItem = "FreeItem";
    static inline const std::string Holdable = "Holdable";
    static inline const std::string DeathItem = "DeathItem";
    static inline const std::string Decor = "Decor";
    static inline const std::string Player = "Player";
    static inline const std::string BlueHand = "BlueHand";
    static inline const std::string RedHand = "RedHand";
    static inline const std::string ElectricObj = "ElectricObj";
    static inline const std::string ElectricReceiver = "ElectricReceiver";
    static inline const std::string SwingObj = "SwingObj";
    static inline const std::string Fuzzle = "Fuzzle";
    static inline const std::string Material = "Material";
    static inline const std::string Border = "Border";

    // Either of the player's hands.
    static bool IsHand(const eng::Component& c) { return c.CompareTag(BlueHand) || c.CompareTag(RedHand); }
    // The player's body or either hand: what may touch and use a prop.
    static bool IsPlayerOrHand(const eng::Component& c) { return c.CompareTag(Player) || IsHand(c); }
};
