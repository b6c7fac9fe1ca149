#pragma once
// How our stand-in ad network behaves, so tests and support can reproduce every path: load
// delays, fill rate, forced failures and, for runs without a player, what the ad screens do.
//
// Read from ad_network.json in the data folder when the network starts, e.g.
//     { "loadDelay": 1, "fillRate": 0.5, "seed": 7, "closeDelay": 2, "rewardedLength": 5,
//       "failLoad": ["interstitial"], "failDisplay": ["rewarded"], "policy": "watch" }
// The command line's --ads watch|skip|none overrides "policy"; without either, headless runs
// watch every ad and windowed ones wait for the player.
#include <cstdint>
#include <optional>
#include <string>

namespace Orbis::Ads {

enum class AdPolicy {
    Interactive,  // the player closes the ad screens
    Watch,        // every ad runs to its end, then closes
    Skip,         // every ad closes as soon as it is shown (a rewarded video earns nothing)
    None,         // the network never fills
};

struct AdNetworkSettings {
    float loadDelay = 1;       // real seconds from a load request to its result
    float fillRate = 1;        // chance that a load fills, 0..1
    uint64_t seed = 1;         // of the fill draws
    float closeDelay = 2;      // seconds before an interstitial can be closed
    float rewardedLength = 5;  // seconds a rewarded video must run to earn its reward
    bool failBannerLoad = false;
    bool failInterstitialLoad = false;
    bool failRewardedLoad = false;
    bool failInterstitialDisplay = false;
    bool failRewardedDisplay = false;
    AdPolicy policy = AdPolicy::Interactive;

    // Overwrites the values the JSON text names. Returns "" or what was wrong (the values
    // read before the fault stay).
    std::string Apply(const std::string& jsonText);

    // Defaults, then <dataDir>/ad_network.json when it exists, then the launch policy. With
    // no player to close them (headless), ads are watched to the end unless told otherwise.
    static AdNetworkSettings Load(const std::string& dataDir, bool headless);

    // The --ads value of this run ("" for none); kept for every network started later.
    static std::string SetLaunchPolicy(const std::string& name);
    static std::optional<AdPolicy> LaunchPolicy();
    static std::optional<AdPolicy> ParsePolicy(const std::string& name);
};

}  // namespace Orbis::Ads
