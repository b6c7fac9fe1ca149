#pragma once
// A clip: curves that move parts of an object over time, and events that call its behaviours.
// Clips are data, assets/anim/<Name>.json:
//
//   { "length": 1.2, "loop": false,
//     "curves": [ { "path": "Arm/Hand", "property": "rotation",
//                   "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1.2, "value": [0, 90, 0] } ] },
//                 { "path": "", "property": "alpha", "step": true,
//                   "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 1 } ] } ],
//     "events": [ { "time": 0.6, "method": "PlayThud", "float": 0.8 } ] }
//
// "path" names a descendant by child names from the animated object ("" is the object itself).
// Properties: position, rotation (Euler degrees [x,y,z] or a quaternion [x,y,z,w]; blended as a
// quaternion), scale, color and emission (of a MeshRenderer's own material; color also of a UI
// graphic), alpha (of a UI graphic's colour). Keys blend linearly, or hold until the next key
// with "step". An event's argument is one of "int", "float" or "string". "length" defaults to
// the last key or event.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Json.h"

namespace eng {

enum class AnimProperty { Position, Rotation, Scale, Color, Emission, Alpha };

struct AnimKey {
    float time = 0;
    Vec4 value{0, 0, 0, 0};  // xyz, a quaternion as x,y,z,w, rgba, or x alone for alpha
};

struct AnimCurve {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    bool step = false;
    std::vector<AnimKey> keys;  // ascending time, at least one

    Vec4 Sample(float time) const;  // held before the first key and after the last
};

struct AnimEvent {
    float time = 0;
    std::string method;
    MethodArg arg;
};

class AnimationClip {
public:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;  // ascending time

    // Builds a clip from its document; on bad data returns null with `error` naming the label
    // and the field.
    static std::shared_ptr<AnimationClip> FromJson(const Json& doc, const std::string& label, std::string& error);
    // assets/anim/<name>.json, read once and shared. Null with an error line when missing or bad.
    static std::shared_ptr<const AnimationClip> Load(const std::string& name);
    static void ClearCache();
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace eng
