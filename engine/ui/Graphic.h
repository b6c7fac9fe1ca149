#pragma once
// Base of everything the UI draws (Image, Text): a colour, whether it takes pointer hits, and
// the hook that writes its triangles. A graphic lives beside a RectTransform (one is added in
// Awake when missing) and draws into that rect.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Json.h"
#include "engine/render/ScreenDrawList.h"

namespace eng {

class RectTransform;

class Graphic : public Behaviour {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Multiplies `color` when drawn; a Button's state tint goes here so the designer's
    // colour is kept.
    Color tint{1, 1, 1, 1};

    static void Describe(TypeBuilder<Graphic>& t);

    RectTransform* rectTransform();
    Color DrawColor() const;

    // Writes this graphic's triangles. `clip` is the scissor of the masks above it.
    virtual void Populate(ScreenDrawList& list, const Vec4& clip) = 0;

    void Awake() override;
    void OnDestroy() override;

private:
    friend class RectTransform;
    RectTransform* rect_ = nullptr;
};

}  // namespace eng
