#pragma once
// The code display: one image per code position, painted in the code's colours.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Image;
}

class PasswordShowPanel : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::Image>> pwdImage;  // four, one per code position

    static void Describe(eng::TypeBuilder<PasswordShowPanel>& t);

    void SetPwdImage(int id, const eng::Color& color);
    // Image i takes colours[i].
    void SetPwdImage(const std::vector<eng::Color>& colors);
};
