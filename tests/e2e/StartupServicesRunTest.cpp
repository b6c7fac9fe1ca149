// The start-up services through the real binary, three starts on one data folder: the
// reminder goes out, one that came due between starts opens the next start, and a dependency
// failure put in the data folder is logged.
#include <gtest/gtest.h>

#include <string>

#include "RunTansy.h"
#include "engine/StoreScratch.h"
#include "engine/data/Json.h"

namespace {

TEST(StartupServicesRun, ReminderLaunchAndInjectedDependencyFailureAcrossStarts) {
    test::TempDataDir data("startup");
    const std::string run = "--headless --frames 5 " + data.arg();
    const std::string record = (data.path / "notifications.json").string();
    const char* opened = "Game was open with notification!!!!!!";

    const test::TansyRun first = test::RunTansy(run);
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_NE(first.out.find("[info] Firebase initialized"), std::string::npos) << first.out;
    EXPECT_EQ(first.out.find(opened), std::string::npos) << first.out;
    eng::Json r = eng::ParseJson(storetest::ReadBytes(record));
    ASSERT_EQ(r["scheduled"].size(), 1u);

    // As if the evening had come while the game was closed, on a device missing a dependency.
    r["scheduled"][0]["notification"]["fireTime"] = 1;
    storetest::WriteBytes(record, r.dump());
    storetest::WriteBytes((data.path / "app_platform.json").string(), R"({"dependencyStatus": "Missing"})");
    const test::TansyRun second = test::RunTansy(run);
    ASSERT_EQ(second.code, 0) << second.out;
    EXPECT_NE(second.out.find(opened), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("[error] Could not resolve all Firebase dependencies: Missing"), std::string::npos)
        << second.out;
    EXPECT_EQ(second.out.find("Firebase initialized"), std::string::npos) << second.out;
    r = eng::ParseJson(storetest::ReadBytes(record));
    EXPECT_EQ(r["launch"]["id"], 1);
    ASSERT_EQ(r["scheduled"].size(), 1u);
    EXPECT_EQ(r["scheduled"][0]["id"], 2);

    const test::TansyRun third = test::RunTansy(run);
    EXPECT_EQ(third.out.find(opened), std::string::npos) << third.out;
}

}  // namespace
