/*
 * Turns typed fields into JSON and back by walking a table of named read and write functions.
 * WriteFields asks each table entry for a value, while ReadFields goes through the incoming
 * members and hands each known one to its entry's reader. Those readers end in the checked number,
 * colour and rotation functions below, which throw JsonError carrying a dotted path such as
 * "items[2].pos". Object references take a second route: they are resolved after loading, and
 * their failures come back as text instead of being thrown.
 */
#include "engine/data/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace eng {

// The first match wins when two names share a value. The pointer leads into `values`, so
// registering more names can invalidate it.
const std::string* EnumNameList::NameOf(long long value) const {
    for (const auto& [name, v] : values)
        if (v == value) return &name;
    return nullptr;
}

// On a miss `value` keeps what the caller had in it.
bool EnumNameList::ValueOf(const std::string& name, long long& value) const {
    for (const auto& [n, v] : values)
        if (n == name) {
            value = v;
            return true;
        }
    return false;
}

std::string EnumNameList::Joined() const {
    if (values.empty()) return "no names registered; write the number";
    std::string out;
    for (const auto& [name, v] : values) out += (out.empty() ? "" : ", ") + name;
    return out;
}

Json WriteFields(const FieldTableData& table, const void* obj, SaveContext* ctx) {
    Json j = Json::object();
    // Json here is the ordered variant, so insertion order, and thus table order, is the order of
    // the text.
    for (const auto& f : table.fields) j[f.name] = f.write(obj, ctx);
    return j;
}

void ReadFields(const FieldTableData& table, void* obj, const Json& in, LoadContext* ctx, const std::string& path,
                std::initializer_list<const char*> skip) {
    if (!in.is_object()) ThrowFieldType(path, "an object", in);
    for (auto it = in.begin(); it != in.end(); ++it) {
        // Tested before the table lookup, so skipped names pass even when strict.
        if (std::any_of(skip.begin(), skip.end(), [&](const char* k) { return it.key() == k; })) continue;
        const FieldInfo* f = table.Find(it.key());
        const std::string sub = path.empty() ? it.key() : path + "." + it.key();
        if (!f) {
            if (ctx && ctx->strict) throw JsonError("unknown field '" + sub + "'");
            continue;
        }
        // Runs in the order of the input, not the table. If a reader throws, fields read before it
        // keep their new values.
        f->read(obj, it.value(), ctx, sub);
    }
}

Json ParseJson(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // Rethrown as JsonError so that callers need not know the parser's exception types.
        throw JsonError(e.what());
    }
}

void ThrowFieldType(const std::string& path, const char* expected, const Json& got) {
    throw JsonError("field '" + path + "' should be " + expected + ", found " + std::string(got.type_name()));
}

void ThrowFieldRange(const std::string& path, const Json& got, const char* type) {
    throw JsonError("field '" + path + "' should be " + type + " in range, found " + got.dump());
}

long long ReadWholeNumber(const Json& in, long long lo, long long hi, const std::string& path, const char* type) {
    if (in.is_number_unsigned()) {
        const auto u = in.get<unsigned long long>();
        // A negative `hi` would turn into a huge unsigned number in the cast, so it is ruled out
        // first. `lo` goes unchecked, which relies on callers passing one of zero or less.
        if (hi < 0 || u > static_cast<unsigned long long>(hi)) ThrowFieldRange(path, in, type);
        return static_cast<long long>(u);
    }
    if (in.is_number_integer()) {
        const auto i = in.get<long long>();
        if (i < lo || i > hi) ThrowFieldRange(path, in, type);
        return i;
    }
    if (in.is_number_float()) {
        // Whole floats ("3.0") are read too; the bounds are powers of two, exact as doubles.
        const double d = in.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) ThrowFieldType(path, type, in);
        // With hi = 127, 127.0 passes and 128.0 throws. For the 64-bit maximum the cast already
        // rounds up to 2^63 and adding 1 changes nothing, so the strict < is what keeps 2^63 out
        // of the cast below.
        if (!(d >= static_cast<double>(lo) && d < static_cast<double>(hi) + 1.0)) ThrowFieldRange(path, in, type);
        return static_cast<long long>(d);
    }
    ThrowFieldType(path, type, in);
}

