#pragma once
// A line that tells the player, once per run, when progress is not being saved (or a damaged
// save was set aside), in the player's language. It watches the store's status every frame,
// so a disk that fills during play is told too. Sits on an object with the Text it writes;
// the text is empty while there is nothing to say.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "engine/store/Prefs.h"

namespace eng {
class Text;
}  // namespace eng

class SaveNotice : public eng::Behaviour {
public:
    eng::Ref<eng::Text> text;
    float showSeconds = 8;  // real time: a paused game still counts down

    static void Describe(eng::TypeBuilder<SaveNotice>& t);

    // The translation term for a problem; empty for None.
    static std::string Term(eng::StoreProblem problem);
    // Lets the next notice show again (tests start every world afresh).
    static void ForgetTold();

    void LateUpdate() override;

    std::string Shown() const;

private:
    float left_ = 0;
};
