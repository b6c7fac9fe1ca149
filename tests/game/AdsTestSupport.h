#pragma once
// Shared pieces of the ads and analytics tests: a recorder of analytics events, a scripted
// adapter, and a guard that leaves the kit's static slots and switches as it found them.
#include <memory>
#include <string>
#include <vector>

#include "game/services/AttributionAnalytics.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/AdsServices.h"
#include "game/services/ads/IAdvertisement.h"

namespace adstest {

// Every analytics event sent while it lives.
class EventRecorder {
public:
    EventRecorder() {
        id_ = Orbis::AttributionAnalytics::Sent().Add([this](const Orbis::AnalyticsEvent& e) { events.push_back(e); });
    }
    ~EventRecorder() { Orbis::AttributionAnalytics::Sent().Remove(id_); }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.name);
        return out;
    }
    std::vector<Orbis::AnalyticsEvent> events;

private:
    int id_ = 0;
};

// An adapter whose readiness the test sets and whose calls it reads back; notifications are
// raised by the test through the AdsServices slots, as a network would.
class ScriptedAds : public Orbis::IAdvertisement {
public:
    struct State {
        bool useBanner = true;
        bool interstitialReady = true;
        bool rewardedReady = true;
        std::vector<std::string> calls;
        int Count(const std::string& call) const {
            int n = 0;
            for (const auto& c : calls) n += c == call;
            return n;
        }
    };
    explicit ScriptedAds(std::shared_ptr<State> s) : s_(std::move(s)) {}

    Orbis::IConfigureData* ConfigureData() override { return nullptr; }
    bool UseBanner() const override { return s_->useBanner; }
    void Init() override { s_->calls.push_back("Init"); }
    void InitBanner() override { s_->calls.push_back("InitBanner"); }
    void ShowBanner() override { s_->calls.push_back("ShowBanner"); }
    void HideBanner() override { s_->calls.push_back("HideBanner"); }
    void InitInterstitial() override { s_->calls.push_back("InitInterstitial"); }
    bool IsInterstitialReady() override { return s_->interstitialReady; }
    void LoadInterstitial() override { s_->calls.push_back("LoadInterstitial"); }
    void ShowInterstitial() override { s_->calls.push_back("ShowInterstitial"); }
    void InitRewardedVideo() override { s_->calls.push_back("InitRewardedVideo"); }
    bool IsRewardedVideoReady() override { return s_->rewardedReady; }
    void LoadRewardedVideo() override { s_->calls.push_back("LoadRewardedVideo"); }
    void ShowRewardedVideo() override { s_->calls.push_back("ShowRewardedVideo"); }
    void OnPause(bool pause) override { s_->calls.push_back(pause ? "OnPause(true)" : "OnPause(false)"); }
    void OnDestroy() override { s_->calls.push_back("OnDestroy"); }

private:
    std::shared_ptr<State> s_;
};

// Puts back the notification slots, the adapter factory and the test switch.
class KitGuard {
public:
    KitGuard() { Clear(); }
    ~KitGuard() {
        Clear();
        Orbis::Ads::AdsManager::adapterFactory = nullptr;
        Orbis::Ads::AdsManager::testMode = savedTestMode_;
    }
    KitGuard(const KitGuard&) = delete;
    KitGuard& operator=(const KitGuard&) = delete;

    static void Clear() {
        using S = Orbis::Ads::AdsServices;
        S::OnInterstitialAdOpenEvent = nullptr;
        S::OnInterstitialAdCloseEvent = nullptr;
        S::OnInterstitialAdReadyEvent = nullptr;
        S::OnRewardedAdOpenEvent = nullptr;
        S::OnRewardedAdCloseEvent = nullptr;
        S::OnRewardedAdReadyEvent = nullptr;
        S::OnRewardedAdLoadFailedEvent = nullptr;
        S::OnRewardedAdRewardedEvent = nullptr;
        S::OnRewardedAdAvailabilityChangedEvent = nullptr;
    }

private:
    bool savedTestMode_ = Orbis::Ads::AdsManager::testMode;
};

}  // namespace adstest
