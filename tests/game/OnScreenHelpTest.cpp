// The shipped chapter's on-screen help follows the player: the first-play hints go once the player
// has done what they teach, and the right hand's button wears the colour of the hand it fires.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/SceneFile.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "game/core/Constant.h"
#include "game/core/GameManager.h"
#include "game/core/InfoPanel.h"
#include "game/interaction/HandShot.h"
#include "game/interaction/StretchHand.h"
#include "game/ui/HandButtonColor.h"
#include "tests/game/SavedDataFixture.h"

namespace {

// The shipped chapter 1 on a first play, two frames in.
bool StartChapterOneFresh(gametest::SavedDataScope& scope) {
    // Must be stored before the scene loads, since the hints depend on this being a first play.
    eng::Prefs::SetString(Constant::DataKey_PlayerData, gametest::kFreshPlayerRecord);
    scope.w.engine.buildList = {"_Game/Scenes/Chapter 1"};
    eng::SceneFile::InstallSceneResolver();
    // Reports failure to the caller, whose ASSERT_TRUE then ends the test before it touches
    // objects that do not exist.
    if (!scope.w.engine.LoadSceneNow("_Game/Scenes/Chapter 1")) return false;
    scope.w.Step(2);
    return true;
}

// The two hints are hidden by separate actions, so each step checks both what goes and what stays.
TEST(TutorialHint, WalkingHidesTheMoveHintAndAHandShotTheHandsHint) {
    gametest::SavedDataScope scope;
    ASSERT_TRUE(StartChapterOneFresh(scope));
    auto* info = eng::Engine::Get().FindObjectOfType<InfoPanel>(true);
    ASSERT_NE(info, nullptr);
    // The order is relied on below: index 0 is the move hint and index 1 the hands hint.
    ASSERT_EQ(info->tutorials.size(), 2u);
    eng::GameObject& move = *info->tutorials[0];
    eng::GameObject& hands = *info->tutorials[1];
    ASSERT_TRUE(move.activeInHierarchy()) << "a first play shows them";
    ASSERT_TRUE(hands.activeInHierarchy());

    eng::KinematicCharacterMotor* player = GameManager::Instance->character.Get();
    ASSERT_NE(player, nullptr);
    const eng::Vec3 start = player->transform().position();
    // Standing still, or only rising (a jump), teaches nothing about walking.
    scope.w.Step(30);
    // Four metres straight up is more than the walking limit of 3, so the hint survives only if
    // height is left out.
    player->SetPosition(start + eng::Vec3(0, 4, 0));
    scope.w.Step();
    EXPECT_TRUE(move.activeSelf());
    player->SetPosition(start + eng::Vec3(1, 0, 1));
    scope.w.Step();
    EXPECT_TRUE(move.activeSelf()) << "1.4 m is not yet 3";
    // Level distance from the start is the root of 2.5² + 2.5², about 3.54 m, which passes the
    // limit of 3.
    player->SetPosition(start + eng::Vec3(2.5f, 0, 2.5f));
    scope.w.Step();
    EXPECT_FALSE(move.activeSelf());
    EXPECT_TRUE(hands.activeSelf()) << "walking does not hide the hands hint";

    StretchHand* launcher = StretchHand::OfPlayer();
    ASSERT_TRUE(launcher && launcher->blueHand);
    launcher->blueHand->Shoot();
    scope.w.Step(2);
    EXPECT_FALSE(hands.activeSelf());
}

// Expected colours are read from the component itself, so retuning them in the scene does not
// break the test.
TEST(HandButtonColor, TheRightButtonWearsTheColourOfTheRightHand) {
    gametest::SavedDataScope scope;
    ASSERT_TRUE(StartChapterOneFresh(scope));
    auto* tint = eng::Engine::Get().FindObjectOfType<HandButtonColor>(true);
    ASSERT_NE(tint, nullptr);
    const eng::Image* button = tint->GetComponent<eng::Image>();
    StretchHand* hands = StretchHand::OfPlayer();
    ASSERT_TRUE(button && hands && hands->redHand);
    EXPECT_EQ(button->color, tint->red);
    struct Case {
        Hand hand;
        // A pointer to member picks the field to compare with, so one loop body serves both hands.
        eng::Color HandButtonColor::*colour;
    };
    for (const Case c : {Case{Hand::Green, &HandButtonColor::green}, Case{Hand::Mace, &HandButtonColor::mace}}) {
        hands->ShowHand(c.hand);
        scope.w.Step();
        EXPECT_EQ(button->color, tint->*c.colour) << static_cast<int>(c.hand);
    }
    // Goes back through the red hand's own method instead of ShowHand, so the button must follow
    // that route too.
    hands->redHand->ShowRedHand();
    scope.w.Step();
    EXPECT_EQ(button->color, tint->red);
}

}  // namespace
