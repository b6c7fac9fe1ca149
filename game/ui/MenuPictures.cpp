/*
 * Draws the menu's icons and chapter cards in code and stores them under the names the menu's
 * images use. Awake calls Register, which sends each drawing function through Paint, and the toy
 * is also wrapped in a sprite sheet. Shapes are placed as fractions of the picture's size, with y
 * growing downwards, and later shapes cover earlier ones, so the order of the calls is part of
 * each picture.
 */
#include "game/ui/MenuPictures.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/data/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/SpriteSheet.h"

namespace {

using eng::Color;
using eng::SpritePainter;
using eng::Vec2;
using eng::Vec4;

std::shared_ptr<eng::Texture> Paint(const std::string& name, int w, int h,
                                    const std::function<void(eng::Texture&, float, float)>& draw) {
    // The size is passed on as floats so that the drawing functions can scale by it. The lambda
    // borrows draw, w and h by reference and must not outlive this call.
    return SpritePainter::PaintOnce(name, w, h,
                                    [&](eng::Texture& t) { draw(t, static_cast<float>(w), static_cast<float>(h)); });
}

// A teddy seen from the front: the toy the player collects and spends.
void Toy(eng::Texture& t, float s, float) {
    const Color fur{0.85f, 0.6f, 0.3f, 1}, dark{0.35f, 0.2f, 0.1f, 1};
    SpritePainter::FillCircle(t, Vec2(0.26f * s, 0.24f * s), 0.13f * s, fur);
    SpritePainter::FillCircle(t, Vec2(0.74f * s, 0.24f * s), 0.13f * s, fur);
    // The head goes over the inner part of both ears, and the muzzle, eyes and nose go over the
    // head; drawn earlier, they would vanish under the fur.
    SpritePainter::FillCircle(t, Vec2(0.5f * s, 0.45f * s), 0.3f * s, fur);
    SpritePainter::FillCircle(t, Vec2(0.5f * s, 0.56f * s), 0.12f * s, Color{0.95f, 0.8f, 0.6f, 1});
    SpritePainter::FillCircle(t, Vec2(0.39f * s, 0.4f * s), 0.045f * s, dark);
    SpritePainter::FillCircle(t, Vec2(0.61f * s, 0.4f * s), 0.045f * s, dark);
    SpritePainter::FillCircle(t, Vec2(0.5f * s, 0.53f * s), 0.04f * s, dark);
    SpritePainter::RoundedRect(t, Vec4(0.3f * s, 0.7f * s, 0.4f * s, 0.26f * s), 0.1f * s, fur);
}

void Lock(eng::Texture& t, float s, float) {
    const Color white{1, 1, 1, 1};
    // The ring is centred at 0.38 of the height and the body starts at 0.42, so the body swallows
    // the lower half and leaves an arch as the shackle.
    SpritePainter::Ring(t, Vec2(0.5f * s, 0.38f * s), 0.2f * s, 0.07f * s, white);
    SpritePainter::RoundedRect(t, Vec4(0.22f * s, 0.42f * s, 0.56f * s, 0.46f * s), 0.06f * s, white);
}

// The monster's face looming out of the dark: wide eyes and a long grin.
void Monster(eng::Texture& t, float s, float) {
    const Color body{0.22f, 0.2f, 0.45f, 1}, eye{0.95f, 0.9f, 0.6f, 1}, mouth{0.08f, 0.02f, 0.04f, 1};
    SpritePainter::FillCircle(t, Vec2(0.5f * s, 0.5f * s), 0.46f * s, body);
    SpritePainter::FillCircle(t, Vec2(0.34f * s, 0.38f * s), 0.1f * s, eye);
    SpritePainter::FillCircle(t, Vec2(0.66f * s, 0.38f * s), 0.1f * s, eye);
    // The pupils sit 0.01 lower than the eyes they lie on, which turns the gaze slightly down.
    SpritePainter::FillCircle(t, Vec2(0.34f * s, 0.39f * s), 0.035f * s, mouth);
    SpritePainter::FillCircle(t, Vec2(0.66f * s, 0.39f * s), 0.035f * s, mouth);
    SpritePainter::RoundedRect(t, Vec4(0.2f * s, 0.6f * s, 0.6f * s, 0.16f * s), 0.08f * s, mouth);
    for (int i = 0; i < 6; ++i) {
        // Teeth start 0.1 apart and are 0.08 wide, leaving gaps of 0.02: the first spans 0.25 to
        // 0.33 of the width, the second 0.35 to 0.43. Each hangs from the mouth's top edge at 0.6
        // to 0.68, half the mouth's height.
        const float x = 0.25f * s + static_cast<float>(i) * 0.1f * s;
        SpritePainter::Polygon(t, {Vec2(x, 0.6f * s), Vec2(x + 0.08f * s, 0.6f * s), Vec2(x + 0.04f * s, 0.68f * s)},
                               eye);
    }
}

// A chapter card: a room in its own colour, with a door and a shape that tells the rooms apart.
struct Room {
    Color wall, floor, accent;
    int shape;  // 0 blocks, 1 pipes, 2 gears, 3 a star
};

void ChapterCard(eng::Texture& t, float w, float h, const Room& r) {
    SpritePainter::Clear(t, r.wall);
    // The floor begins at 0.68 of the height. The door, 0.38 high from 0.3, and the first block
    // end on the same line, so moving it means moving them too.
    SpritePainter::Polygon(t, {Vec2(0, 0.68f * h), Vec2(w, 0.68f * h), Vec2(w, h), Vec2(0, h)}, r.floor);
    SpritePainter::RoundedRect(t, Vec4(0.42f * w, 0.3f * h, 0.16f * w, 0.38f * h), 0.02f * w, Color{0, 0, 0, 0.8f});
    SpritePainter::FillCircle(t, Vec2(0.55f * w, 0.5f * h), 0.01f * w, r.accent);
    switch (r.shape) {
        case 0:
            // Each block is 0.1 further right and 0.06 higher than the one before: the tops are at
            // 0.52, 0.46 and 0.40, and the bottoms at 0.68, 0.62 and 0.56. The last ends at 0.37
            // of the width, clear of the door at 0.42.
            for (int i = 0; i < 3; ++i)
                SpritePainter::RoundedRect(t,
                                           Vec4((0.08f + 0.1f * i) * w, (0.52f - 0.06f * i) * h, 0.09f * w, 0.16f * h),
                                           0.01f * w, r.accent);
            break;
        case 1:
            SpritePainter::Line(t, Vec2(0.05f * w, 0.2f * h), Vec2(0.35f * w, 0.2f * h), 0.03f * h, r.accent);
            SpritePainter::Line(t, Vec2(0.3f * w, 0.2f * h), Vec2(0.3f * w, 0.66f * h), 0.03f * h, r.accent);
            SpritePainter::Line(t, Vec2(0.7f * w, 0.1f * h), Vec2(0.7f * w, 0.66f * h), 0.03f * h, r.accent);
            break;
        case 2:
            // Eight points with an inner radius close to the outer one, 0.11 against 0.16, read as
            // the teeth of a gear. The star of the default case has five points and a much smaller
            // inner radius.
            SpritePainter::Star(t, Vec2(0.2f * w, 0.45f * h), 8, 0.16f * h, 0.11f * h, r.accent);
            SpritePainter::Star(t, Vec2(0.8f * w, 0.35f * h), 8, 0.12f * h, 0.08f * h, r.accent);
            break;
        default:
            SpritePainter::Star(t, Vec2(0.2f * w, 0.3f * h), 5, 0.14f * h, 0.06f * h, r.accent);
            SpritePainter::FillCircle(t, Vec2(0.8f * w, 0.25f * h), 0.1f * h, r.accent);
            break;
    }
}

}  // namespace

