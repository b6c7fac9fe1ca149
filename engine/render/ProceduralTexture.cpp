/*
 * Paints a square texture from a pattern description by blending two colours pixel by pixel.
 * Generate looks up a shading function by the pattern's name, calls it at each pixel's centre and
 * uses the returned 0..1 value to go from colorA to colorB. The shading functions keep no state
 * and draw their variation from a hash of cell position and seed, so the same description gives
 * the same image. Joint and Lattice are the pieces that the tile and brick patterns share.
 */
#include "engine/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/data/Json.h"

namespace eng {

void TexturePattern::Describe(TypeBuilder<TexturePattern>& t) {
    t.Field("pattern", &TexturePattern::pattern)
        .Field("size", &TexturePattern::size)
        .Field("cells", &TexturePattern::cells)
        .Field("colorA", &TexturePattern::colorA)
        .Field("colorB", &TexturePattern::colorB)
        .Field("scale", &TexturePattern::scale)
        .Field("seed", &TexturePattern::seed)
        .Field("grout", &TexturePattern::grout);
}

namespace {

// The arithmetic is unsigned so that overflow wraps in a defined way, also for negative inputs.
uint32_t Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The remainder is taken twice because C++ keeps the sign: with period 8, -1 becomes 7 and 8
// becomes 0. period must be above 0.
float Lattice(int x, int y, int period, int seed) {
    x = ((x % period) + period) % period;  // wraps so the texture tiles
    y = ((y % period) + period) % period;
    return static_cast<float>(Hash(x, y, seed) & 0xffffu) / 65535.f;
}

float ValueNoise(float x, float y, int period, int seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // This curve is flat at 0 and 1, so the slope does not jump where one lattice cell meets the
    // next.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
    const float c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// 0 inside a cell, 1 on the joint, with a one-pixel soft edge.
float Joint(float f, float grout, float pixel) {
    const float d = std::min(f, 1 - f);  // distance to the nearest cell edge, in cells
    // Each side of an edge carries half the grout. With grout 0.1 and pixel 0.02, the value is 1
    // up to a distance of 0.05, 0.5 at 0.06 and 0 from 0.07.
    return 1 - std::clamp((d - grout * 0.5f) / std::max(pixel, 1e-6f), 0.f, 1.f);
}

using Shade = float (*)(const TexturePattern&, float u, float v, float pixel);

// The top-left square is 0, so it gets colorA. Colours keep alternating across a repeat of the
// texture only when cells is even.
float Checker(const TexturePattern& p, float u, float v, float) {
    const int cx = static_cast<int>(std::floor(u * static_cast<float>(p.cells)));
    const int cy = static_cast<int>(std::floor(v * static_cast<float>(p.cells)));
    return ((cx + cy) & 1) ? 1.f : 0.f;
}

float Noise(const TexturePattern& p, float u, float v, float) {
    // The scale is rounded to a whole number because the lattice can wrap only at a whole period.
    const int base = std::max(1, static_cast<int>(std::round(p.scale)));
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < 4; ++o) {
        // A scale of 4 gives periods 4, 8, 16 and 32 with weights 0.5, 0.25, 0.125 and 0.0625.
        // Dividing by their sum, 0.9375, brings the result back to 0..1.
        const int period = base << o;
        sum += amp * ValueNoise(u * static_cast<float>(period), v * static_cast<float>(period), period, p.seed + o);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

float Stripes(const TexturePattern& p, float u, float, float) {
    return (static_cast<int>(std::floor(u * static_cast<float>(p.cells))) & 1) ? 1.f : 0.f;
}

float Tiles(const TexturePattern& p, float u, float v, float pixel) {
    const float n = static_cast<float>(p.cells);
    const float fu = u * n - std::floor(u * n), fv = v * n - std::floor(v * n);
    // pixel is a fraction of the texture while Joint measures in cells, hence the factor n: at
    // size 256 with 8 cells, one pixel is 1/32 of a cell.
    const float joint = std::max(Joint(fu, p.grout, pixel * n), Joint(fv, p.grout, pixel * n));
    // Each tile a touch different so a floor does not look printed.
    const float tint = 0.12f * Lattice(static_cast<int>(u * n), static_cast<int>(v * n), p.cells, p.seed);
    // The tint moves a tile at most 0.12 of the way to colorB, and the joint covers it where it is
    // stronger.
    return std::max(joint, tint);
}

float Bricks(const TexturePattern& p, float u, float v, float pixel) {
    const float rows = static_cast<float>(p.cells);
    const float cols = std::max(1.f, rows * 0.5f);  // bricks twice as wide as high
    const float row = std::floor(v * rows);
    // Odd rows shift by half a brick so that vertical joints do not line up from row to row.
    const float shifted = u * cols + ((static_cast<int>(row) & 1) ? 0.5f : 0.f);
    const float fu = shifted - std::floor(shifted), fv = v * rows - row;
    // Grout is halved across because a brick is twice as wide as high. With 8 rows, 4 columns and
    // grout 0.1, both joints come to 0.0125 of the texture.
    const float joint = std::max(Joint(fu, p.grout * 0.5f, pixel * cols), Joint(fv, p.grout, pixel * rows));
    const float tint = 0.2f * Lattice(static_cast<int>(std::floor(shifted)), static_cast<int>(row), 1 << 16, p.seed);
    return std::max(joint, tint);
}

// Soft round falloff from the centre (glows, halos): colorA in the middle, colorB at the rim.
float Radial(const TexturePattern&, float u, float v, float) {
    const float d = std::min(1.f, 2 * std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)));
    const float k = 1 - d;
    // Halfway to the rim k is 0.5, so the result is already 0.875; the corners, beyond the rim,
    // are plain colorB.
    return 1 - k * k * k;  // falls quickly from the centre, like light scattered round a bulb
}

// IsPattern and Generate both ask here, so a new pattern needs its entry only in this list, plus
// the name in Generate's error text.
Shade ShadeOf(const std::string& name) {
    if (name == "radial") return Radial;
    if (name == "checker") return Checker;
    if (name == "noise") return Noise;
    if (name == "stripes") return Stripes;
    if (name == "tiles") return Tiles;
    if (name == "bricks") return Bricks;
    return nullptr;
}

// Adding 0.5 rounds to nearest, so 0.5 becomes 128; the clamp keeps the cast within a byte.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

bool ProceduralTexture::IsPattern(const std::string& name) { return ShadeOf(name) != nullptr; }

std::shared_ptr<Texture> ProceduralTexture::Generate(const TexturePattern& p, const std::string& name) {
    const Shade shade = ShadeOf(p.pattern);
    if (!shade) {
        Log::Errorf("Unknown texture pattern '{}' (checker, noise, stripes, tiles, bricks, radial)", p.pattern);
        return nullptr;
    }
    if (p.size < 1 || p.size > 2048) {
        Log::Errorf("Texture '{}': size {} is outside 1..2048", name, p.size);
        return nullptr;
    }
    TexturePattern q = p;
    // At least one cell is needed, since Tiles passes cells to Lattice as the period and a zero
    // would divide by zero.
    q.cells = std::max(1, q.cells);
    auto tex = Texture::Create(p.size, p.size, name.empty() ? p.pattern : name);
    const float pixel = 1.f / static_cast<float>(p.size);
    for (int y = 0; y < p.size; ++y) {
        for (int x = 0; x < p.size; ++x) {
            // Sampling at pixel centres keeps u and v strictly between 0 and 1: a size of 4 gives
            // 0.125, 0.375, 0.625 and 0.875.
            const float t =
                shade(q, (static_cast<float>(x) + 0.5f) * pixel, (static_cast<float>(y) + 0.5f) * pixel, pixel);
            const Color c = Color::Lerp(p.colorA, p.colorB, t);
            uint8_t* px = tex->PixelAt(x, y);
            px[0] = Byte(c.r);
            px[1] = Byte(c.g);
            px[2] = Byte(c.b);
            px[3] = Byte(c.a);
        }
    }
    tex->MarkChanged();
    return tex;
}

}  // namespace eng
