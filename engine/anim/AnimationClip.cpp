/*
 * Turns a JSON clip document into curves and events, and samples a curve at a given time. Load
 * looks the name up in a cache shared by the whole process and, on a first request, parses the
 * file and hands it to FromJson. The Read functions throw JsonError with the path of the field at
 * fault; FromJson catches it and returns null with a message, so a half-built clip is not handed
 * out. The checks made while reading (rising key times, sorted events inside the length, a looping
 * clip longer than 0) are what Sample and the Animator's stepping rely on.
 */
#include "engine/anim/AnimationClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace eng {
namespace {

// Pairs the spelling used in clip files with its enum value.
struct PropertyName {
    const char* name;
    AnimProperty property;
};
// ReadCurve searches this table, but its error message lists the names by hand. A new property has
// to go in both, and needs a case in ReadKeyValue and in the Animator's ApplyPose.
constexpr PropertyName kProperties[] = {
    {"position", AnimProperty::Position}, {"rotation", AnimProperty::Rotation}, {"scale", AnimProperty::Scale},
    {"color", AnimProperty::Color},       {"emission", AnimProperty::Emission}, {"alpha", AnimProperty::Alpha},
};

// The prefix comes with its trailing dot, so "curves[0]." and "keys" are reported as
// "curves[0].keys". The result refers into the document and lives no longer than it does.
const Json& Member(const Json& obj, const char* key, const std::string& path) {
    if (!obj.contains(key)) throw JsonError("field '" + path + key + "' is missing");
    return obj[key];
}

float ReadNumber(const Json& in, const std::string& path) {
    float v = 0;
    FieldCodec<float>::Read(v, in, nullptr, path);
    return v;
}

// Packs every kind of value into one Vec4 so that all keys share a type, with unused parts 0.
// ApplyPose unpacks them by the same layout, so the two must change together.
Vec4 ReadKeyValue(AnimProperty property, const Json& in, const std::string& path) {
    switch (property) {
        case AnimProperty::Position:
        case AnimProperty::Scale: {
            Vec3 v{0, 0, 0};
            FieldCodec<Vec3>::Read(v, in, nullptr, path);
            return {v, 0};
        }
        case AnimProperty::Rotation: {
            Quat q = math::kIdentity;
            if (in.is_array() && in.size() == 4) {
                Vec4 v{0, 0, 0, 1};
                ReadFloats(&v.x, 4, in, path);
                // Files give x,y,z,w but the constructor takes w first. Normalising accepts
                // rounded or scaled input, which slerp needs as unit length: [0,0,2,2] becomes
                // about [0,0,0.707,0.707].
                q = glm::normalize(Quat(v.w, v.x, v.y, v.z));
            } else {
                if (!in.is_array() || in.size() != 3)
                    throw JsonError("field '" + path + "' should be Euler degrees [x,y,z] or a quaternion [x,y,z,w]");
                Vec3 e{0, 0, 0};
                ReadFloats(&e.x, 3, in, path);
                q = math::FromEulerDegrees(e);
            }
            return {q.x, q.y, q.z, q.w};
        }
        case AnimProperty::Color:
        case AnimProperty::Emission: {
            Color c;
            FieldCodec<Color>::Read(c, in, nullptr, path);
            return c.ToVec4();
        }
        case AnimProperty::Alpha:
            return {ReadNumber(in, path), 0, 0, 0};
    }
    // Each named property has returned by now; this covers a value outside the enum.
    return {0, 0, 0, 0};
}

AnimCurve ReadCurve(const Json& in, const std::string& path) {
    if (!in.is_object()) ThrowFieldType(path, "an object", in);
    AnimCurve c;
    if (in.contains("path")) FieldCodec<std::string>::Read(c.path, in["path"], nullptr, path + ".path");
    if (in.contains("step")) FieldCodec<bool>::Read(c.step, in["step"], nullptr, path + ".step");
    std::string prop;
    // Read before the keys, because the property decides what form each key's value must have.
    FieldCodec<std::string>::Read(prop, Member(in, "property", path + "."), nullptr, path + ".property");
    const auto* known = std::find_if(std::begin(kProperties), std::end(kProperties),
                                     [&](const PropertyName& p) { return prop == p.name; });
    if (known == std::end(kProperties))
        throw JsonError("field '" + path + ".property' names no property: '" + prop +
                        "' (position, rotation, scale, color, emission, alpha)");
    c.property = known->property;
    const Json& keys = Member(in, "keys", path + ".");
    // FromJson takes keys.back() of each curve without a check, so an empty list has to be refused
    // here.
    if (!keys.is_array() || keys.empty()) throw JsonError("field '" + path + ".keys' should be a non-empty array");
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string kp = path + ".keys[" + std::to_string(i) + "]";
        if (!keys[i].is_object()) ThrowFieldType(kp, "an object", keys[i]);
        AnimKey k;
        k.time = ReadNumber(Member(keys[i], "time", kp + "."), kp + ".time");
        // Equal times are refused as well as falling ones: Sample divides by the gap between two
        // neighbouring keys. Times 0, 0.5, 0.5 fail at keys[2].
        if (!c.keys.empty() && k.time <= c.keys.back().time)
            throw JsonError("field '" + kp + ".time' should come after the key before it");
        k.value = ReadKeyValue(c.property, Member(keys[i], "value", kp + "."), kp + ".value");
        c.keys.push_back(k);
    }
    return c;
}

