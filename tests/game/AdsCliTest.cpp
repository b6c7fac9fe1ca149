// The headless game run as support would start it: the ad test scene, an ad policy and
// scheduled presses, with the analytics file it leaves in the data folder.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "RunTansy.h"
#include "engine/StoreScratch.h"
#include "engine/data/Json.h"
#include "game/core/Constant.h"

namespace {

struct RunCase {
    const char* name;
    const char* args;
    std::vector<std::string> funnel;  // the file's events, without the load notifications
};

int RunTansy(const std::string& args, std::string& out) {
    const test::TansyRun r = test::RunTansy(args);
    out += r.out;
    return r.code;
}

class AdsCliRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(AdsCliRun, LeavesTheFunnelsInTheAnalyticsFile) {
    if (Constant::IS_TEST_MODE) GTEST_SKIP() << "a test-mode build shows no interstitials";
    storetest::ScratchDir dir;
    std::string out;
    ASSERT_EQ(RunTansy(std::string(GetParam().args) + " --data-dir '" + dir.Str() + "'", out), 0) << out;
    const std::string text = storetest::ReadBytes(dir.File("analytics.jsonl"));
    std::vector<std::string> funnel;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string name = eng::ParseJson(text.substr(start, nl - start))["event"].get<std::string>();
        if (name != "af_inters_api_called" && name != "af_rewarded_api_called") funnel.push_back(name);
    }
    EXPECT_EQ(funnel, GetParam().funnel) << out;
    EXPECT_EQ(out.find("SDKKey"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, AdsCliRun,
    ::testing::Values(
        RunCase{"WatchBoth",
                "--headless --scene AdTesting --ads watch --press ShowInter@3,ShowReward@10 --frames 1200",
                {"af_inters_ad_eligible", "kestrel_game_ad_show_interstitial_home", "kestrel_game_ad_show",
                 "af_inters_displayed", "kestrel_game_ad_opened_interstitial", "kestrel_game_ad_complete_interstitial",
                 "af_rewarded_ad_eligible", "kestrel_game_ad_show_rewarded_video_home", "kestrel_game_ad_show",
                 "af_rewarded_displayed", "kestrel_game_ad_opened_rewarded_video", "af_rewarded_ad_completed",
                 "kestrel_game_ad_complete_rewarded_video"}},
        RunCase{"NoFill",
                "--headless --scene AdTesting --ads none --press ShowInter@3,ShowReward@4 --frames 360",
                {"af_inters_ad_eligible", "af_rewarded_ad_eligible", "af_inters_ad_eligible"}},
        RunCase{"SkipRewarded",
                "--headless --scene AdTesting --ads skip --press ShowReward@2 --frames 240",
                {"af_rewarded_ad_eligible", "kestrel_game_ad_show_rewarded_video_home", "kestrel_game_ad_show",
                 "af_rewarded_displayed", "kestrel_game_ad_opened_rewarded_video"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Presses count real seconds, as a player's taps do: the press due at 4 s lands on the
// interstitial that is still up (its close button comes at 5 s), not on the screen beneath it.
TEST(AdsCli, AdScreensBlockThePressesTheyCover) {
    if (Constant::IS_TEST_MODE) GTEST_SKIP() << "a test-mode build shows no interstitials";
    storetest::ScratchDir dir;
    std::string out;
    const int code = RunTansy(
        "--headless --scene AdTesting --ads watch --press ShowInter@3,ShowReward@4 --frames 400 "
        "--data-dir '" +
            dir.Str() + "'",
        out);
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("'ShowReward'"), std::string::npos) << out;
    EXPECT_NE(out.find("covered by 'AdCard'"), std::string::npos) << out;
}

}  // namespace
