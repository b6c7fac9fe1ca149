#pragma once
// The bottom-of-screen captions: one line for each captioned effect sounding now, naming the
// sound, the side it comes from and how near it is. The box hides while there is nothing to
// show or the player switched captions off; the panel object itself stays active to watch.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class CaptionPanel : public eng::Behaviour {
public:
    eng::Ref<eng::Image> box;  // the backing; holds the text
    eng::Ref<eng::Text> text;

    // At most this many lines; further sounds wait until one of them ends.
    static constexpr int kMaxLines = 3;

    static void Describe(eng::TypeBuilder<CaptionPanel>& t);

    void LateUpdate() override;

    // What the panel shows now ("" while hidden).
    std::string Shown() const;
};
