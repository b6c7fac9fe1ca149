#pragma once
// The menu's header: "Chapter 2: <title>" for the selected chapter.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Text;
}

class ChapterMenuItem : public eng::Behaviour {
public:
    eng::Ref<eng::Text> textChapter;

    static void Describe(eng::TypeBuilder<ChapterMenuItem>& t);

    static std::string HeaderText(int id);
    void UpdateUI(int id);
};
