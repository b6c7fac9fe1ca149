#pragma once
// A CPU-side image that the renderer uploads on demand, and a sprite: a rectangle of a
// texture. The UI builds its icons and font atlas into textures at start; whoever changes
// the pixels bumps `version` (MarkChanged) and the renderer re-uploads when its copy is older.
//
// Pixels are row-major, row 0 at the top, RGBA8 with straight (not premultiplied) alpha, or
// for a coverage mask (glyph atlases) one byte a pixel, drawn as white at that alpha: a
// quarter of the memory here and on the GPU. UV (0,0) is the top-left corner of the image,
// (1,1) the bottom-right.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TextureFormat : uint8_t {
    Rgba8,   // 4 bytes a pixel
    Alpha8,  // 1 byte a pixel: white at that alpha
};

class Texture {
public:
    Texture() = default;
    Texture(int w, int h, std::string textureName = {}, TextureFormat pixelFormat = TextureFormat::Rgba8)
        : name(std::move(textureName)), format(pixelFormat) {
        Resize(w, h);
    }

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * BytesPerPixel()
    std::string name;
    TextureFormat format = TextureFormat::Rgba8;
    uint64_t version = 1;      // starts above gpuVersion so the first use uploads
    bool filterLinear = true;  // false: nearest (pixel art, tiny icons)

    // Owned by the renderer: its texture object and the version it holds.
    mutable unsigned gpuHandle = 0;
    mutable uint64_t gpuVersion = 0;

    static std::shared_ptr<Texture> Create(int w, int h, std::string textureName = {},
                                           TextureFormat pixelFormat = TextureFormat::Rgba8) {
        return std::make_shared<Texture>(w, h, std::move(textureName), pixelFormat);
    }

    size_t BytesPerPixel() const { return format == TextureFormat::Alpha8 ? 1 : 4; }
    // Clears to transparent black.
    void Resize(int w, int h) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * BytesPerPixel(), 0);
        MarkChanged();
    }
    void MarkChanged() { ++version; }
    bool Empty() const { return width == 0 || height == 0; }

    uint8_t* PixelAt(int x, int y) {
        return pixels.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * BytesPerPixel();
    }
    const uint8_t* PixelAt(int x, int y) const {
        return pixels.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * BytesPerPixel();
    }
};

struct Sprite {
    std::shared_ptr<Texture> texture;  // null: plain white
    Vec4 uvRect{0, 0, 1, 1};           // u0, v0, u1, v1
    Vec2 size{0, 0};                   // pixels of the source image
    std::string name;

    bool Valid() const { return texture != nullptr; }
    // The whole texture as one sprite.
    static Sprite Of(std::shared_ptr<Texture> tex, std::string spriteName = {}) {
        Sprite s;
        if (tex) s.size = Vec2(static_cast<float>(tex->width), static_cast<float>(tex->height));
        s.texture = std::move(tex);
        s.name = std::move(spriteName);
        return s;
    }
};

}  // namespace eng
