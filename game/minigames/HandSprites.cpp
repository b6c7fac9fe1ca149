/*
 * Draws six hand pictures from boxes, circles and lines, with coordinates given as fractions of
 * the sprite so that one drawing fits any size. Register pairs each hand's draw function with the
 * two sides' names and colours, and Paint wraps it in a Pen carrying size, mirroring and fill.
 * Later shapes cover earlier ones, so the order of calls within a hand matters.
 */
#include "game/minigames/HandSprites.h"

#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/SpritePainter.h"

namespace HandSprites {

namespace {

using eng::Color;
using eng::SpritePainter;
using eng::Vec2;
using eng::Vec4;

// Draws in fractions of the sprite, optionally mirrored left to right.
struct Pen {
    eng::Texture& tex;
    float s;
    bool mirror;
    Color fill;
    Color crease{0.08f, 0.08f, 0.08f, 0.9f};

    // With a size of 128, x = 0.13 lands at pixel 16.64, or at 111.36 when mirrored.
    Vec2 P(float x, float y) const { return {(mirror ? 1 - x : x) * s, y * s}; }
    // The rectangle starts at its left edge, so mirroring subtracts the width too: a box at 0.285
    // that is 0.092 wide moves to 0.623.
    void Box(float x, float y, float w, float h, float r) const {
        SpritePainter::RoundedRect(tex, Vec4(mirror ? (1 - x - w) * s : x * s, y * s, w * s, h * s), r * s, fill);
    }
    void Dot(float x, float y, float r, Color c) const { SpritePainter::FillCircle(tex, P(x, y), r * s, c); }
    void Stroke(float x0, float y0, float x1, float y1, float w, Color c) const {
        SpritePainter::Line(tex, P(x0, y0), P(x1, y1), w * s, c);
    }
};

// A fist from the side, knuckles up, the thumb folded across.
void Rock(const Pen& p) {
    p.Box(0.22f, 0.36f, 0.56f, 0.44f, 0.14f);
    for (int i = 0; i < 4; ++i) p.Dot(0.30f + 0.13f * static_cast<float>(i), 0.38f, 0.085f, p.fill);
    for (int i = 1; i < 4; ++i) {
        // Creases fall midway between knuckles: the first at 0.365, between the circles at 0.30
        // and 0.43.
        const float x = 0.235f + 0.13f * static_cast<float>(i);
        p.Stroke(x, 0.32f, x, 0.52f, 0.018f, p.crease);
    }
    p.Stroke(0.26f, 0.64f, 0.62f, 0.58f, 0.10f, p.crease);
    // The thinner fill over the wider dark stroke leaves a 0.015 outline on both sides of the
    // thumb.
    p.Stroke(0.27f, 0.64f, 0.61f, 0.58f, 0.07f, p.fill);
}

// An open hand: palm, four fingers, the thumb out to the side.
void Paper(const Pen& p) {
    p.Box(0.28f, 0.46f, 0.44f, 0.38f, 0.10f);
    const float tops[4] = {0.16f, 0.10f, 0.12f, 0.19f};
    // Each finger reaches below the palm's top edge at 0.46 (the shortest reach is 0.10 + 0.42 =
    // 0.52), so no gap shows. The radius is half the width, which rounds the tips.
    for (int i = 0; i < 4; ++i) p.Box(0.285f + 0.108f * static_cast<float>(i), tops[i], 0.092f, 0.42f, 0.046f);
    p.Stroke(0.31f, 0.68f, 0.13f, 0.46f, 0.10f, p.fill);
}

// A fist with two fingers spread in a V.
void Scissors(const Pen& p) {
    p.Box(0.24f, 0.50f, 0.52f, 0.34f, 0.13f);
    p.Stroke(0.42f, 0.56f, 0.26f, 0.12f, 0.10f, p.fill);
    p.Stroke(0.56f, 0.56f, 0.74f, 0.14f, 0.10f, p.fill);
    p.Dot(0.26f, 0.12f, 0.05f, p.fill);
    p.Dot(0.74f, 0.14f, 0.05f, p.fill);
    for (int i = 0; i < 2; ++i) p.Dot(0.60f + 0.11f * static_cast<float>(i), 0.53f, 0.07f, p.fill);
    p.Stroke(0.30f, 0.70f, 0.60f, 0.66f, 0.10f, p.crease);
    p.Stroke(0.31f, 0.70f, 0.59f, 0.66f, 0.07f, p.fill);
}

void Paint(const std::string& name, int size, bool mirror, Color fill, void (*draw)(const Pen&)) {
    SpritePainter::PaintOnce(name, size, size, [&](eng::Texture& t) {
        draw(Pen{t, static_cast<float>(size), mirror, fill});
    });
}

}  // namespace

void Register(int size) {
    const Color you{0.13f, 1.f, 0.f, 1};      // the player's colour on the score line
    const Color bot{0.85f, 0.83f, 0.63f, 1};  // the bot's
    const struct {
        const char* hand;
        void (*draw)(const Pen&);
    } hands[] = {{"rock", Rock}, {"paper", Paper}, {"scissors", Scissors}};
    for (const auto& h : hands) {
        Paint(std::string("rps_you_") + h.hand, size, false, you, h.draw);
        Paint(std::string("rps_bot_") + h.hand, size, true, bot, h.draw);
    }
}

}  // namespace HandSprites
