// The shipped "Home" scene over saved data: the chapter list and its header, the switches, the
// rating prompt, and the unlock panel's counts, ad toy, unlock and replay, with scripted ads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AdsTestSupport.h"
#include "SavedDataFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "game/core/Constant.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/AdsServices.h"
#include "game/ui/ChapterItemUI.h"
#include "game/ui/ChapterListUI.h"
#include "game/ui/ChapterMenuItem.h"
#include "game/ui/MenuUI.h"
#include "game/ui/OpenChapterPanel.h"
#include "game/ui/UIScrollToRect.h"

namespace {

using adstest::ScriptedAds;
using Orbis::Ads::AdsManager;
using Orbis::Ads::AdsServices;

// Saved progress to start the menu from.
struct Progress {
    // Zero-based, and 4, one past the last chapter, stands for a finished game.
    int currentChapter = 0;
    int cleared = 0;   // chapters 0 .. cleared-1 are cleared
    int unlocked = 1;  // chapters 0 .. unlocked-1 are unlocked
    int toys = 0;
    // Counted plays saved before the menu loads; the rating prompt depends on this number.
    int playTimes = 0;
    bool reviewed = false;
};

// Writes the saved player record as JSON text. Doubled braces are fmt's escapes for single ones,
// and a comma goes before each stage but the first. With cleared = 1 and unlocked = 2, stage 0 is
// unlocked and cleared, stage 1 is unlocked only, and stages 2 and 3 are neither.
std::string PlayerRecord(const Progress& p) {
    std::string stages;
    for (int i = 0; i < 4; ++i)
        stages += fmt::format(R"({}{{"stage":{},"isUnlock":{},"isCleared":{}}})", i ? "," : "", i,
                              i < p.unlocked ? "true" : "false", i < p.cleared ? "true" : "false");
    // Toys are the item with id 0. With none, the list stays empty instead of holding an entry
    // with count 0.
    const std::string items = p.toys ? fmt::format(R"({{"id":0,"count":{}}})", p.toys) : "";
    return fmt::format(
        R"({{"currentChapter":{},"currentQuest":0,"isRatedGame":false,"playTimes":{},"stageData":[{}],"itemCollected":[{}]}})",
        p.currentChapter, p.playTimes, stages, items);
}

// A running Home scene over the given progress, with scripted ads. The menu and panel pointers
// belong to the scene loaded by the constructor, so a test that loads Home again must look them up
// afresh.
struct MenuWorld : gametest::SavedDataScope {
    adstest::KitGuard guard;
    // Shared with the adapter that the factory makes, so a test can still read the recorded calls
    // after the ads manager has taken the adapter.
    std::shared_ptr<ScriptedAds::State> ads = std::make_shared<ScriptedAds::State>();
    MenuUI* menu = nullptr;
    OpenChapterPanel* panel = nullptr;

    // The order matters: input, ad factory, scene sources and saved records are all in place
    // before the ads manager and the Home scene are created, because those start from them.
    explicit MenuWorld(const Progress& p = {}) {
        eng::Input::State() = {};
        // Parks the pointer far off the screen so that no control lies under it by accident.
        eng::Input::State().mousePosition = {-1000, -1000};
        AdsManager::testMode = false;
        // The lambda holds its own shared pointer to the state, so it does not depend on this
        // object's address.
        AdsManager::adapterFactory = [s = ads] { return std::make_unique<ScriptedAds>(s); };
        // Chapters 1 and 2 stand in as empty scenes; the others load from their files, if any.
        for (const char* name : {"_Game/Scenes/Chapter 1", "_Game/Scenes/Chapter 2"}) {
            // Copied into a string because the builder below captures it by value and runs long
            // after the loop has ended.
            const std::string n = name;
            w.engine.sceneBuilders[n] = [n](std::string&) {
                eng::Engine::Get().CreateObject(n + "-object");
                return true;
            };
        }
        // No builder is registered here for Home, so loading it relies on this resolver.
        eng::SceneFile::InstallSceneResolver();
        eng::Prefs::SetString("PlayerData", PlayerRecord(p));
        eng::Prefs::SetString("PlayerSetting", std::string(R"({"isReview":)") + (p.reviewed ? "true" : "false") + "}");
        w.Create("[AdsManager]")->AddComponent<AdsManager>();
        EXPECT_TRUE(w.engine.LoadSceneNow("Home"));
        w.Step(2);
        manager = GameDataManager::Instance.Get();
        menu = w.engine.FindObjectOfType<MenuUI>();
        // Passing true includes inactive objects, which the panel is until it is opened.
        panel = w.engine.FindObjectOfType<OpenChapterPanel>(true);
        // Drops the calls made during start-up, so later counts cover only what the test itself
        // causes.
        ads->calls.clear();
    }
    // Input state is global; without this reset a parked pointer or a held key would carry over
    // into the next test.
    ~MenuWorld() { eng::Input::State() = {}; }

