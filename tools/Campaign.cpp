/*
 * Drives a whole playthrough as a state machine stepped by Input: Menu, Unlock, Chapter, back to
 * Unlock for the next chapter, and Home to end the run. A phase issues its presses through Play,
 * which puts a short WalkthroughBot in bot_, and the following phase is set at once; Playing then
 * holds the phase logic back until that bot is done. StartChapter uses the same bot_ slot for the
 * chapter's full script. chapter_, revives_ and phaseStart_ carry progress between frames, and a
 * set error_ or done_ stops the bot for good.
 */
#include "tools/Campaign.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "game/core/Constant.h"
#include "game/core/GameManager.h"
#include "game/core/RevivePanel.h"
#include "game/core/WinPanel.h"
#include "game/ui/ChapterItemUI.h"
#include "game/ui/ChapterListUI.h"
#include "game/ui/ChapterScenes.h"
#include "game/ui/OpenChapterPanel.h"
#include "game/ui/RatePanel.h"

namespace tools {
namespace {

const char* const kMenuScene = "Home";
const char* const kMenuPlay = "HomeCanvas/PlayButton";
constexpr double kPhaseTimeout = 90;  // game seconds for a menu, panel or scene switch to answer

// "Root/Child/Grandchild": the path the walkthrough's press step looks an object up by.
std::string PathOf(const eng::GameObject& go) {
    std::string path = go.name();
    for (const eng::Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

WalkStep Press(const std::string& path) {
    WalkStep s;
    s.kind = "press";
    s.target = path;
    s.timeout = 10;
    return s;
}

WalkStep Wait(float seconds) {
    WalkStep s;
    s.kind = "wait";
    s.seconds = seconds;
    return s;
}

bool Shown(const eng::GameObject* go) { return go && go->activeInHierarchy(); }

// Null both when no T is found and when the one found is inactive, so callers need a single test.
template <class T>
T* ActiveOfType() {
    T* c = eng::Engine::Get().FindObjectOfType<T>();
    return c && c->gameObject().activeInHierarchy() ? c : nullptr;
}

}  // namespace

CampaignBot::CampaignBot() {
    // The handler captures this, so it is registered with this as its owner for the destructor to
    // remove; left in place, a revive after the bot is gone would call into a dead object.
    RevivePanel::OnRevive.Add(
        [this] {
            ++revives_;
            const int quest = GameManager::Instance ? GameManager::Instance->CurrentQuest() : -1;
            std::printf("%s: died and revived at quest %d\n", ChapterName().c_str(), quest);
        },
        this);
}
CampaignBot::~CampaignBot() { RevivePanel::OnRevive.RemoveOwner(this); }

std::string CampaignBot::ChapterName() const { return "Chapter " + std::to_string(chapter_ + 1); }

// Ends the run, since Input returns early once error_ is set. Playing passes in the bot's own
// error text, so the message is built before bot_ is reset.
void CampaignBot::Fail(const std::string& why) {
    error_ = ChapterName() + ": " + why;
    bot_.reset();
}

// The given timeout replaces the 10 s that Press filled in: the win panel's buttons get 15 s.
// Input gets as far as calling this only when bot_ is empty, so no running script is replaced.
void CampaignBot::Play(std::vector<WalkStep> steps, float timeout) {
    WalkScript script;
    script.untilWin = false;
    script.quiet = true;
    for (WalkStep& s : steps) {
        s.timeout = timeout;
        script.steps.push_back(std::move(s));
    }
    bot_ = std::make_unique<WalkthroughBot>(std::move(script), WalkGame{});
}

// Steps bot_ by hand. A failure also returns true, so the phase logic is skipped on that frame
// too. When the steps are done phaseStart_ restarts, which gives the game the full kPhaseTimeout
// to answer, counted from the last step.
bool CampaignBot::Playing() {
    if (!bot_) return false;
    bot_->Input();
    if (bot_->failed()) {
        Fail(bot_->error());
        return true;
    }
    if (!bot_->done()) return true;
    bot_.reset();
    phaseStart_ = eng::Time::time();
    return false;
}

// err holds the first problem found, and the later checks are skipped once it is set. The phase
// becomes Chapter only after they all pass.
void CampaignBot::StartChapter() {
    const std::string scene = ChapterScenes::SceneOf(chapter_);
    const std::string path = WalkScriptPath(scene);
    WalkScript script;
    script.campaign = true;
    std::string err = path.empty() ? "no walkthrough beside the scene" : "";
    if (err.empty()) {
        const auto text = eng::Resources::ReadFile(path);
        err = text ? ParseWalkScript(eng::ParseJson(*text), path, script) : "cannot read " + path;
    }
    // The Chapter phase takes the end of the bot to mean that the win panel is up, so a script
    // that may stop elsewhere is refused here.
    if (err.empty() && !script.untilWin) err = path + ": a chapter walkthrough must play to the win panel";
    if (!err.empty()) return Fail(err);
    std::printf("%s: playing the walkthrough\n", ChapterName().c_str());
    bot_ = std::make_unique<WalkthroughBot>(std::move(script), ChapterWalkGame());
    chapterStart_ = eng::Time::time();
    phase_ = Phase::Chapter;
}

// On the unlock panel a player unlocks when the toys suffice, else earns one with an ad.
void CampaignBot::UnlockOrWatch() {
    auto* panel = ActiveOfType<OpenChapterPanel>();
    // With no panel up, or neither button showing, nothing is pressed this frame; the timeout in
    // Input bounds the wait.
    if (!panel) return;
    if (Shown(panel->unlockBtn.Get())) return Play({Press(PathOf(*panel->unlockBtn))}, 10);
    if (Shown(panel->receiveBtn.Get())) {
        // One ad per pass: the press and the wait run as a Play while the phase stays Unlock, so
        // Input comes back here and looks at both buttons again.
        ++adsWatched_;
        std::printf("%s: watching a rewarded ad for a toy (%d so far)\n", ChapterName().c_str(), adsWatched_);
        return Play({Press(PathOf(*panel->receiveBtn)), Wait(1.f)}, 10);
    }
}

void CampaignBot::Input() {
    if (done_ || failed()) return;
    // An ad in front of the game: a player waits for it to close, and so does the bot.
    if (eng::Application::isPaused()) return;
    if (Playing()) return;
    if (failed()) return;
    const std::string active = eng::SceneManager::GetActiveScene().name();
    const double now = eng::Time::time();
    // Reached only when no bot is running, so this measures how long the game takes to answer and
    // not how long the steps last.
    if (phase_ != Phase::Chapter && now - phaseStart_ > kPhaseTimeout)
        return Fail("nothing happened for " + std::to_string(static_cast<int>(kPhaseTimeout)) + " s in scene '" +
                    active + "'");
    switch (phase_) {
        case Phase::Menu: {
            if (active != kMenuScene) return;
            // The rating prompt covers the menu now and then; a player closes it.
            if (auto* rate = ActiveOfType<RatePanel>(); rate && rate->closeButton)
                return Play({Press(PathOf(rate->closeButton->gameObject()))}, 10);
            if (chapter_ >= Constant::MAX_MAIN_CHAPTER || !ChapterScenes::InBuild(chapter_)) {
                std::printf("%s is not in this build yet: the campaign ends at the menu\n", ChapterName().c_str());
                phase_ = Phase::Home;
                return;
            }
            auto* list = ActiveOfType<ChapterListUI>();
            // The list may not be up or filled yet, so this waits for a later frame; an entry
            // without a button fails at once.
            if (!list || chapter_ >= static_cast<int>(list->chapterItemUis.size())) return;
            ChapterItemUI* item = list->chapterItemUis[static_cast<size_t>(chapter_)].Get();
            if (!item || !item->button) return Fail("the menu has no button for this chapter");
            Play({Press(PathOf(item->button->gameObject())), Wait(0.3f), Press(kMenuPlay)}, 10);
            phase_ = Phase::Unlock;
            return;
        }
        case Phase::Unlock:
            if (active == ChapterScenes::SceneOf(chapter_)) return StartChapter();
            return UnlockOrWatch();
        case Phase::Chapter:
            if (!bot_) {
                // The walkthrough has ended at the win panel.
                if (revives_ == 0) return Fail("the walkthrough has no campaign steps that die and revive");
                // Reset per chapter, so a revive in one chapter cannot stand in for a missing one
                // in the next.
                revives_ = 0;
                std::printf("%s cleared: %.1f s of game time\n", ChapterName().c_str(), now - chapterStart_);
                std::fflush(stdout);
                ++cleared_;
                // From here chapter_ is the next chapter: once Chapter 1 is cleared it is 1 and
                // ChapterName gives Chapter 2. That is why the cleared line is printed above and
                // the not-in-build line below.
                ++chapter_;
                phaseStart_ = now;
                WinPanel* win = ActiveOfType<WinPanel>();
                if (!win || !win->nextButton || !win->homeButton)
                    return Fail("the win panel has no next or home button");
                if (chapter_ < Constant::MAX_MAIN_CHAPTER && ChapterScenes::InBuild(chapter_)) {
                    Play({Press(PathOf(win->nextButton->gameObject()))}, 15);
                    phase_ = Phase::Unlock;
                } else {
                    // Stays silent when chapter_ has reached MAX_MAIN_CHAPTER, as no chapter is
                    // missing then.
                    if (chapter_ < Constant::MAX_MAIN_CHAPTER)
                        std::printf("%s is not in this build yet: back to the menu\n", ChapterName().c_str());
                    Play({Press(PathOf(win->homeButton->gameObject()))}, 15);
                    phase_ = Phase::Home;
                }
            }
            return;
        case Phase::Home:
            if (active != kMenuScene) return;
            std::printf("Campaign over at the menu: %d of %d chapters cleared\n", cleared_, Constant::MAX_MAIN_CHAPTER);
            std::fflush(stdout);
            done_ = true;
            return;
    }
}

}  // namespace tools
