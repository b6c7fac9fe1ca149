#pragma once
// The campaign bot: plays the whole game from the boot scene as a player does. On the menu it
// selects the next chapter and presses play; on the unlock panel it unlocks with the toys found,
// or watches one rewarded ad per missing toy; in the chapter it follows the chapter's walkthrough
// with its "campaign" steps (one death and revive a chapter); at the win panel it presses next.
// A chapter whose scene is not in the build ends the run at the menu, and the bot says so.
// It prints one line per chapter cleared with the chapter's game time.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tools/Walkthrough.h"

namespace tools {

class CampaignBot final : public eng::Subsystem {
public:
    CampaignBot();
    ~CampaignBot() override;
    void Input() override;
    int Order() const override { return -50; }  // before the UI reads its pointers

    bool done() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    int cleared() const { return cleared_; }

private:
    enum class Phase { Menu, Unlock, Chapter, Home };
    void Fail(const std::string& why);
    // Runs a few steps (presses, waits) through a walkthrough bot of their own.
    void Play(std::vector<WalkStep> steps, float timeout);
    bool Playing();  // true while the last Play has steps left; fails the run if they fail
    void StartChapter();
    void UnlockOrWatch();
    std::string ChapterName() const;

    Phase phase_ = Phase::Menu;
    int chapter_ = 0;  // the chapter being unlocked or played, 0-based
    int cleared_ = 0;
    bool done_ = false;
    std::string error_;
    std::unique_ptr<WalkthroughBot> bot_;
    double phaseStart_ = 0;
    double chapterStart_ = 0;
    int adsWatched_ = 0;
    int revives_ = 0;  // in the chapter being played
};

}  // namespace tools
