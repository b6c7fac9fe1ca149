#pragma once
// A sprite or a plain colour filling its rect, optionally only partly: a horizontal bar
// (from the left or the right) or a clock-hand sweep from the top (timers, hold-to-use rings).
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

enum class FillMethod { None = 0, Horizontal = 1, Radial360 = 2 };
enum class FillOrigin { Left = 0, Right = 1 };  // Horizontal only

class Image : public Graphic {
public:
    Sprite sprite;           // set by code; a texture-less sprite draws plain colour
    std::string spriteName;  // looked up in SpriteLibrary when `sprite` has no texture
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;  // Radial360

    static void Describe(TypeBuilder<Image>& t);

    // The sprite drawn: `sprite`, else the library's entry for spriteName, else none.
    const Sprite* ActiveSprite();
    void Populate(ScreenDrawList& list, const Vec4& clip) override;

private:
    bool warnedMissing_ = false;
};

// The triangles of an image in `rect` (pixels, y down): two for a plain or horizontal fill, a
// fan from the centre for a radial one (none at all when nothing is filled).
void BuildImageMesh(const Rect& rect, const Vec4& uv, Color color, FillMethod method, float amount, FillOrigin origin,
                    bool clockwise, std::vector<ScreenVertex>& verts, std::vector<uint32_t>& indices);

}  // namespace eng
