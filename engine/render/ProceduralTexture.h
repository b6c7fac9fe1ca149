#pragma once
// Textures generated at start for walls, floors and props, so the rooms need no image files.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

template <typename T>
class TypeBuilder;

struct TexturePattern {
    std::string pattern = "checker";  // checker, noise, stripes, tiles, bricks, radial
    int size = 128;                   // square, pixels
    int cells = 8;                    // squares, stripes, tiles or brick rows across
    Color colorA{1, 1, 1, 1};
    Color colorB{0.5f, 0.5f, 0.5f, 1};
    float scale = 4;  // noise: features across the texture
    int seed = 1;
    float grout = 0.06f;  // tiles and bricks: joint width as a fraction of a cell

    static void Describe(TypeBuilder<TexturePattern>& t);
};

class ProceduralTexture {
public:
    static bool IsPattern(const std::string& name);
    // Null (and an error line) for an unknown pattern or a size outside 1..2048.
    static std::shared_ptr<Texture> Generate(const TexturePattern& p, const std::string& name = {});
};

}  // namespace eng
