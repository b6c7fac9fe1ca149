#pragma once
// Our stand-in for the ad mediation network: the operations and notifications an adapter
// uses, with every ad really shown. Loads complete after settings.loadDelay of real time and
// fill by settings.fillRate; an interstitial covers the screen with a house ad whose close
// button appears after closeDelay; a rewarded video counts down rewardedLength and grants its
// reward at the end (closing earlier grants nothing); the banner is a strip at the top or
// the bottom. One network lives per engine, as one of its subsystems.
//
// Notifications are delivered on the main thread during a later frame's update, never
// inside the call that caused them, as a real network's callbacks arrive.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/services/ads/AdNetworkSettings.h"

namespace Orbis::Ads {

enum class AdKind { Banner = 0, Interstitial = 1, Rewarded = 2 };
enum class BannerSlot { TopCenter, BottomCenter };

struct AdInfo {
    std::string adUnitId;
    std::string networkName = "House";
};
struct AdError {
    int code = 0;
    std::string message;
};
struct AdReward {
    std::string label;
    int amount = 0;
};
struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
};

class AdNetwork : public eng::Subsystem {
public:
    using AdUnit = std::optional<std::string>;

    // Error codes of failed loads and shows.
    static constexpr int kNoFill = 204;
    static constexpr int kNotInitialized = -5;
    static constexpr int kNoAdUnit = -6;
    static constexpr int kNotReady = -23;
    static constexpr int kAlreadyShowing = -24;
    static constexpr int kDisplayFailed = -4205;

    // The current engine's network, made on first use with settings from the data folder.
    static AdNetwork& Get();
    static AdNetwork* TryGet();

    AdNetworkSettings settings;

    // ---- operations
    void SetSdkKey(const AdUnit& key);
    void Initialize();
    bool IsInitialized() const { return initialized_; }

    void CreateBanner(const AdUnit& adUnitId, BannerSlot slot);
    void SetBannerWidth(const AdUnit& adUnitId, float width);
    void SetBannerBackgroundColor(const AdUnit& adUnitId, eng::Color color);
    void ShowBanner(const AdUnit& adUnitId);
    void HideBanner(const AdUnit& adUnitId);

    void LoadInterstitial(const AdUnit& adUnitId);
    void ShowInterstitial(const AdUnit& adUnitId);
    bool IsInterstitialReady(const AdUnit& adUnitId) const;

    void LoadRewardedAd(const AdUnit& adUnitId);
    void ShowRewardedAd(const AdUnit& adUnitId);
    bool IsRewardedAdReady(const AdUnit& adUnitId) const;

    // ---- notifications
    eng::Event<const SdkConfiguration&> OnSdkInitializedEvent;
    eng::Event<const std::string&, const AdInfo&> OnBannerAdLoadedEvent;
    eng::Event<const std::string&, const AdError&> OnBannerAdLoadFailedEvent;
    eng::Event<const std::string&, const AdInfo&> OnInterstitialDisplayedEvent;
    eng::Event<const std::string&, const AdInfo&> OnInterstitialLoadedEvent;
    eng::Event<const std::string&, const AdError&> OnInterstitialLoadFailedEvent;
    eng::Event<const std::string&, const AdError&, const AdInfo&> OnInterstitialAdFailedToDisplayEvent;
    eng::Event<const std::string&, const AdInfo&> OnInterstitialHiddenEvent;
    eng::Event<const std::string&, const AdInfo&> OnRewardedAdDisplayedEvent;
    eng::Event<const std::string&, const AdError&> OnRewardedAdLoadFailedEvent;
    eng::Event<const std::string&, const AdInfo&> OnRewardedAdLoadedEvent;
    eng::Event<const std::string&, const AdError&, const AdInfo&> OnRewardedAdFailedToDisplayEvent;
    eng::Event<const std::string&, const AdInfo&> OnRewardedAdHiddenEvent;
    eng::Event<const std::string&, const AdReward&, const AdInfo&> OnRewardedAdReceivedRewardEvent;

    // ---- what the ad screens show
    struct BannerView {
        bool created = false;
        bool loaded = false;
        bool visible = false;  // asked to show; on screen once loaded
        BannerSlot slot = BannerSlot::BottomCenter;
        float width = 320;
        eng::Color background{0, 0, 0, 0};
    };
    struct ShowingAd {
        AdKind kind = AdKind::Interstitial;
        std::string adUnitId;
        bool displayed = false;
        float elapsed = 0;  // real seconds since it was displayed
        bool rewarded = false;
    };
    const BannerView& banner() const { return banner_; }
    const std::optional<ShowingAd>& showing() const { return showing_; }
    bool CanClose() const;
    // Seconds left before a rewarded video earns its reward (0 when done or none shows).
    float RewardRemaining() const;
    // The ad screen's close button: ends the ad in front at this frame's update. An
    // interstitial closes only once its button is there.
    void CloseAd();

    // How often each kind was asked to load or to create (banners), for tests and support.
    int LoadRequests(AdKind kind) const { return loadRequests_[static_cast<int>(kind)]; }

    void FrameUpdate(float dt, float unscaledDt) override;

private:
    struct Slot {
        bool loading = false;
        bool loaded = false;
        std::string loadedId;
    };
    struct Pending {
        double due;
        uint64_t seq;
        std::function<void()> fire;
    };
    void Schedule(double delay, std::function<void()> fire);
    // Whether a load that completes now fills; also the reason when it does not.
    bool Fills(bool forcedFailure, AdError& error);
    void Load(AdKind kind, const AdUnit& adUnitId);
    void Show(AdKind kind, const AdUnit& adUnitId);
    void AdvanceShowing(float unscaledDt);
    void Close();

    bool initialized_ = false;
    bool hasKey_ = false;
    double clock_ = 0;
    uint64_t nextSeq_ = 0;
    std::vector<Pending> pending_;
    std::mt19937_64 rng_;
    bool seeded_ = false;
    Slot interstitial_;
    Slot rewarded_;
    BannerView banner_;
    std::string bannerId_;
    uint64_t bannerGeneration_ = 0;
    std::optional<ShowingAd> showing_;
    bool closeRequested_ = false;
    int loadRequests_[3] = {0, 0, 0};
};

}  // namespace Orbis::Ads