    std::string Scene() { return eng::SceneManager::GetActiveScene().name(); }
    // Looks the list up on each call, so it follows a reloaded menu. The menu must be loaded and i
    // must be 0 to 3.
    ChapterItemUI& Item(int i) {
        return *w.engine.FindObjectOfType<ChapterListUI>()->chapterItemUis[static_cast<size_t>(i)];
    }
    std::string Header() { return menu->chapter->textChapter->text; }
    // Asks about the whole hierarchy: a button that is itself active inside a closed panel does
    // not count as shown, and neither does an empty reference.
    bool Shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeInHierarchy(); }
    int Toys() { return player().GetAmount_Toy(); }
    // Plays the events of one rewarded ad in order: opened, rewarded only if watched to the end,
    // closed. Three seconds then pass so that whatever follows the close has happened before the
    // caller checks.
    void WatchRewarded(bool toTheEnd) {
        AdsServices::Raise(AdsServices::OnRewardedAdOpenEvent);
        if (toTheEnd) AdsServices::Raise(AdsServices::OnRewardedAdRewardedEvent);
        AdsServices::Raise(AdsServices::OnRewardedAdCloseEvent);
        w.Run(3);
    }
};

// The default progress has chapter 0 unlocked and nothing cleared. Indices count from zero and
// titles from one, so index 0 reads "Chapter 1".
TEST(Menu, FirstLaunchSelectsChapterOneAndLaterChaptersOnlyScroll) {
    MenuWorld m;
    EXPECT_EQ(m.menu->chapterId, 0);
    EXPECT_EQ(m.Header(), "Chapter 1: After Hours");
    ChapterItemUI& first = m.Item(0);
    EXPECT_EQ(first.textChapter->text, "Chapter 1: ...");
    EXPECT_EQ(first.textChapter->color, first.greenColor);
    EXPECT_TRUE(first.border->activeSelf());
    // This object does not follow the pointer, which is parked off the screen: it is off for the
    // reached chapter and on for the three not reached.
    EXPECT_FALSE(first.hover->activeSelf());
    for (int i = 1; i < 4; ++i) {
        ChapterItemUI& later = m.Item(i);
        EXPECT_EQ(later.textChapter->text, fmt::format("Chapter {}: ...", i + 1));
        EXPECT_EQ(later.textChapter->color, ChapterItemUI::kGrey) << i;
        EXPECT_TRUE(later.hover->activeSelf()) << i;
        EXPECT_TRUE(later.priceText->gameObject().activeSelf()) << "a locked chapter shows its price";
    }
    EXPECT_FALSE(first.priceText->gameObject().activeSelf());
    EXPECT_EQ(m.Item(3).priceText->text, "<sprite=0>15");
    UIScrollToRect& scroll = *m.w.engine.FindObjectOfType<ChapterListUI>()->uiScrollToRect;
    // Index 2 is two chapters ahead of the progress, so the click may move the list but must leave
    // the selection, header and border alone.
    m.Item(2).button->onClick.Invoke();
    EXPECT_EQ(m.menu->chapterId, 0) << "a chapter not reached is not selected";
    EXPECT_EQ(m.Header(), "Chapter 1: After Hours");
    EXPECT_FALSE(m.Item(2).border->activeSelf());
    EXPECT_EQ(scroll.targetTrans.Get(), m.Item(2).GetComponent<eng::RectTransform>()) << "only scrolled to";

    // The selected chapter is unlocked, so play starts it directly, without the unlock panel.
    m.menu->playButton->onClick.Invoke();
    m.w.Step();
    EXPECT_EQ(m.Scene(), "_Game/Scenes/Chapter 1");
    // Reads the stored text and not the live object, which proves that the count went from 0 to 1
    // in the saved data too.
    EXPECT_NE(m.Stored("PlayerData").find(R"("playTimes":1)"), std::string::npos) << "the play is saved at once";
}

