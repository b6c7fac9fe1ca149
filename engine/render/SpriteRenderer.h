#pragma once
// A textured rectangle in the world (a poster, a glow, a sign), optionally turned to face
// the camera. Drawn unlit, in the fog, after the opaque geometry.
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Json.h"
#include "engine/render/Texture.h"

namespace eng {

class SpriteRenderer : public Behaviour {
public:
    std::string texture;  // a library texture or pattern name, for scene files
    Sprite sprite;        // set by code; used when it has a texture
    Color color{1, 1, 1, 1};
    Vec2 size{1, 1};  // metres, before the object's scale
    bool billboard = false;
    bool additive = false;

    static void Describe(TypeBuilder<SpriteRenderer>& t);

    // The sprite drawn: the code-set one, else the named texture (no texture: plain colour).
    Sprite GetSprite() const;

    // Joins the renderer's list of enabled ones, so no frame scans every object for them.
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable std::string resolvedName_;
    mutable Sprite resolved_;
};

}  // namespace eng
