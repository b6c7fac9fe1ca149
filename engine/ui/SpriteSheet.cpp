/*
 * Cuts a texture into equal cells and keeps them as a list of sprites addressed by index. Cells
 * are numbered along each row, then row by row, and further sprites can be appended.
 */
#include "engine/ui/SpriteSheet.h"

#include <algorithm>
#include <string>

namespace eng {

std::shared_ptr<SpriteSheet> SpriteSheet::Grid(std::shared_ptr<Texture> texture, int columns, int rows, int count) {
    auto sheet = std::make_shared<SpriteSheet>();
    // Bad input gives an empty sheet rather than null, so callers can use the result without a
    // check.
    if (!texture || columns <= 0 || rows <= 0) return sheet;
    // A negative count takes the whole grid; a larger one is cut to it.
    const int total = count < 0 ? columns * rows : std::min(count, columns * rows);
    const float cw = 1.f / static_cast<float>(columns), ch = 1.f / static_cast<float>(rows);
    const Vec2 cell(static_cast<float>(texture->width) / static_cast<float>(columns),
                    static_cast<float>(texture->height) / static_cast<float>(rows));
    for (int i = 0; i < total; ++i) {
        const int cx = i % columns, cy = i / columns;
        Sprite s;
        s.texture = texture;
        // Stored as two corners, not corner and size. In a 4 x 2 grid, index 6 is column 2, row 1,
        // giving (0.5, 0.5, 0.75, 1).
        s.uvRect = {static_cast<float>(cx) * cw, static_cast<float>(cy) * ch, static_cast<float>(cx + 1) * cw,
                    static_cast<float>(cy + 1) * ch};
        s.size = cell;
        s.name = texture->name + "_" + std::to_string(i);
        sheet->sprites.push_back(std::move(s));
    }
    return sheet;
}

const Sprite* SpriteSheet::Get(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    // Points into the vector, so a later Add may invalidate it.
    return &sprites[static_cast<size_t>(index)];
}

int SpriteSheet::Add(Sprite s) {
    sprites.push_back(std::move(s));
    return Count() - 1;
}

}  // namespace eng