// The end of the game: after the fourth chapter's win every card says it is done, the fourth
// stays selected (there is no fifth) and play starts it again.
TEST(Menu, AfterTheLastChapterAllFourAreDoneAndTheFourthIsPlayedAgain) {
    // Progress 4 has no card of its own, so the menu must fall back to index 3, the last one.
    MenuWorld m({.currentChapter = 4, .cleared = 4, .unlocked = 4});
    EXPECT_EQ(m.menu->chapterId, 3);
    EXPECT_EQ(m.Header(), "Chapter 4: The Roof");
    EXPECT_EQ(m.Item(3).textChapter->color, m.Item(3).greenColor);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.Item(i).textChapter->text, fmt::format("Chapter {}: ... Done", i + 1)) << i;
        EXPECT_FALSE(m.Item(i).priceText->gameObject().activeSelf()) << "nothing left to buy: " << i;
    }
    // Called directly instead of through the play button; with chapter index 3 unlocked it loads
    // that scene at once.
    m.menu->LoadGameScene();
    m.w.Step();
    EXPECT_EQ(m.Scene(), "_Game/Scenes/Chapter 4");
    EXPECT_EQ(m.player().playTimes, 1);
}

// A chapter the build lacks is said on the menu's notice, and no play is counted.
TEST(Menu, AfterTheLastChapterAMissingSceneIsSaidOnScreen) {
    MenuWorld m({.currentChapter = 4, .cleared = 4, .unlocked = 4});
    // Wraps the installed resolver, hiding one scene and passing other names on. The old resolver
    // is captured by value, since the assignment replaces it and a call through the engine's
    // member would then recurse. An empty builder means the scene cannot be found.
    m.w.engine.sceneResolver = [files = m.w.engine.sceneResolver](const std::string& name) {
        return name == "_Game/Scenes/Chapter 4" ? eng::SceneBuilder{} : files(name);
    };
    m.menu->LoadGameScene();
    m.w.Step();
    EXPECT_EQ(m.Scene(), "Home");
    ASSERT_TRUE(m.menu->notice->gameObject().activeInHierarchy());
    EXPECT_EQ(m.menu->notice->text, "Chapter 4 is not in this build yet");
    EXPECT_EQ(m.player().playTimes, 0) << "no play is counted for a chapter that did not start";
}

// Setting the capture flag and loading Home again imitates coming back from a chapter that had
// taken the mouse.
TEST(Menu, AMouseLeftCapturedByAChapterIsFreedInTheMenuAndStaysFreeAfter) {
    MenuWorld m;
    eng::Input::State().mouseCaptured = true;
    ASSERT_TRUE(m.w.engine.LoadSceneNow("Home"));
    m.w.Step();
    EXPECT_FALSE(eng::Input::State().mouseCaptured);
    // The second load replaced the first menu, so the pointer from the constructor no longer
    // serves.
    m.menu = m.w.engine.FindObjectOfType<MenuUI>();
    m.menu->LoadGameScene();
    m.w.Step();
    ASSERT_EQ(m.Scene(), "_Game/Scenes/Chapter 1");
    EXPECT_FALSE(eng::Input::State().mouseCaptured) << "the chapter's controls take it on a click";
    // The menu's hold on a free cursor must end with the menu, or the chapter could not capture
    // the mouse later.
    EXPECT_FALSE(eng::Input::cursorHeldFree());
}