// Time and method are required, the argument is optional. Each argument found sets the kind and is
// counted, so "int" together with "float" counts 2 and is refused instead of the later one
// winning. With none, the argument keeps its default kind.
AnimEvent ReadEvent(const Json& in, const std::string& path) {
    if (!in.is_object()) ThrowFieldType(path, "an object", in);
    AnimEvent e;
    e.time = ReadNumber(Member(in, "time", path + "."), path + ".time");
    FieldCodec<std::string>::Read(e.method, Member(in, "method", path + "."), nullptr, path + ".method");
    if (e.method.empty()) throw JsonError("field '" + path + ".method' is empty");
    int args = 0;
    if (in.contains("int")) {
        FieldCodec<int>::Read(e.arg.i, in["int"], nullptr, path + ".int");
        e.arg.kind = MethodArg::Kind::Int;
        ++args;
    }
    if (in.contains("float")) {
        e.arg.f = ReadNumber(in["float"], path + ".float");
        e.arg.kind = MethodArg::Kind::Float;
        ++args;
    }
    if (in.contains("string")) {
        FieldCodec<std::string>::Read(e.arg.s, in["string"], nullptr, path + ".string");
        e.arg.kind = MethodArg::Kind::String;
        ++args;
    }
    if (args > 1) throw JsonError("field '" + path + "' has more than one of int, float and string");
    return e;
}

// A null value marks a name that was tried and failed, unlike a name that is not in the map.
struct ClipCache {
    std::map<std::string, AnimationClipPtr> clips;
};
ClipCache& Cache() {
    static ClipCache c;
    return c;
}

}  // namespace

Vec4 AnimCurve::Sample(float time) const {
    // These early returns leave only times strictly between the first and last key, so the search
    // below finds neither begin() nor end() and a key before it exists.
    if (keys.empty()) return {0, 0, 0, 0};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than the time, so a time exactly on a key makes that key `a`, and
    // a step curve switches right on it. Keys at 0, 1 and 3 sampled at 1.5 give a at 1, b at 3 and
    // u = 0.25.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    if (step) return a.value;
    const float u = (time - a.time) / (b.time - a.time);
    if (property == AnimProperty::Rotation) {
        // slerp takes the shorter way round: keys at 0 and 270 degrees about one axis pass through
        // -45 halfway, not 135. A longer turn needs keys in between.
        const Quat q = glm::slerp(Quat(a.value.w, a.value.x, a.value.y, a.value.z),
                                  Quat(b.value.w, b.value.x, b.value.y, b.value.z), u);
        return {q.x, q.y, q.z, q.w};
    }
    return a.value + (b.value - a.value) * u;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& doc, const std::string& label, std::string& error) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = label;
    try {
        if (!doc.is_object()) throw JsonError("the clip should be a JSON object");
        if (doc.contains("loop")) FieldCodec<bool>::Read(clip->loop, doc["loop"], nullptr, "loop");
        if (doc.contains("curves")) {
            const Json& curves = doc["curves"];
            if (!curves.is_array()) ThrowFieldType("curves", "an array", curves);
            for (size_t i = 0; i < curves.size(); ++i)
                clip->curves.push_back(ReadCurve(curves[i], "curves[" + std::to_string(i) + "]"));
        }
        if (doc.contains("events")) {
            const Json& events = doc["events"];
            if (!events.is_array()) ThrowFieldType("events", "an array", events);
            for (size_t i = 0; i < events.size(); ++i)
                clip->events.push_back(ReadEvent(events[i], "events[" + std::to_string(i) + "]"));
        }
        // Stable, so events at the same time fire in the order the file lists them. The Animator
        // stops at the first event past its step, which depends on this sorting.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        // Starts from 0, so a clip with no curves or events gets length 0. With keys up to 1.2 and
        // an event at 1.5, the default length is 1.5.
        float last = 0;
        for (const auto& c : clip->curves) last = std::max(last, c.keys.back().time);
        for (const auto& e : clip->events) last = std::max(last, e.time);
        if (doc.contains("length")) {
            clip->length = ReadNumber(doc["length"], "length");
            if (clip->length < 0) throw JsonError("field 'length' should not be negative");
        } else {
            clip->length = last;
        }
        // Has to wait until the length is settled. Playback stops or wraps at the length, so an
        // event beyond it would never fire.
        for (size_t i = 0; i < clip->events.size(); ++i) {
            if (clip->events[i].time < 0 || clip->events[i].time > clip->length)
                throw JsonError(fmt::format("an event at {}s ('{}') lies outside the clip's length of {}s",
                                            clip->events[i].time, clip->events[i].method, clip->length));
        }
        // The Animator takes the length off the remaining step once per pass; with a length of 0
        // that loop would not end.
        if (clip->loop && clip->length <= 0) throw JsonError("field 'loop': a looping clip needs a length above 0");
    } catch (const JsonError& e) {
        error = label + ": " + e.what();
        return nullptr;
    }
    return clip;
}

AnimationClipPtr AnimationClip::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.clips.find(name); it != cache.clips.end()) return it->second;
    const std::string path = Resources::Locate("anim/" + name);
    AnimationClipPtr clip;
    if (path.empty()) {
        Log::Errorf("No animation clip '{}' (assets/anim/{}.json)", name, name);
    } else if (auto text = Resources::ReadFile(path)) {
        std::string error;
        try {
            auto made = FromJson(ParseJson(*text), path, error);
            // FromJson named the clip after its file path, for error messages. The asset name
            // replaces it before the clip is shared as const.
            if (made) made->name = name;
            clip = made;
        } catch (const JsonError& e) {
            error = path + ": " + e.what();
        }
        // Reports both a document that does not parse and one that FromJson refused.
        if (!clip) Log::Error(error);
    }
    // A bad or missing clip is remembered too, so its error shows once.
    cache.clips[name] = clip;
    return clip;
}

// Drops only the cache's own references. An Animator that has already resolved a clip keeps it and
// goes on playing it; the next Load of any name, failed ones included, tries the file again.
void AnimationClip::ClearCache() { Cache().clips.clear(); }

}  // namespace eng
