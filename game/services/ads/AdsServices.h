#pragma once
// Notification slots through which an adapter reports back, and the kit's placement names.
// A slot holds one callback: assigning replaces the previous one. Adapters call a slot only
// when it is set, from their own network handler.
#include <functional>

namespace Orbis::Ads {

class AdsServices {
public:
    static inline std::function<void()> OnInterstitialAdOpenEvent;
    static inline std::function<void()> OnInterstitialAdCloseEvent;
    static inline std::function<void()> OnInterstitialAdReadyEvent;
    static inline std::function<void()> OnRewardedAdOpenEvent;
    static inline std::function<void()> OnRewardedAdCloseEvent;
    static inline std::function<void()> OnRewardedAdReadyEvent;
    static inline std::function<void()> OnRewardedAdLoadFailedEvent;
    static inline std::function<void()> OnRewardedAdRewardedEvent;
    static inline std::function<void(bool)> OnRewardedAdAvailabilityChangedEvent;

    static constexpr const char* AdWhereHome = "home";
    static constexpr const char* AdWhereMenu = "menu";
    static constexpr const char* AdWhereShop = "shop";
    static constexpr const char* AdWhereGacha = "gacha";
    static constexpr const char* AdWhereGift = "gift";
    static constexpr const char* AdWhereDailyReward = "daily_reward";
    static constexpr const char* AdWhereLuckyWheel = "lucky_wheel";
    static constexpr const char* AdWhereInGame = "in_game";
    static constexpr const char* AdWhereEndGame = "end_game";
    static constexpr const char* AdWhereRevive = "revive";

    // Calls a slot when it is set (a copy, so the callback may reassign its own slot).
    static void Raise(const std::function<void()>& slot) {
        if (!slot) return;
        const auto callback = slot;
        callback();
    }
};

}  // namespace Orbis::Ads