// Separate from ReadWholeNumber because the upper half of the unsigned 64-bit range does not fit a
// long long.
unsigned long long ReadWholeUnsigned(const Json& in, unsigned long long hi, const std::string& path, const char* type) {
    if (in.is_number_unsigned()) {
        const auto u = in.get<unsigned long long>();
        if (u > hi) ThrowFieldRange(path, in, type);
        return u;
    }
    if (in.is_number_integer()) ThrowFieldRange(path, in, type);  // negative
    if (in.is_number_float()) {
        const double d = in.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) ThrowFieldType(path, type, in);
        if (!(d >= 0 && d < static_cast<double>(hi) + 1.0)) ThrowFieldRange(path, in, type);
        return static_cast<unsigned long long>(d);
    }
    ThrowFieldType(path, type, in);
}

double ReadDouble(const Json& in, const std::string& path) {
    if (!in.is_number()) ThrowFieldType(path, "a number", in);
    const double d = in.get<double>();
    if (!std::isfinite(d)) ThrowFieldRange(path, in, "a finite number");
    return d;
}

float ReadFloat(const Json& in, const std::string& path) {
    const double d = ReadDouble(in, path);
    // Compared as a double, before narrowing: 1e39 is a finite double but too large for a float.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) ThrowFieldRange(path, in, "a number");
    return static_cast<float>(d);
}

// `out` must have room for `n` floats in a row; the vector codecs pass the address of x and count
// on the other components following it. Elements before a bad one are already written when it
// throws.
void ReadFloats(float* out, int n, const Json& in, const std::string& path) {
    if (!in.is_array() || static_cast<int>(in.size()) != n) {
        throw JsonError("field '" + path + "' should be an array of " + std::to_string(n) + " numbers");
    }
    for (int i = 0; i < n; ++i) {
        if (!in[static_cast<size_t>(i)].is_number()) ThrowFieldType(path, "an array of numbers", in);
        out[i] = ReadFloat(in[static_cast<size_t>(i)], path + "[" + std::to_string(i) + "]");
    }
}

Json FieldCodec<Quat>::Write(const Quat& q, SaveContext*) {
    const Vec3 e = math::ToEulerDegrees(q);
    return Json::array({e.x, e.y, e.z});
}

void FieldCodec<Quat>::Read(Quat& q, const Json& in, LoadContext*, const std::string& p) {
    Vec3 e{};
    // Read into a local, so a throw leaves `q` as it was.
    ReadFloats(&e.x, 3, in, p);
    q = math::FromEulerDegrees(e);
}

void FieldCodec<Color>::Read(Color& c, const Json& in, LoadContext*, const std::string& p) {
    if (in.is_string()) {
        const std::string s = in.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length is tested too because %02x also accepts a single digit: "#12345" would
        // otherwise scan as three values. "#FF8000" gives 255, 128, 0 and keeps alpha at 255.
        const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
                        (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
        if (!ok) throw JsonError("field '" + p + "' should be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        c = Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
        return;
    }
    if (!in.is_array() || (in.size() != 3 && in.size() != 4)) ThrowFieldType(p, "a colour [r,g,b(,a)]", in);
    // The last 1 is the alpha of a three-element array.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < in.size(); ++i) {
        if (!in[i].is_number()) ThrowFieldType(p, "a colour of numbers", in);
        v[i] = ReadFloat(in[i], p + "[" + std::to_string(i) + "]");
    }
    c = Color(v[0], v[1], v[2], v[3]);
}

// Expects `in` to be a string and findObject to be set; the reference codec checks both before it
// queues the fixup that calls this. "#door" looks up "door", and a lone "#" is refused.
GameObject* ResolveRefTarget(const Json& in, LoadContext* ctx, const std::string& path, std::string& error) {
    const std::string s = in.get<std::string>();
    if (s.size() < 2 || s[0] != '#') {
        error = path + ": a reference must look like \"#id\", found \"" + s + "\"";
        return nullptr;
    }
    GameObject* go = ctx->findObject(s.substr(1));
    if (!go) error = path + ": no object with id \"" + s.substr(1) + "\"";
    return go;
}

std::string RefIdOf(const GameObject* go, SaveContext* ctx) {
    // The reference codec writes an empty id as null, so saving without a context turns references
    // into null.
    if (!go || !ctx || !ctx->idOf) return "";
    return ctx->idOf(go);
}

}  // namespace eng
