/*
 * Builds the ad network's settings in layers, each overriding the one before: built-in defaults, a
 * JSON file, then a policy set for the whole process. Load runs them in that order, with Apply
 * checking and storing the file's values key by key. SetLaunchPolicy has to run before Load to
 * have an effect on its result. Faults travel as text, where an empty string means success.
 */
#include "game/services/ads/AdNetworkSettings.h"

#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"

namespace Orbis::Ads {
namespace {

// A function-local static is built on first use, so the policy can be set without relying on the
// order in which globals are initialised.
std::optional<AdPolicy>& Launch() {
    static std::optional<AdPolicy> policy;
    return policy;
}

}  // namespace

std::optional<AdPolicy> AdNetworkSettings::ParsePolicy(const std::string& name) {
    if (name == "interactive") return AdPolicy::Interactive;
    if (name == "watch") return AdPolicy::Watch;
    if (name == "skip") return AdPolicy::Skip;
    if (name == "none") return AdPolicy::None;
    return std::nullopt;
}

std::string AdNetworkSettings::SetLaunchPolicy(const std::string& name) {
    if (name.empty()) {
        Launch().reset();
        return "";
    }
    const auto p = ParsePolicy(name);
    if (!p) return "unknown ad policy '" + name + "' (watch, skip or none)";
    Launch() = p;
    return "";
}

std::optional<AdPolicy> AdNetworkSettings::LaunchPolicy() { return Launch(); }

std::string AdNetworkSettings::Apply(const std::string& jsonText) {
    eng::Json j;
    try {
        j = eng::ParseJson(jsonText);
    } catch (const eng::JsonError& e) {
        return e.what();
    }
    if (!j.is_object()) return "expected a JSON object";
    auto number = [&](const char* key, float& out, float lo, float hi) -> std::string {
        if (!j.contains(key)) return "";
        const auto& v = j[key];
        // The range is checked in double, before the value is narrowed to float, and both ends are
        // allowed.
        if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
            return fmt::format("'{}' should be a number from {} to {}", key, lo, hi);
        out = v.get<float>();
        return "";
    };
    // `banner` is null where banners have no such failure.
    auto kinds = [&](const char* key, bool* banner, bool& inter, bool& rewarded) -> std::string {
        if (!j.contains(key)) return "";
        const auto& v = j[key];
        if (!v.is_array()) return fmt::format("'{}' should be a list of ad kinds", key);
        // Cleared first, so the list replaces the old flags instead of adding to them, and an
        // empty list turns them all off. With ["interstitial", "video"] the first is set before
        // the second returns an error, and it stays set.
        if (banner) *banner = false;
        inter = rewarded = false;
        for (const auto& k : v) {
            // A value that is not a string becomes an empty name, which matches no kind and so
            // reaches the error below.
            const std::string name = k.is_string() ? k.get<std::string>() : "";
            if (name == "banner" && banner)
                *banner = true;
            else if (name == "interstitial")
                inter = true;
            else if (name == "rewarded")
                rewarded = true;
            else
                return fmt::format("'{}' lists {}; the kinds are {}", key, k.dump(),
                                   banner ? "banner, interstitial and rewarded" : "interstitial and rewarded");
        }
        return "";
    };
    // All four calls run while the list is built, before the loop looks at a result. With
    // loadDelay 700 and fillRate 0.5, the fill rate is still stored and the error returned is the
    // one for loadDelay.
    for (std::string err : {number("loadDelay", loadDelay, 0, 600), number("fillRate", fillRate, 0, 1),
                            number("closeDelay", closeDelay, 0, 600), number("rewardedLength", rewardedLength, 0, 600)})
        if (!err.empty()) return err;
    if (j.contains("seed")) {
        // Read through the range check: a negative seed would otherwise wrap to a huge one.
        try {
            seed = eng::ReadWholeUnsigned(j["seed"], std::numeric_limits<uint64_t>::max(), "seed", "a whole number");
        } catch (const eng::JsonError&) {
            return "'seed' should be a whole number, 0 or more";
        }
    }
    if (auto err = kinds("failLoad", &failBannerLoad, failInterstitialLoad, failRewardedLoad); !err.empty()) return err;
    if (auto err = kinds("failDisplay", nullptr, failInterstitialDisplay, failRewardedDisplay); !err.empty())
        return err;
    if (j.contains("policy")) {
        const auto p = j["policy"].is_string() ? ParsePolicy(j["policy"].get<std::string>()) : std::nullopt;
        if (!p) return "'policy' should be interactive, watch, skip or none";
        policy = *p;
    }
    return "";
}

AdNetworkSettings AdNetworkSettings::Load(const std::string& dataDir, bool headless) {
    AdNetworkSettings s;
    s.policy = headless ? AdPolicy::Watch : AdPolicy::Interactive;
    if (!dataDir.empty()) {
        const std::string path = (std::filesystem::path(dataDir) / "ad_network.json").string();
        std::error_code ec;
        // The error_code overload reports failure instead of throwing, so a missing file just
        // leaves the defaults.
        if (std::filesystem::is_regular_file(path, ec)) {
            if (const auto text = eng::Resources::ReadFile(path)) {
                const std::string err = s.Apply(*text);
                if (!err.empty()) eng::Log::Errorf("[AdNetwork] {}: {}", path, err);
            }
        }
    }
    if (const auto p = LaunchPolicy()) s.policy = *p;
    return s;
}

}  // namespace Orbis::Ads
