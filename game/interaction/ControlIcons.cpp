/*
 * Draws the white control and star sprites by code. Awake calls Register, which hands each name
 * and a drawing function to Paint. Shapes are given as fractions of the side s, so one description
 * serves every size, and y runs down, so a smaller y lies nearer the top.
 */
#include "game/interaction/ControlIcons.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/SpritePainter.h"

namespace {

using eng::SpritePainter;
using eng::Vec2;
using eng::Vec4;

const eng::Color kWhite{1, 1, 1, 1};

// The inner lambda refers to draw and size by reference, so it is valid only during this call.
void Paint(const std::string& name, int size, const std::function<void(eng::Texture&, float)>& draw) {
    SpritePainter::PaintOnce(name, size, size, [&](eng::Texture& t) { draw(t, static_cast<float>(size)); });
}

// An open hand seen from the palm side: palm, four fingers, thumb.
void HandShape(eng::Texture& t, float s) {
    // The Vec4 holds x, y, width and height: the palm spans 0.30 to 0.70 across and 0.45 to 0.81
    // down.
    SpritePainter::RoundedRect(t, Vec4(0.30f * s, 0.45f * s, 0.40f * s, 0.36f * s), 0.08f * s, kWhite);
    const float fingerW = 0.085f * s;
    for (int i = 0; i < 4; ++i) {
        // The fingers start at 0.305, 0.405, 0.505 and 0.605. Each is 0.085 wide, which leaves
        // gaps of 0.015, and the last ends at 0.69, just inside the palm's edge.
        const float x = 0.305f * s + static_cast<float>(i) * 0.1f * s;
        // The two middle fingers reach higher. With a length of 0.36 they end at 0.50 and the
        // outer ones at 0.55, all past the palm's top at 0.45, so no gap shows.
        const float top = (i == 1 || i == 2) ? 0.14f * s : 0.19f * s;
        SpritePainter::RoundedRect(t, Vec4(x, top, fingerW, 0.36f * s), fingerW * 0.5f, kWhite);
    }
    // The thumb starts inside the palm and slants up to the left.
    SpritePainter::Line(t, Vec2(0.33f * s, 0.66f * s), Vec2(0.17f * s, 0.47f * s), 0.085f * s, kWhite);
}

// Jump: an arrow up. Crouch: an arrow down onto a floor line.
void Arrow(eng::Texture& t, float s, bool up) {
    if (up) {
        SpritePainter::Polygon(t, {Vec2(0.5f * s, 0.14f * s), Vec2(0.80f * s, 0.48f * s), Vec2(0.20f * s, 0.48f * s)},
                               kWhite);
        // The shaft starts at 0.46, above the head's base at 0.48, so the two shapes overlap and
        // join.
        SpritePainter::RoundedRect(t, Vec4(0.41f * s, 0.46f * s, 0.18f * s, 0.40f * s), 0.03f * s, kWhite);
        return;
    }
    SpritePainter::RoundedRect(t, Vec4(0.41f * s, 0.10f * s, 0.18f * s, 0.34f * s), 0.03f * s, kWhite);
    // The head's base at 0.42 lies above the shaft's end at 0.44, for the same overlap.
    SpritePainter::Polygon(t, {Vec2(0.20f * s, 0.42f * s), Vec2(0.80f * s, 0.42f * s), Vec2(0.5f * s, 0.74f * s)},
                           kWhite);
    SpritePainter::RoundedRect(t, Vec4(0.18f * s, 0.82f * s, 0.64f * s, 0.06f * s), 0.03f * s, kWhite);
}

// A five-pointed star, filled or drawn as its outline (the rating's full and empty stars).
void StarShape(eng::Texture& t, float s, bool filled) {
    const Vec2 c(0.5f * s, 0.53f * s);
    const float outer = 0.47f * s, inner = 0.19f * s;
    if (filled) return SpritePainter::Star(t, c, 5, outer, inner, kWhite);
    std::vector<Vec2> pts;
    for (int k = 0; k < 10; ++k) {
        // Ten corners lie 36 degrees apart, starting at -90, which points up because y runs down.
        // Even k are tips and odd k the notches between them.
        const float a = glm::radians(-90.f + 36.f * static_cast<float>(k));
        // The tips are drawn in by 0.03 to make room for the stroke's own width; the first one
        // lies at y 0.53 - 0.44 = 0.09.
        const float r = k % 2 == 0 ? outer - 0.03f * s : inner;
        pts.push_back(c + r * Vec2(std::cos(a), std::sin(a)));
    }
    // The modulo joins the last corner to the first and closes the outline.
    for (size_t i = 0; i < pts.size(); ++i)
        SpritePainter::Line(t, pts[i], pts[(i + 1) % pts.size()], 0.05f * s, kWhite);
}

}  // namespace

void ControlIcons::Describe(eng::TypeBuilder<ControlIcons>& t) { t.Field("size", &ControlIcons::size); }

void ControlIcons::Awake() { Register(size); }

void ControlIcons::Register(int size) {
    Paint("ui_disc", size,
          [](eng::Texture& t, float s) { SpritePainter::FillCircle(t, Vec2(0.5f * s, 0.5f * s), 0.49f * s, kWhite); });
    Paint("ui_ring", size, [](eng::Texture& t, float s) {
        SpritePainter::Ring(t, Vec2(0.5f * s, 0.5f * s), 0.46f * s, 0.05f * s, kWhite);
    });
    Paint("ui_icon_hand", size, HandShape);
    Paint("ui_icon_jump", size, [](eng::Texture& t, float s) { Arrow(t, s, true); });
    Paint("ui_icon_crouch", size, [](eng::Texture& t, float s) { Arrow(t, s, false); });
    Paint("ui_star", size, [](eng::Texture& t, float s) { StarShape(t, s, true); });
    Paint("ui_star_empty", size, [](eng::Texture& t, float s) { StarShape(t, s, false); });
}

ENG_REGISTER_COMPONENT(ControlIcons)