// The checks fall on both sides of the one-second wait: about 0.9 s, then 1.1 s, then 2.6 s. The
// red channel stands for the whole fade, from black at 0 to white at 1.
TEST(Menu, TheMonsterFadesInAfterASecondWithAFootstep) {
    MenuWorld m;
    const eng::Image& monster = *m.menu->fuzzleImage;
    // Counts the sources playing this clip right now, so it can show both that the step has not
    // sounded early and that it sounds just once.
    const auto footsteps = [&m] {
        int n = 0;
        for (const eng::AudioSource* a : m.w.engine.FindObjectsOfType<eng::AudioSource>())
            n += a->isPlaying() && a->clip && a->clip->name() == "FootSound";
        return n;
    };
    m.w.Run(0.9);
    EXPECT_EQ(monster.color.r, 0.f) << "still waiting";
    EXPECT_EQ(footsteps(), 0);
    m.w.Run(0.2);
    EXPECT_GT(monster.color.r, 0.f);
    // Staying below one half shortly after the start shows a gradual fade and not a sudden switch.
    EXPECT_LT(monster.color.r, 0.5f);
    EXPECT_EQ(footsteps(), 1) << "the step sounds as the fade starts";
    m.w.Run(1.5);
    EXPECT_EQ(monster.color, eng::Color(1, 1, 1, 1));
}

// The rating prompt on the 1st, 3rd, 6th, 9th ... counted play, until a review is given.
TEST(Menu, TheRatingPanelComesOnTheFirstAndEveryThirdPlayUntilReviewed) {
    struct Case {
        int plays;
        bool reviewed;
        bool asked;
    };
    // The prompt is due at play 1 and at non-zero multiples of 3. Zero is divisible by 3 as well,
    // so its case guards against asking before the first play; the last two cases show that a
    // review silences plays that would otherwise ask.
    for (const Case c : {Case{0, false, false}, Case{1, false, true}, Case{2, false, false}, Case{3, false, true},
                         Case{4, false, false}, Case{6, false, true}, Case{9, false, true}, Case{1, true, false},
                         Case{6, true, false}}) {
        // Each case needs a fresh world, because the panel's state is checked as the menu comes up
        // from its saved data.
        MenuWorld m({.playTimes = c.plays, .reviewed = c.reviewed});
        EXPECT_EQ(m.menu->ratePanel->activeSelf(), c.asked) << c.plays << (c.reviewed ? " reviewed" : "");
    }
}

TEST(Menu, SwitchingSoundOffGreysItsCaptionAndLabel) {
    MenuWorld m;
    // The saved settings hold only isReview, so this also shows that a switch missing from the
    // record starts as on.
    EXPECT_EQ(m.menu->textSound->text, "[On]");
    m.menu->soundButton->onClick.Invoke();
    EXPECT_EQ(m.menu->textSound->text, "[Off]");
    EXPECT_EQ(m.menu->textSound->color, MenuUI::kOffColor);
    EXPECT_EQ(m.menu->titleSound->color, MenuUI::kOffColor);
    EXPECT_EQ(m.menu->textMusic->text, "[On]") << "the other switches stay";
    // The click alone writes the setting; no further save call is made.
    EXPECT_NE(m.Stored("PlayerSetting").find(R"("isSFXAllowed":false)"), std::string::npos);
    m.menu->captionsButton->onClick.Invoke();
    EXPECT_EQ(m.menu->textCaptions->text, "[Off]");
}

