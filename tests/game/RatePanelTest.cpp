// The rating prompt: which ratings open the store, which are only thanked for, and that any
// rating is remembered so the menu never asks again.
#include <gtest/gtest.h>

#include <string>

#include "SavedDataFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/Constant.h"
#include "game/ui/RatePanel.h"

namespace {

// A rating panel with five star buttons and a hidden thank-you child. Nothing here connects the
// buttons to the panel, so a click that counts shows the panel did that itself.
struct RateWorld : gametest::SavedDataScope {
    RatePanel* panel = nullptr;
    eng::GameObject* thanks = nullptr;

    explicit RateWorld(int minStar) {
        StartManager();
        // The panel's fields and stars are all filled in before EndBatch and the first Step, so no
        // frame runs on a half-built panel.
        w.engine.BeginBatch();
        eng::GameObject* root = w.Create("RatePanel");
        thanks = w.Create("Thanks", &root->transform());
        // Starts hidden, so if it is active after a click, the click showed it.
        thanks->SetActive(false);
        panel = root->AddComponent<RatePanel>();
        panel->goThanks = thanks;
        panel->minStarToOpenStore = minStar;
        panel->sprites = {"star_empty", "star_full"};
        for (int i = 0; i < 5; ++i) {
            eng::GameObject* star = w.Create("Star" + std::to_string(i), &root->transform());
            panel->stars.push_back(star->AddComponent<eng::Image>());
            star->AddComponent<eng::Button>();
        }
        w.engine.EndBatch();
        w.Step();
    }
    // Reads the live setting; the rating test also searches the stored text, since one could
    // change without the other.
    bool Reviewed() { return settings().Get_SettingData(SettingType::Review); }
    bool Open() const { return panel->gameObject().activeSelf(); }
};

// At most one of store and thanks is true; with both false the click counts as no rating and the
// panel stays open.
struct RateCase {
    const char* name;
    int star;
    int minStar;
    bool store;   // the store page was asked for, and the panel closed at once
    bool thanks;  // the thank-you shows for a second, then the panel closes
};

class RatePanelRating : public ::testing::TestWithParam<RateCase> {};

TEST_P(RatePanelRating, OpensTheStoreOrThanksAndRemembersTheReview) {
    const RateCase& c = GetParam();
    RateWorld r(c.minStar);
    // Capturing starts after the panel is built, so a store link found in the log comes from the
    // click.
    eng::LogCapture log;
    r.panel->OnClick(c.star);
    const bool rated = c.store || c.thanks;
    EXPECT_EQ(log.ContainsPart(RatePanel::StoreLink()), c.store);
    EXPECT_EQ(r.thanks->activeSelf(), c.thanks);
    EXPECT_EQ(r.Open(), !c.store);
    EXPECT_EQ(r.Reviewed(), rated);
    EXPECT_EQ(r.Stored(Constant::DataKey_PlayerSetting).find("\"isReview\":true") != std::string::npos, rated)
        << "the review flag is saved at once";
    // 0.95 s and then 0.1 s more land on either side of the one-second mark.
    r.w.Run(0.95);
    EXPECT_EQ(r.thanks->activeSelf(), c.thanks) << "the thanks stays a whole second";
    r.w.Run(0.1);
    EXPECT_FALSE(r.thanks->activeSelf());
    EXPECT_EQ(r.Open(), !rated);
}

// The threshold is inclusive: 4 stars against 4 open the store, 3 against 4 get the thanks.
INSTANTIATE_TEST_SUITE_P(Panels, RatePanelRating,
                         ::testing::Values(RateCase{"AtTheThresholdOpensTheStore", 4, 4, true, false},
                                           RateCase{"AboveItOpensTheStore", 5, 4, true, false},
                                           RateCase{"BelowItIsThankedFor", 3, 4, false, true},
                                           RateCase{"OneStarWithThresholdOneOpensTheStore", 1, 1, true, false},
                                           RateCase{"NoStarsDoNothing", 0, 4, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(RatePanel, ClickedStarsFillFromTheLeft) {
    RateWorld r(6);  // never the store: the panel stays to be looked at
    // Index 2 is the third star, so the rating is 3 and indices 0 to 2 turn full.
    r.panel->stars[2]->GetComponent<eng::Button>()->onClick.Invoke();
    EXPECT_EQ(r.panel->_rateStar, 3);
    for (size_t i = 0; i < r.panel->stars.size(); ++i)
        EXPECT_EQ(r.panel->stars[i]->spriteName, i < 3 ? "star_full" : "star_empty") << i;
}

TEST(RatePanel, TheStoreLinkNamesTheGamesPackage) {
    // The rating test compares the log with StoreLink() itself, so the link's actual text is
    // checked here.
    EXPECT_EQ(RatePanel::StoreLink(), "market://details?id=" + Constant::StorePackageId);
}

}  // namespace
