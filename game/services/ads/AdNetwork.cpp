/*
 * Simulates an ad network on its own clock, which advances only in FrameUpdate. Starting, loading
 * and showing change state at once and queue their outcome through Schedule; FrameUpdate delivers
 * what is due and then moves the ad in front forward. Interstitials and rewarded ads each have a
 * load slot but share showing_, so one full-screen ad is up at a time. SetSdkKey has to come
 * before Initialize, and no load fills until the network has started with a key.
 */
#include "game/services/ads/AdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/services/OrbisServices.h"
#include "game/services/ads/AdScreens.h"

namespace Orbis::Ads {
namespace {

const char* PolicyName(AdPolicy p) {
    switch (p) {
        case AdPolicy::Interactive:
            return "interactive";
        case AdPolicy::Watch:
            return "watch";
        case AdPolicy::Skip:
            return "skip";
        case AdPolicy::None:
            return "none";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// An empty id counts as missing, just like nullopt; the SDK key is judged the same way.
bool HasUnit(const AdNetwork::AdUnit& id) { return id && !id->empty(); }

}  // namespace

AdNetwork& AdNetwork::Get() {
    eng::Engine& e = eng::Engine::Get();
    if (AdNetwork* n = e.GetSubsystem<AdNetwork>()) return *n;
    AdNetwork* n = e.AddSubsystem<AdNetwork>();
    // Settings are read once, when the subsystem is made, so a data folder that changes later is
    // not picked up here.
    n->settings = AdNetworkSettings::Load(OrbisServices::DataFolder(), e.app().headless);
    return *n;
}

// Does not create the network, and gives null when there is no engine either.
AdNetwork* AdNetwork::TryGet() {
    eng::Engine* e = eng::Engine::TryGet();
    return e ? e->GetSubsystem<AdNetwork>() : nullptr;
}

void AdNetwork::Schedule(double delay, std::function<void()> fire) {
    // A negative delay counts as zero, and the sequence number settles the order of entries due at
    // the same time.
    pending_.push_back({clock_ + std::max(0.0, delay), nextSeq_++, std::move(fire)});
}

// ---------------------------------------------------------------- start

void AdNetwork::SetSdkKey(const AdUnit& key) { hasKey_ = HasUnit(key); }

// Takes over the key state as it is now, so a key set later counts only after another Initialize.
// The event is queued without a key too and then carries false.
void AdNetwork::Initialize() {
    initialized_ = hasKey_;
    // The key itself is never logged.
    if (!initialized_)
        eng::Log::Error("[AdNetwork] Started without an SDK key: no ad will load");
    else
        eng::Log::Infof("[AdNetwork] Started with house ads (policy {}, fill rate {}, load delay {} s)",
                        PolicyName(settings.policy), settings.fillRate, settings.loadDelay);
    if (initialized_) AdScreens::Ensure();
    Schedule(0, [this] { OnSdkInitializedEvent.Invoke(SdkConfiguration{initialized_}); });
}

bool AdNetwork::Fills(bool forcedFailure, AdError& error) {
    if (!initialized_) {
        error = {kNotInitialized, "The network has not been started"};
        return false;
    }
    // Seeded at the first load that gets this far, so settings.seed can be changed until then; the
    // same seed repeats the same draws.
    if (!seeded_) {
        rng_.seed(settings.seed);
        seeded_ = true;
    }
    // The draw is below 1, so a fill rate of 1 fills each time and 0 never does. A forced failure
    // or the None policy stops before the draw and leaves the random sequence where it was.
    const bool fill = !forcedFailure && settings.policy != AdPolicy::None &&
                      std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < settings.fillRate;
    if (!fill) error = {kNoFill, "No fill"};
    return fill;
}

// ---------------------------------------------------------------- banner

void AdNetwork::CreateBanner(const AdUnit& adUnitId, BannerSlot slot) {
    // Width, background and visibility are not reset, so they carry over to the new banner.
    ++loadRequests_[static_cast<int>(AdKind::Banner)];
    banner_.created = true;
    banner_.loaded = false;
    banner_.slot = slot;
    bannerId_ = adUnitId.value_or("");
    // If a second create comes before the first completes, the first callback holds 1 while the
    // counter is at 2, and it ends without an event.
    const uint64_t generation = ++bannerGeneration_;
    const bool hasUnit = HasUnit(adUnitId);
    Schedule(settings.loadDelay, [this, generation, hasUnit] {
        if (generation != bannerGeneration_) return;  // created again since
        AdError error{kNoAdUnit, "No ad unit id"};
        // A copy, because a handler may create another banner and overwrite bannerId_ during the
        // event.
        const std::string unit = bannerId_;
        if (hasUnit && Fills(settings.failBannerLoad, error)) {
            banner_.loaded = true;
            OnBannerAdLoadedEvent.Invoke(unit, AdInfo{unit});
        } else {
            OnBannerAdLoadFailedEvent.Invoke(unit, error);
        }
    });
}

// There is one banner, so the unit id is ignored here and in the next three calls.
void AdNetwork::SetBannerWidth(const AdUnit&, float width) { banner_.width = width; }
void AdNetwork::SetBannerBackgroundColor(const AdUnit&, eng::Color color) { banner_.background = color; }
void AdNetwork::ShowBanner(const AdUnit&) { banner_.visible = true; }
void AdNetwork::HideBanner(const AdUnit&) { banner_.visible = false; }

// ---------------------------------------------------------------- full-screen ads

void AdNetwork::Load(AdKind kind, const AdUnit& adUnitId) {
    // Counted before the early return, so requests that are dropped count too; those get no event.
    ++loadRequests_[static_cast<int>(kind)];
    Slot& s = kind == AdKind::Interstitial ? interstitial_ : rewarded_;
    const std::string unit = adUnitId.value_or("");
    // One request at a time per kind, and a loaded ad stays until it is shown.
    if (s.loading || (s.loaded && s.loadedId == unit)) return;
    s.loading = true;
    const bool hasUnit = HasUnit(adUnitId);
    Schedule(settings.loadDelay, [this, kind, unit, hasUnit] {
        const bool inter = kind == AdKind::Interstitial;
        Slot& slot = inter ? interstitial_ : rewarded_;
        // Cleared before the event, so that a handler can ask for the next load at once. After a
        // failed load, an ad already in the slot stays ready.
        slot.loading = false;
        AdError error{kNoAdUnit, "No ad unit id"};
        if (hasUnit && Fills(inter ? settings.failInterstitialLoad : settings.failRewardedLoad, error)) {
            slot.loaded = true;
            slot.loadedId = unit;
            (inter ? OnInterstitialLoadedEvent : OnRewardedAdLoadedEvent).Invoke(unit, AdInfo{unit});
        } else {
            (inter ? OnInterstitialLoadFailedEvent : OnRewardedAdLoadFailedEvent).Invoke(unit, error);
        }
    });
}

void AdNetwork::Show(AdKind kind, const AdUnit& adUnitId) {
    const bool inter = kind == AdKind::Interstitial;
    Slot& s = inter ? interstitial_ : rewarded_;
    const std::string unit = adUnitId.value_or("");
    // Only the pointer to the message is queued, so it must outlive this call, as a string literal
    // does.
    auto fail = [&](int code, const char* message) {
        Schedule(0, [this, inter, unit, code, message] {
            (inter ? OnInterstitialAdFailedToDisplayEvent : OnRewardedAdFailedToDisplayEvent)
                .Invoke(unit, AdError{code, message}, AdInfo{unit});
        });
    };
    // Checked before the slot is touched, so a show refused here leaves the loaded ad ready for
    // later.
    if (showing_) return fail(kAlreadyShowing, "Another ad is on screen");
    if (!s.loaded || s.loadedId != unit) return fail(kNotReady, "No ad is ready");
    s.loaded = false;  // an ad is shown once, also when showing it fails
    if (inter ? settings.failInterstitialDisplay : settings.failRewardedDisplay)
        return fail(kDisplayFailed, "The ad could not be displayed");
    // Set before the ad is displayed, so a second show in the same frame is refused. Until the
    // queued step sets displayed, time does not count and the ad cannot close.
    showing_ = ShowingAd{kind, unit};
    // Drops a press meant for an earlier ad.
    closeRequested_ = false;
    Schedule(0, [this, inter, unit] {
        if (!showing_ || showing_->adUnitId != unit) return;
        showing_->displayed = true;
        (inter ? OnInterstitialDisplayedEvent : OnRewardedAdDisplayedEvent).Invoke(unit, AdInfo{unit});
    });
}

void AdNetwork::LoadInterstitial(const AdUnit& adUnitId) { Load(AdKind::Interstitial, adUnitId); }
void AdNetwork::ShowInterstitial(const AdUnit& adUnitId) { Show(AdKind::Interstitial, adUnitId); }
bool AdNetwork::IsInterstitialReady(const AdUnit& adUnitId) const {
    return interstitial_.loaded && adUnitId && interstitial_.loadedId == *adUnitId;
}

void AdNetwork::LoadRewardedAd(const AdUnit& adUnitId) { Load(AdKind::Rewarded, adUnitId); }
void AdNetwork::ShowRewardedAd(const AdUnit& adUnitId) { Show(AdKind::Rewarded, adUnitId); }
bool AdNetwork::IsRewardedAdReady(const AdUnit& adUnitId) const {
    return rewarded_.loaded && adUnitId && rewarded_.loadedId == *adUnitId;
}

// ---------------------------------------------------------------- screen in front

bool AdNetwork::CanClose() const {
    // A rewarded video can be closed as soon as it is displayed, an interstitial only after
    // closeDelay.
    if (!showing_ || !showing_->displayed) return false;
    return showing_->kind == AdKind::Rewarded || showing_->elapsed >= settings.closeDelay;
}

float AdNetwork::RewardRemaining() const {
    if (!showing_ || showing_->kind != AdKind::Rewarded || showing_->rewarded) return 0;
    return std::max(0.f, settings.rewardedLength - showing_->elapsed);
}

// Only leaves a request; AdvanceShowing decides whether it counts.
void AdNetwork::CloseAd() {
    if (showing_) closeRequested_ = true;
}

void AdNetwork::Close() {
    // Needs an ad in showing_. The copy and the reset come before the event, so that a handler can
    // show the next ad without being refused.
    const ShowingAd ad = *showing_;
    showing_.reset();
    closeRequested_ = false;
    (ad.kind == AdKind::Interstitial ? OnInterstitialHiddenEvent : OnRewardedAdHiddenEvent)
        .Invoke(ad.adUnitId, AdInfo{ad.adUnitId});
}

void AdNetwork::AdvanceShowing(float unscaledDt) {
    if (!showing_ || !showing_->displayed) return;
    showing_->elapsed += unscaledDt;
    const AdPolicy policy = settings.policy;
    // With rewardedLength 5, an elapsed 4.9 plus a frame of 0.2 earns the reward. Skip never
    // grants it.
    if (showing_->kind == AdKind::Rewarded && !showing_->rewarded && policy != AdPolicy::Skip &&
        showing_->elapsed >= settings.rewardedLength) {
        // Set before the event, so the reward is granted once per ad.
        showing_->rewarded = true;
        // A copy, because the event passes the id by reference and showing_ may be reset while
        // handlers run.
        const std::string unit = showing_->adUnitId;
        OnRewardedAdReceivedRewardEvent.Invoke(unit, AdReward{"reward", 1}, AdInfo{unit});
        if (!showing_) return;  // a handler closed it
    }
    // A press counts in the frame it happened: one before the close button is there is lost.
    bool close = closeRequested_ && CanClose();
    closeRequested_ = false;
    // Skip closes on the first update after display; Watch closes by itself, an interstitial after
    // closeDelay and a video once rewarded. Interactive waits for a press.
    if (policy == AdPolicy::Skip) close = true;
    if (policy == AdPolicy::Watch || policy == AdPolicy::None)
        close = close || (showing_->kind == AdKind::Interstitial ? CanClose() : showing_->rewarded);
    if (close) Close();
}

void AdNetwork::FrameUpdate(float, float unscaledDt) {
    clock_ += unscaledDt;
    // What falls due now, in the order it was asked for; what these deliveries ask for
    // waits for a later frame.
    const uint64_t seqLimit = nextSeq_;
    // Due entries are moved out first, because callbacks may call Schedule, which can reallocate
    // pending_ and break a loop over it.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The small tolerance keeps rounding in the summed clock from delaying an entry by a
        // frame.
        if (it->seq < seqLimit && it->due <= clock_ + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // The earlier due time goes first: an entry due at 2.5 fires before one due at 3.0 even if it
    // was asked for later.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
    for (auto& p : due) p.fire();
    // Comes after the deliveries, so an ad displayed in this frame already counts this frame's
    // time.
    AdvanceShowing(unscaledDt);
}

}  // namespace Orbis::Ads
