#pragma once
// The scene's look: ambient light, distance fog and the vignette. One per scene; without one
// the defaults below apply.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Json.h"

namespace eng {

enum class FogMode { Linear = 0, Exponential = 1, ExponentialSquared = 2 };

class RenderSettings : public Behaviour {
public:
    Color ambientColor{0.06f, 0.06f, 0.08f, 1};  // sRGB; lights surfaces from above a bit more than below
    bool fog = true;
    Color fogColor{0.04f, 0.045f, 0.05f, 1};
    FogMode fogMode = FogMode::Linear;
    float fogStart = 4;
    float fogEnd = 22;
    float fogDensity = 0.08f;  // exponential modes
    float rim = 0.25f;         // fog-coloured edge light so silhouettes read against the fog
    float vignette = 0.35f;    // 0 off .. 1 strong
    float exposure = 1;

    static void Describe(TypeBuilder<RenderSettings>& t);

    // The scene's settings, or null (the renderer then uses a default-constructed copy).
    static RenderSettings* Active();
    // 0 (no fog) .. 1 (all fog) at a distance, as the shader computes it.
    float FogAmount(float distance) const;
};

}  // namespace eng