void MenuPictures::Describe(eng::TypeBuilder<MenuPictures>&) {}

void MenuPictures::Awake() { Register(); }

void MenuPictures::Register() {
    auto toy = Paint("ui_toy", 128, 128, Toy);
    // A "toys" sheet that is already registered is kept. The toy is painted before this because
    // the sprite is made from its texture.
    if (!eng::SpriteLibrary::FindSheet("toys")) {
        auto sheet = std::make_shared<eng::SpriteSheet>();
        sheet->Add(eng::Sprite::Of(toy, "ui_toy"));
        eng::SpriteLibrary::RegisterSheet("toys", sheet);
    }
    Paint("ui_lock", 128, 128, Lock);
    Paint("ui_monster", 256, 256, Monster);
    // The position in this table decides the picture's name: the first room becomes "chapter_1",
    // the fourth "chapter_4". A further room needs the loop bound below raised as well.
    const Room rooms[] = {
        {{0.35f, 0.22f, 0.28f, 1}, {0.2f, 0.12f, 0.14f, 1}, {0.95f, 0.75f, 0.3f, 1}, 0},
        {{0.18f, 0.26f, 0.3f, 1}, {0.1f, 0.14f, 0.16f, 1}, {0.5f, 0.8f, 0.85f, 1}, 1},
        {{0.3f, 0.28f, 0.16f, 1}, {0.16f, 0.14f, 0.08f, 1}, {0.85f, 0.55f, 0.25f, 1}, 2},
        {{0.16f, 0.14f, 0.28f, 1}, {0.08f, 0.07f, 0.14f, 1}, {0.85f, 0.3f, 0.35f, 1}, 3},
    };
    for (int i = 0; i < 4; ++i)
        Paint("chapter_" + std::to_string(i + 1), 320, 200,
              [&room = rooms[i]](eng::Texture& t, float w, float h) { ChapterCard(t, w, h, room); });
}

ENG_REGISTER_COMPONENT(MenuPictures)
