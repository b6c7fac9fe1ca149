#pragma once
// Where the game hears from: spatial sources are attenuated by their distance to this object
// and panned by which side of its facing they are on. The last one enabled is the one heard;
// with none, every source sounds flat.
#include "engine/core/Component.h"
#include "engine/data/Json.h"

namespace eng {

class AudioListener : public Behaviour {
public:
    static void Describe(TypeBuilder<AudioListener>& t);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