// A reached but locked chapter opens the unlock panel: 3 toys of 5 read in red, with the ad and
// replay offers; a watched ad adds one toy, saved; an ad closed early adds nothing.
TEST(Menu, AReachedLockedChapterOpensTheUnlockPanelAndAnAdAddsOneToy) {
    if (Constant::IS_TEST_MODE) GTEST_SKIP() << "the developer build grants rewards without an ad";
    // unlocked keeps its default of 1, so chapter index 1 is reached, since chapter 0 is cleared,
    // but still locked.
    MenuWorld m({.currentChapter = 1, .cleared = 1, .toys = 3});
    ASSERT_EQ(m.menu->chapterId, 1);
    m.menu->playButton->onClick.Invoke();
    m.w.Step();
    EXPECT_EQ(m.Scene(), "Home");
    ASSERT_TRUE(m.panel->gameObject().activeSelf());
    EXPECT_EQ(m.panel->stage, 1);
    // The colour tags are part of the expected text: the 3 owned is red because it is below the
    // price of 5, and the second tag turns the rest white again.
    EXPECT_EQ(m.panel->quantityTMP->text, "<sprite=0><color=#A73333>3<color=#FFFF>/5");
    EXPECT_TRUE(m.Shown(m.panel->receiveBtn));
    EXPECT_TRUE(m.Shown(m.panel->replayBtn));
    EXPECT_FALSE(m.Shown(m.panel->unlockBtn));

    m.panel->receiveBtn->GetComponent<eng::Button>()->onClick.Invoke();
    // The click only asks for the ad. The toy depends on the events that WatchRewarded raises
    // next.
    EXPECT_EQ(m.ads->Count("ShowRewardedVideo"), 1);
    m.WatchRewarded(false);
    EXPECT_EQ(m.Toys(), 3) << "closed early: nothing";

    // A second request right after the abandoned one also shows that closing early does not block
    // the next offer.
    m.panel->GetToyWithAd();
    m.WatchRewarded(true);
    EXPECT_EQ(m.Toys(), 4);
    EXPECT_NE(m.Stored("PlayerData").find(R"("itemCollected":[{"id":0,"count":4}])"), std::string::npos)
        << m.Stored("PlayerData");
    // 3 + 1 = 4 is still short of 5, so the number stays red and the panel refreshes without being
    // reopened.
    EXPECT_EQ(m.panel->quantityTMP->text, "<sprite=0><color=#A73333>4<color=#FFFF>/5");

    // Called directly because the unlock button is hidden, so the method itself has to refuse 4
    // toys against a price of 5.
    m.panel->Unlock();
    EXPECT_EQ(m.Toys(), 4) << "too few toys: unlocking does nothing";
    EXPECT_FALSE(m.player().stageData[1].isUnlock);

    m.panel->closeButton->onClick.Invoke();
    m.w.Step();
    EXPECT_FALSE(m.panel->gameObject().activeSelf());
    EXPECT_EQ(m.Scene(), "Home") << "in the menu the close control only hides the panel";
}

// Five toys meet the price of 5 exactly, which is the lowest amount that unlocks, and 5 - 5 leaves
// 0.
TEST(Menu, EnoughToysUnlockSpendingThemAllAndStartTheChapter) {
    MenuWorld m({.currentChapter = 1, .cleared = 1, .toys = 5, .playTimes = 2});
    m.menu->LoadGameScene();
    ASSERT_TRUE(m.panel->gameObject().activeSelf());
    // With enough toys there is no red part; one white tag covers both numbers.
    EXPECT_EQ(m.panel->quantityTMP->text, "<sprite=0><color=#FFFF>5/5");
    EXPECT_TRUE(m.Shown(m.panel->unlockBtn));
    EXPECT_FALSE(m.Shown(m.panel->receiveBtn));
    EXPECT_EQ(m.panel->unlockLabel->text, "Unlock");
    m.panel->unlockBtn->GetComponent<eng::Button>()->onClick.Invoke();
    m.w.Step();
    EXPECT_EQ(m.Scene(), "_Game/Scenes/Chapter 2");
    EXPECT_EQ(m.Toys(), 0);
    EXPECT_TRUE(m.player().stageData[1].isUnlock);
    const std::string saved = m.Stored("PlayerData");
    // The play is counted along with the purchase, from 2 to 3, and both must be in the same saved
    // record.
    EXPECT_NE(saved.find(R"("playTimes":3)"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"({"stage":1,"isUnlock":true,"isCleared":false})"), std::string::npos) << saved;
}

