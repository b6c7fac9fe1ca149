#pragma once
// Sprites picked by index: a texture cut into a grid (row by row from the top-left), or any
// list of sprites. Text draws `<sprite=N>` from one of these.
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

class SpriteSheet {
public:
    std::vector<Sprite> sprites;

    // `count` < 0 takes every cell.
    static std::shared_ptr<SpriteSheet> Grid(std::shared_ptr<Texture> texture, int columns, int rows, int count = -1);

    int Count() const { return static_cast<int>(sprites.size()); }
    // Null for an index outside the sheet.
    const Sprite* Get(int index) const;
    int Add(Sprite s);
};

}  // namespace eng
