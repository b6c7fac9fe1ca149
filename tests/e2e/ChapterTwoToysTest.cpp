// A toy of chapter 2 as a player takes it: walked into from the workshop's quest, the claim
// panel's "just one" adds one toy to the saved items, and a resume of the same run finds the toy
// gone from its corner.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "RunTansy.h"

namespace {

test::TansyRun Walk(const test::TempDataDir& d, const std::string& steps) {
    const std::string script = (d.path / "toy.walk.json").string();
    std::ofstream(script) << R"({ "controls": { "joystick": "Controls/Joystick", "dragArea": "Controls/DragArea" },
        "goal": "steps", "steps": [)"
                          << steps << "] }";
    return test::RunTansy("walk '_Game/Scenes/Chapter 2' --script '" + script + "' " + d.arg());
}

TEST(ChapterTwoToys, AToyClaimedWithJustOneIsSavedAndStaysTakenOnResume) {
    test::TempDataDir d("toys2");
    ASSERT_EQ(test::StoreSave(d, test::SaveAtQuest(1, 1)).code, 0);

    const test::TansyRun take = Walk(d, R"(
        { "do": "wait", "seconds": 1.5 },
        { "do": "goto", "target": "Toys/Toy3", "within": 1.6, "timeout": 20 },
        { "do": "shown", "target": "IngameCanvas/ClaimPanel", "timeout": 3 },
        { "do": "wait", "seconds": 0.7 },
        { "do": "press", "button": "IngameCanvas/ClaimPanel/Box/NoThanks" },
        { "do": "hidden", "target": "IngameCanvas/ClaimPanel", "timeout": 10 })");
    ASSERT_EQ(take.code, 0) << take.out;

    const test::TansyRun saved = test::RunTansy("prefs get PlayerData " + d.arg());
    const nlohmann::json p = nlohmann::json::parse(saved.out, nullptr, false);
    ASSERT_TRUE(p.is_object()) << saved.out;
    EXPECT_EQ(p.at("itemCollected"), nlohmann::json::parse(R"([{"id":0,"count":1}])")) << saved.out;
    EXPECT_EQ(p.at("currentQuest"), 1) << "a toy is not a quest step";

    const test::TansyRun again = Walk(d, R"({ "do": "hidden", "target": "Toys/Toy3", "timeout": 2 })");
    EXPECT_EQ(again.code, 0) << again.out;
}

}  // namespace
