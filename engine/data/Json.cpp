#include "engine/data/Json.h"

#include <cstdio>

namespace eng {

const std::string* EnumNameList::NameOf(long long value) const {
    for (const auto& [name, v] : values)
        if (v == value) return &name;
    return nullptr;
}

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
    for (const auto& f : table.fields) j[f.name] = f.write(obj, ctx);
    return j;
}

void ReadFields(const FieldTableData& table, void* obj, const Json& in, LoadContext* ctx, const std::string& path) {
    if (!in.is_object()) ThrowFieldType(path, "an object", in);
    for (auto it = in.begin(); it != in.end(); ++it) {
        const FieldInfo* f = table.Find(it.key());
        const std::string sub = path.empty() ? it.key() : path + "." + it.key();
        if (!f) {
            if (ctx && ctx->strict) throw JsonError("unknown field '" + sub + "'");
            continue;
        }
        f->read(obj, it.value(), ctx, sub);
    }
}

Json ParseJson(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw JsonError(e.what());
    }
}

void ThrowFieldType(const std::string& path, const char* expected, const Json& got) {
    throw JsonError("field '" + path + "' should be " + expected + ", found " + std::string(got.type_name()));
}

void ReadFloats(float* out, int n, const Json& in, const std::string& path) {
    if (!in.is_array() || static_cast<int>(in.size()) != n) {
        throw JsonError("field '" + path + "' should be an array of " + std::to_string(n) + " numbers");
    }
    for (int i = 0; i < n; ++i) {
        if (!in[static_cast<size_t>(i)].is_number()) ThrowFieldType(path, "an array of numbers", in);
        out[i] = in[static_cast<size_t>(i)].get<float>();
    }
}

Json FieldCodec<Quat>::Write(const Quat& q, SaveContext*) {
    const Vec3 e = math::ToEulerDegrees(q);
    return Json::array({e.x, e.y, e.z});
}

void FieldCodec<Quat>::Read(Quat& q, const Json& in, LoadContext*, const std::string& p) {
    Vec3 e{};
    ReadFloats(&e.x, 3, in, p);
    q = math::FromEulerDegrees(e);
}

void FieldCodec<Color>::Read(Color& c, const Json& in, LoadContext*, const std::string& p) {
    if (in.is_string()) {
        const std::string s = in.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
                        (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
        if (!ok) throw JsonError("field '" + p + "' should be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        c = Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
        return;
    }
    if (!in.is_array() || (in.size() != 3 && in.size() != 4)) ThrowFieldType(p, "a colour [r,g,b(,a)]", in);
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < in.size(); ++i) {
        if (!in[i].is_number()) ThrowFieldType(p, "a colour of numbers", in);
        v[i] = in[i].get<float>();
    }
    c = Color(v[0], v[1], v[2], v[3]);
}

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
    if (!go || !ctx || !ctx->idOf) return "";
    return ctx->idOf(go);
}

}  // namespace eng
