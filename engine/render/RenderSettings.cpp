/*
 * Registers the scene's look settings with the type registry, finds the active set through the
 * running engine, and works out on the CPU how much fog covers a point at a given distance.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
    t.Field("ambientColor", &RenderSettings::ambientColor)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogMode", &RenderSettings::fogMode)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("fogDensity", &RenderSettings::fogDensity)
        .Field("rim", &RenderSettings::rim)
        .Field("vignette", &RenderSettings::vignette)
        .Field("exposure", &RenderSettings::exposure);
}

// Looks the component up on every call and keeps no pointer; null also when no engine exists.
RenderSettings* RenderSettings::Active() {
    Engine* e = Engine::TryGet();
    return e ? e->FindObjectOfType<RenderSettings>() : nullptr;
}

float RenderSettings::FogAmount(float distance) const {
    if (!fog) return 0;
    distance = std::max(0.f, distance);
    switch (fogMode) {
        case FogMode::Exponential:
            // Approaches 1 but never closes by a set distance: density 0.08 at 10 units gives 1 -
            // exp(-0.8), about 0.55.
            return 1 - std::exp(-fogDensity * distance);
        case FogMode::ExponentialSquared:
            return 1 - std::exp(-(fogDensity * distance) * (fogDensity * distance));
        case FogMode::Linear:
            break;
    }
    // Equal or reversed ends would divide by zero or flip the ramp, so fog becomes a step at
    // fogEnd.
    if (fogEnd <= fogStart) return distance >= fogEnd ? 1.f : 0.f;
    // With the default 4 and 22, distance 13 gives 9 / 18 = 0.5.
    return std::clamp((distance - fogStart) / (fogEnd - fogStart), 0.f, 1.f);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::RenderSettings)
ENG_ENUM_NAMES(eng::FogMode, {"Linear", eng::FogMode::Linear}, {"Exponential", eng::FogMode::Exponential},
               {"ExponentialSquared", eng::FogMode::ExponentialSquared})