TEST(Menu, NoToysAreSpentOnAChapterThisBuildCannotStart) {
    // Index 2 is reached but locked, since only indices 0 and 1 are unlocked.
    MenuWorld m({.currentChapter = 2, .cleared = 2, .unlocked = 2, .toys = 12});
    m.w.engine.sceneResolver = [files = m.w.engine.sceneResolver](const std::string& name) {
        return name == "_Game/Scenes/Chapter 3" ? eng::SceneBuilder{} : files(name);
    };
    m.menu->LoadGameScene();
    // The button being offered proves that 12 toys cover the price, so the refusal below can only
    // come from the missing scene.
    ASSERT_TRUE(m.Shown(m.panel->unlockBtn));
    m.panel->Unlock();
    m.w.Step();
    EXPECT_EQ(m.Scene(), "Home");
    // The scene must be looked for before paying; the other order would take the toys and leave
    // the player in the menu.
    EXPECT_EQ(m.Toys(), 12);
    EXPECT_FALSE(m.player().stageData[2].isUnlock);
    ASSERT_TRUE(m.panel->notice->gameObject().activeInHierarchy());
    EXPECT_EQ(m.panel->notice->text, "Chapter 3 is not in this build yet");
}

// Opening the panel for a chapter bought before offers play and spends nothing.
TEST(Menu, TheUnlockPanelOfAnUnlockedChapterOffersPlayNotAnotherPurchase) {
    // Seven toys are more than the price of 5, so a wrongly repeated purchase would show as a
    // lower count.
    MenuWorld m({.currentChapter = 1, .cleared = 1, .unlocked = 2, .toys = 7});
    m.panel->Open(1);
    EXPECT_TRUE(m.Shown(m.panel->unlockBtn));
    EXPECT_FALSE(m.Shown(m.panel->receiveBtn));
    EXPECT_EQ(m.panel->unlockLabel->text, "Play");
    // The same method serves both labels: on an unlocked chapter it skips the payment and only
    // starts the scene.
    m.panel->Unlock();
    m.w.Step();
    EXPECT_EQ(m.Scene(), "_Game/Scenes/Chapter 2");
    EXPECT_EQ(m.Toys(), 7);
}

// With two chapters cleared the last one is index 1, so the panel for the locked index 2 replays
// "Chapter 2". The replay counts as a play.
TEST(Menu, ReplayPlaysTheLastClearedChapter) {
    MenuWorld m({.currentChapter = 2, .cleared = 2, .unlocked = 2});
    m.panel->Open(2);
    ASSERT_TRUE(m.Shown(m.panel->replayBtn));
    m.panel->replayBtn->GetComponent<eng::Button>()->onClick.Invoke();
    m.w.Step();
    EXPECT_EQ(m.Scene(), "_Game/Scenes/Chapter 2");
    EXPECT_EQ(m.player().playTimes, 1);
}

// The keyboard alone: the first arrow shows the selection on the play control, Enter plays; in
// the unlock panel Escape closes it, and the selection frame follows the selected button.
TEST(Menu, TheKeyboardAloneReachesAChapterAndEscapeClosesTheUnlockPanel) {
    MenuWorld m({.currentChapter = 1, .cleared = 1, .toys = 3});
    // One frame down and one frame up, so that the next tap of the same key registers as a new
    // press.
    auto tap = [&m](eng::Key k) {
        eng::Input::SetKey(k, true);
        m.w.Step();
        eng::Input::SetKey(k, false);
        m.w.Step();
    };
    // Gives an empty name when nothing is selected, which makes a failed comparison readable
    // instead of a null access.
    auto selected = [] {
        eng::GameObject* go = eng::UiNavigation::Get().Selected();
        return go ? go->name() : std::string();
    };
    tap(eng::Key::Right);
    ASSERT_EQ(selected(), "PlayButton");
    const eng::RectTransform* frame = m.w.engine.FindObjectOfType<eng::UiNavigator>()->marker.Get();
    ASSERT_TRUE(frame && frame->gameObject().activeInHierarchy());
    // Gives the frame one more update to settle around the button before their rectangles are
    // compared.
    m.w.Step();
    const eng::Rect play = m.menu->playButton->GetComponent<eng::RectTransform>()->screenRect();
    EXPECT_TRUE(frame->screenRect().Contains(play.center()));
    EXPECT_GT(frame->screenRect().width, play.width) << "the frame goes round the button";

    tap(eng::Key::Enter);
    ASSERT_TRUE(m.panel->gameObject().activeSelf()) << "chapter 2 is reached but locked";
    tap(eng::Key::Down);
    // Either offer is accepted, because 3 toys of 5 show both and the test does not fix which one
    // the arrow reaches first.
    EXPECT_TRUE(selected() == "ReceiveButton" || selected() == "ReplayButton") << selected();
    tap(eng::Key::Escape);
    EXPECT_FALSE(m.panel->gameObject().activeSelf());

    tap(eng::Key::Up);  // back on the menu, the selection shows again on the play control
    EXPECT_EQ(selected(), "PlayButton");
    // Goes up from play to the cards and left to the first one, where Enter selects chapter index
    // 0 instead of starting it.
    tap(eng::Key::Up);
    tap(eng::Key::Left);
    tap(eng::Key::Enter);
    EXPECT_EQ(m.menu->chapterId, 0) << selected();
    tap(eng::Key::Down);
    tap(eng::Key::Right);
    ASSERT_EQ(selected(), "PlayButton");
    // Chapter 1 is already unlocked, so this Enter starts it, where the earlier one opened the
    // panel.
    tap(eng::Key::Enter);
    m.w.Step();
    EXPECT_EQ(m.Scene(), "_Game/Scenes/Chapter 1");
}

