#pragma once
// Draws simple anti-aliased shapes into a texture, so the game can make its icons at start
// (hand, jump arrow, stick rings) without image files. Shapes blend over what is there;
// coordinates are pixels from the top-left, pixel centres at +0.5.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

class SpritePainter {
public:
    static void Clear(Texture& tex, Color color = {0, 0, 0, 0});
    static void FillCircle(Texture& tex, Vec2 center, float radius, Color color);
    static void Ring(Texture& tex, Vec2 center, float radius, float thickness, Color color);
    // rect = x, y, w, h
    static void RoundedRect(Texture& tex, Vec4 rect, float cornerRadius, Color color);
    // Points alternate between the outer and inner radius; the first outer point is at the top.
    static void Star(Texture& tex, Vec2 center, int points, float outerRadius, float innerRadius, Color color);
    static void Polygon(Texture& tex, const std::vector<Vec2>& points, Color color);
    static void Line(Texture& tex, Vec2 a, Vec2 b, float thickness, Color color);

    // A sprite of w x h pixels named `name` in the sprite library, painted by `draw` the first
    // time it is asked for and found there after; its texture.
    static std::shared_ptr<Texture> PaintOnce(const std::string& name, int w, int h,
                                              const std::function<void(Texture&)>& draw);
};

}  // namespace eng
