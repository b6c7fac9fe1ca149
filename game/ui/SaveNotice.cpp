/*
 * Compares the save store's status with the last problem told and shows a translated line for a
 * new one. LateUpdate does the work: a problem with a new key sets the text and starts the
 * countdown, and later frames run it down and clear the text. The told key is shared by all
 * instances, while the countdown belongs to each one.
 */
#include "game/ui/SaveNotice.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Localization.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace {

// What the player has been told about, across scenes: both the title and the in-game canvas
// carry a notice, and the player hears about one problem once.
std::string& Told() {
    static std::string told;
    return told;
}

}  // namespace

void SaveNotice::Describe(eng::TypeBuilder<SaveNotice>& t) {
    t.Field("text", &SaveNotice::text).Required().Field("showSeconds", &SaveNotice::showSeconds);
}

std::string SaveNotice::Term(eng::StoreProblem problem) {
    switch (problem) {
        case eng::StoreProblem::None:
            return "";
        case eng::StoreProblem::DiskFull:
            return "save_problem_disk_full";
        case eng::StoreProblem::NoPermission:
            return "save_problem_permission";
        case eng::StoreProblem::ReadOnly:
            return "save_problem_read_only";
        case eng::StoreProblem::InUse:
            return "save_problem_in_use";
        case eng::StoreProblem::WriteFailed:
            return "save_problem_write";
        case eng::StoreProblem::Damaged:
            return "save_problem_damaged";
    }
    // Reached by a value outside the listed cases, which is then told as a general write failure.
    return "save_problem_write";
}

void SaveNotice::ForgetTold() { Told().clear(); }

void SaveNotice::LateUpdate() {
    // Leaves before the key is stored, so a notice without a text does not use up the message for
    // one that has it.
    if (!text) return;
    const eng::StoreStatus status = eng::Prefs::Status();
    if (status.problem != eng::StoreProblem::None) {
        // The file is part of the key, so the same problem on a different file counts as new.
        const std::string key = status.file + '\n' + eng::StoreProblemName(status.problem);
        if (Told() != key) {
            Told() = key;
            text->text = eng::Localization::Get(Term(status.problem));
            if (text->text.empty()) eng::Log::Errorf("SaveNotice: no text for '{}'", Term(status.problem));
            left_ = showSeconds;
            return;
        }
    }
    // Once the time has run out, this stops later frames from clearing the text again. With 0.01 s
    // left, a frame of 0.016 s takes it below zero and clears the text that one time.
    if (left_ <= 0) return;
    left_ -= eng::Time::unscaledDeltaTime();
    if (left_ <= 0) text->text.clear();
}

std::string SaveNotice::Shown() const { return text ? text->text : ""; }

ENG_REGISTER_COMPONENT(SaveNotice)