// The list eases the selected card into view and gives the list back on the next press.
TEST(Menu, TheListEasesTheTargetIntoViewUntilAPress) {
    // A finished game selects index 3, so the list has its last card as a target from the start.
    MenuWorld m({.currentChapter = 4, .cleared = 4, .unlocked = 4});
    UIScrollToRect& scroll = *m.w.engine.FindObjectOfType<ChapterListUI>()->uiScrollToRect;
    // Steps a frame, then measures how far the fourth card's right edge is from the view's. With
    // the view ending at 1000 and the card at 1200 it gives -200, so a negative value means the
    // card is cut off.
    const auto gap = [&] {
        m.w.Step();
        const eng::Rect view = scroll.scollview->GetComponent<eng::RectTransform>()->screenRect();
        const eng::Rect card = m.Item(3).GetComponent<eng::RectTransform>()->screenRect();
        return (view.x + view.width) - (card.x + card.width);  // 0 once the last card shows whole
    };
    const float start = gap();
    EXPECT_LT(start, -1) << "the fourth card starts partly hidden";
    m.w.Run(0.1);
    const float early = gap();
    m.w.Run(2);
    EXPECT_GT(early, start) << "moving towards it";
    EXPECT_GE(gap(), 0) << "the last card ends fully in view";
    EXPECT_NEAR(scroll.scollview->normalizedPosition().x, 1, 0.01) << "at the list's end, which holds it";

    // Sends the list back towards the first card, so that there is movement for the presses to
    // stop.
    m.Item(0).button->onClick.Invoke();
    // Presses and releases over two frames at a given screen point, so the list sees a complete
    // press.
    const auto pressAt = [&](eng::Vec2 at) {
        eng::Input::State().mousePosition = at;
        eng::Input::SetMouseButton(eng::MouseButton::Left, true);
        m.w.Step();
        eng::Input::SetMouseButton(eng::MouseButton::Left, false);
        m.w.Step();
    };
    // A press off the list (the one that closes an ad over the menu) leaves the easing running.
    pressAt({2, 2});
    EXPECT_FALSE(scroll._cancelScrollOnInput) << "a press off the list keeps easing";
    // On the list's own background, not on a card (a card's click selects and scrolls to it).
    const eng::Rect list = scroll.scollview->GetComponent<eng::RectTransform>()->screenRect();
    pressAt({list.x + 2, list.y + 2});
    // Taken after the press. The fourth card moves with the list whatever the target is, so an
    // unchanged gap a second later means that the list stands still.
    const float held = gap();
    m.w.Run(1);
    EXPECT_TRUE(scroll._cancelScrollOnInput);
    EXPECT_NEAR(gap(), held, 0.01) << "a press on the list stops the easing where it is";
}

}  // namespace
