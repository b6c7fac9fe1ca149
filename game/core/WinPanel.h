#pragma once
// The chapter-complete panel. Opening it pauses the game until the scene is left, plays its
// sting and shows the cleared chapter's pictures.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Image;
}

class WinPanel : public eng::Behaviour {
public:
    eng::Ref<eng::Image> passStageImg;
    eng::Ref<eng::Image> stickPassStageImg;
    std::vector<std::string> passStages;       // sprite names by chapter index
    std::vector<std::string> stickPassStages;  // sprite names by chapter index

    static void Describe(eng::TypeBuilder<WinPanel>& t);

    void Start() override;
    void OnDestroy() override;
};
