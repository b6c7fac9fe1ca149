// A second copy of the game on a data folder another process holds: it says so, plays on
// without saving, and the first copy's store is left exactly as it was.
#include <gtest/gtest.h>

#include <string>

#include "RunTansy.h"
#include "engine/StoreScratch.h"
#include "engine/store/Prefs.h"

namespace {

using test::RunTansy;

TEST(SecondCopy, SaysSoPlaysOnAndLeavesTheStoreAlone) {
    test::TempDataDir d("second-copy");
    ASSERT_EQ(test::StoreSave(d, test::SaveAtQuest(3)).code, 0);

    eng::Prefs::Open(d.path.string());  // this test is the first copy
    ASSERT_EQ(eng::Prefs::Status().problem, eng::StoreProblem::None);
    const std::string stored = storetest::ReadBytes((d.path / "prefs.db").string());

    const test::TansyRun second = RunTansy("--headless --frames 120 " + d.arg());
    EXPECT_EQ(second.code, 0) << second.out;
    EXPECT_NE(second.out.find("another copy of the game is using this data folder"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("Loaded scene 'Home'"), std::string::npos) << second.out;
    EXPECT_EQ(second.out.find("Error On Load"), std::string::npos) << "the second copy misread the record";

    const test::TansyRun set = RunTansy("prefs set PlayerData '{}' " + d.arg());
    EXPECT_EQ(set.code, 3) << set.out;
    EXPECT_NE(set.out.find("in use by another copy of the game"), std::string::npos) << set.out;

    EXPECT_TRUE(storetest::ReadBytes((d.path / "prefs.db").string()) == stored) << "the second copy wrote the store";
    EXPECT_EQ(eng::Prefs::GetString("PlayerData"), test::SaveAtQuest(3));
    eng::Prefs::Close();
    const test::TansyRun after = RunTansy("prefs get PlayerData " + d.arg());
    EXPECT_EQ(after.code, 0) << after.out;
    EXPECT_EQ(after.out, test::SaveAtQuest(3) + "\n");
}

}  // namespace
