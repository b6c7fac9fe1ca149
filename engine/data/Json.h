#pragma once
// JSON for plain records and component fields. Each type lists its fields once, in order, in a
// static Describe(TypeBuilder<T>&); that one table serves saving, loading and scene files.
//
//   struct StageData { int stage = 0; bool isUnlock = false;
//       static void Describe(eng::TypeBuilder<StageData>& t) { t.Field("stage", &StageData::stage).Field("isUnlock",
//       &StageData::isUnlock); } };
//   std::string text = eng::ToJsonText(stage);     // {"stage":0,"isUnlock":false}
//   eng::OverwriteFromJson(stage, text);           // throws eng::JsonError on malformed text
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

using Json = nlohmann::ordered_json;

class GameObject;

struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reference resolution while a scene or prefab loads: "#id" names an object of the same file.
struct LoadContext {
    std::function<GameObject*(const std::string& id)> findObject;
    // Deferred until every object of the file exists; each returns an error text or "".
    std::vector<std::function<std::string()>> fixups;
    bool strict = false;  // unknown fields are errors (scene files) or ignored (saved records)
};

struct SaveContext {
    std::function<std::string(const GameObject*)> idOf;  // "" for objects outside what is saved
};

template <typename V, typename = void>
struct FieldCodec;  // Write(const V&, SaveContext*) -> Json; Read(V&, const Json&, LoadContext*, const std::string&
                    // path)

// Value names of an enumeration, so data can write "Linear" instead of 0 (numbers still load).
// Register them once, in the enumeration's .cpp:
//   ENG_ENUM_NAMES(FogMode, {"Linear", FogMode::Linear}, {"Exponential", FogMode::Exponential})
struct EnumNameList {
    std::vector<std::pair<std::string, long long>> values;
    const std::string* NameOf(long long value) const;
    bool ValueOf(const std::string& name, long long& value) const;
    std::string Joined() const;  // "A, B, C", for error lines
};

template <typename E>
EnumNameList& EnumNames() {
    static EnumNameList list;
    return list;
}

template <typename E>
bool RegisterEnumNames(std::initializer_list<std::pair<const char*, E>> values) {
    for (const auto& [name, value] : values) EnumNames<E>().values.emplace_back(name, static_cast<long long>(value));
    return true;
}

// What the text of a string field names, for the content linter.
enum class FieldNames { None, Term, Sound, Sprite };

struct FieldTableData;

struct FieldInfo {
    std::string name;
    std::function<Json(const void* obj, SaveContext* ctx)> write;
    std::function<void(void* obj, const Json& in, LoadContext* ctx, const std::string& path)> read;
    // Metadata for the loader and the linter.
    bool required = false;  // a reference left empty is a bug of the file (logged on load)
    FieldNames names = FieldNames::None;
    const EnumNameList* enumNames = nullptr;        // enumeration fields
    const FieldTableData* record = nullptr;         // record fields and lists of records
    std::function<bool(const void* obj)> emptyRef;  // reference fields: true when unset
};

// What data (a clip event) passes to a method by name: nothing, or one int, float or string.
struct MethodArg {
    enum class Kind { None, Int, Float, String };
    Kind kind = Kind::None;
    int i = 0;
    float f = 0;
    std::string s;
};

struct MethodInfo {
    std::string name;
    std::function<void(void* obj, const MethodArg& arg)> call;
};

struct FieldTableData {
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    const FieldInfo* Find(const std::string& name) const {
        for (const auto& f : fields)
            if (f.name == name) return &f;
        return nullptr;
    }
    const MethodInfo* FindMethod(const std::string& name) const {
        for (const auto& m : methods)
            if (m.name == name) return &m;
        return nullptr;
    }
};

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(FieldTableData& table) : table_(table) {}

    template <typename M, typename C>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base");
        FieldInfo f;
        f.name = name;
        f.write = [member](const void* obj, SaveContext* ctx) {
            const T* t = static_cast<const T*>(obj);
            return FieldCodec<M>::Write(static_cast<const C*>(t)->*member, ctx);
        };
        f.read = [member](void* obj, const Json& in, LoadContext* ctx, const std::string& path) {
            T* t = static_cast<T*>(obj);
            FieldCodec<M>::Read(static_cast<C*>(t)->*member, in, ctx, path);
        };
        Annotate<M>(f, member);
        table_.fields.push_back(std::move(f));
        return *this;
    }

    // A method data can call by name: void() or void(int / float / std::string). A number
    // argument converts to the parameter's number type; a missing one reads 0 or "".
    template <typename C>
    TypeBuilder& Method(const char* name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or a base");
        table_.methods.push_back({name, [fn](void* obj, const MethodArg&) { (static_cast<T*>(obj)->*fn)(); }});
        return *this;
    }
    template <typename C, typename A>
    TypeBuilder& Method(const char* name, void (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or a base");
        using P = std::remove_cvref_t<A>;
        static_assert(std::is_same_v<P, int> || std::is_same_v<P, float> || std::is_same_v<P, std::string>,
                      "a method data calls takes nothing, an int, a float or a string");
        table_.methods.push_back({name, [fn](void* obj, const MethodArg& a) {
                                      T* t = static_cast<T*>(obj);
                                      if constexpr (std::is_same_v<P, std::string>)
                                          (t->*fn)(a.s);
                                      else if (a.kind == MethodArg::Kind::Float)
                                          (t->*fn)(static_cast<P>(a.f));
                                      else
                                          (t->*fn)(static_cast<P>(a.i));
                                  }});
        return *this;
    }

    // Metadata of the field added last.
    TypeBuilder& Required() {
        return Last([](FieldInfo& f) { f.required = true; });
    }
    TypeBuilder& Term() {
        return Last([](FieldInfo& f) { f.names = FieldNames::Term; });
    }
    TypeBuilder& Sound() {
        return Last([](FieldInfo& f) { f.names = FieldNames::Sound; });
    }
    TypeBuilder& Sprite() {
        return Last([](FieldInfo& f) { f.names = FieldNames::Sprite; });
    }

    // Takes the fields, their metadata and the methods of a base class that has its own Describe.
    template <typename B>
    TypeBuilder& Inherit();

private:
    template <typename F>
    TypeBuilder& Last(F&& set) {
        if (!table_.fields.empty()) set(table_.fields.back());
        return *this;
    }
    template <typename M, typename C>
    static void Annotate(FieldInfo& f, M C::*member);

    FieldTableData& table_;
};

template <typename T>
concept Described = requires(TypeBuilder<T>& b) {
    T::Describe(b);
};

template <typename T>
const FieldTableData& FieldTable() {
    static const FieldTableData table = [] {
        FieldTableData t;
        if constexpr (Described<T>) {
            TypeBuilder<T> b(t);
            T::Describe(b);
        }
        return t;
    }();
    return table;
}

template <typename T>
template <typename B>
TypeBuilder<T>& TypeBuilder<T>::Inherit() {
    static_assert(std::is_base_of_v<B, T>, "Inherit needs a base class");
    for (const FieldInfo& bf : FieldTable<B>().fields) {
        FieldInfo f = bf;
        f.write = [w = bf.write](const void* obj, SaveContext* ctx) {
            return w(static_cast<const B*>(static_cast<const T*>(obj)), ctx);
        };
        f.read = [r = bf.read](void* obj, const Json& in, LoadContext* ctx, const std::string& path) {
            r(static_cast<B*>(static_cast<T*>(obj)), in, ctx, path);
        };
        if (bf.emptyRef)
            f.emptyRef = [e = bf.emptyRef](const void* obj) {
                return e(static_cast<const B*>(static_cast<const T*>(obj)));
            };
        table_.fields.push_back(std::move(f));
    }
    for (const MethodInfo& bm : FieldTable<B>().methods)
        table_.methods.push_back(
            {bm.name, [c = bm.call](void* obj, const MethodArg& a) { c(static_cast<B*>(static_cast<T*>(obj)), a); }});
    return *this;
}

template <typename V>
struct IsRef : std::false_type {};
template <typename V>
struct IsRef<Ref<V>> : std::true_type {};
template <typename V>
struct ElementOf {
    using type = V;
};
template <typename V>
struct ElementOf<std::vector<V>> {
    using type = V;
};

template <typename T>
template <typename M, typename C>
void TypeBuilder<T>::Annotate(FieldInfo& f, M C::*member) {
    using E = typename ElementOf<M>::type;
    if constexpr (std::is_enum_v<E>) f.enumNames = &EnumNames<E>();
    if constexpr (Described<E> && !std::is_base_of_v<Object, E>) f.record = &FieldTable<E>();
    if constexpr (IsRef<M>::value)
        f.emptyRef = [member](const void* obj) {
            return !(static_cast<const C*>(static_cast<const T*>(obj))->*member);
        };
}

// Writes every field in table order.
Json WriteFields(const FieldTableData& table, const void* obj, SaveContext* ctx);
// Overwrites the fields present in `in`; keeps the others. Unknown members are ignored unless
// ctx->strict, where they throw. Type mismatches throw JsonError naming the path. Members named
// in `skip` belong to the caller (a scene component's "type" and "enabled") and are passed over.
void ReadFields(const FieldTableData& table, void* obj, const Json& in, LoadContext* ctx, const std::string& path,
                std::initializer_list<const char*> skip = {});

template <typename T>
Json ToJson(const T& value, SaveContext* ctx = nullptr) {
    return WriteFields(FieldTable<T>(), &value, ctx);
}

// Compact text, members in declared order.
template <typename T>
std::string ToJsonText(const T& value) {
    return ToJson(value).dump();
}

Json ParseJson(const std::string& text);  // throws JsonError with the parser's message

template <typename T>
void OverwriteFromJson(T& value, const std::string& text) {
    const Json j = ParseJson(text);
    if (!j.is_object()) throw JsonError("expected a JSON object");
    ReadFields(FieldTable<T>(), &value, j, nullptr, "");
}

// ---------------------------------------------------------------- codecs

[[noreturn]] void ThrowFieldType(const std::string& path, const char* expected, const Json& got);

template <>
struct FieldCodec<bool> {
    static Json Write(const bool& v, SaveContext*) { return v; }
    static void Read(bool& v, const Json& in, LoadContext*, const std::string& path) {
        if (in.is_boolean())
            v = in.get<bool>();
        else if (in.is_number_integer())
            v = in.get<long long>() != 0;
        else
            ThrowFieldType(path, "a boolean", in);
    }
};

// Numbers are checked against the field's type before they are converted: casting an
// out-of-range value is undefined, and an integer would otherwise wrap without a word.
[[noreturn]] void ThrowFieldRange(const std::string& path, const Json& got, const char* type);
// The integer a JSON number holds, when it is whole and fits [lo, hi]; throws otherwise.
long long ReadWholeNumber(const Json& in, long long lo, long long hi, const std::string& path, const char* type);
unsigned long long ReadWholeUnsigned(const Json& in, unsigned long long hi, const std::string& path, const char* type);
// A JSON number as a finite float (the float range), or a finite double.
float ReadFloat(const Json& in, const std::string& path);
double ReadDouble(const Json& in, const std::string& path);

template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static Json Write(const V& v, SaveContext*) { return v; }
    static void Read(V& v, const Json& in, LoadContext*, const std::string& path) {
        static_assert(sizeof(V) <= sizeof(long long));
        if constexpr (std::is_signed_v<V>)
            v = static_cast<V>(
                ReadWholeNumber(in, std::numeric_limits<V>::min(), std::numeric_limits<V>::max(), path, "an integer"));
        else
            v = static_cast<V>(ReadWholeUnsigned(in, std::numeric_limits<V>::max(), path, "an integer"));
    }
};

template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static Json Write(const V& v, SaveContext*) { return v; }
    static void Read(V& v, const Json& in, LoadContext*, const std::string& path) {
        if constexpr (std::is_same_v<V, float>)
            v = ReadFloat(in, path);
        else
            v = static_cast<V>(ReadDouble(in, path));
    }
};

template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static Json Write(const V& v, SaveContext*) { return static_cast<long long>(v); }
    static void Read(V& v, const Json& in, LoadContext*, const std::string& path) {
        long long value = 0;
        if (in.is_number()) {
            using U = std::underlying_type_t<V>;
            constexpr auto kMax = std::numeric_limits<U>::max();
            if constexpr (std::is_signed_v<U>)
                value = ReadWholeNumber(in, std::numeric_limits<U>::min(), kMax, path, "an enumeration");
            else
                value = static_cast<long long>(
                    ReadWholeUnsigned(in, std::min<unsigned long long>(kMax, std::numeric_limits<long long>::max()),
                                      path, "an enumeration"));
            // A number that names no value would be an enumeration the code never handles.
            if (!EnumNames<V>().values.empty() && !EnumNames<V>().NameOf(value))
                throw JsonError("field '" + path + "': " + std::to_string(value) + " is no value (one of " +
                                EnumNames<V>().Joined() + ")");
            v = static_cast<V>(value);
        } else if (in.is_string() && EnumNames<V>().ValueOf(in.get<std::string>(), value))
            v = static_cast<V>(value);
        else if (in.is_string())
            throw JsonError(path + ": unknown name '" + in.get<std::string>() + "' (one of " + EnumNames<V>().Joined() +
                            ")");
        else
            ThrowFieldType(path, "an enumeration name or number", in);
    }
};

template <>
struct FieldCodec<std::string> {
    static Json Write(const std::string& v, SaveContext*) { return v; }
    static void Read(std::string& v, const Json& in, LoadContext*, const std::string& path) {
        if (in.is_string())
            v = in.get<std::string>();
        else
            ThrowFieldType(path, "a string", in);
    }
};

void ReadFloats(float* out, int n, const Json& in, const std::string& path);

template <>
struct FieldCodec<Vec2> {
    static Json Write(const Vec2& v, SaveContext*) { return Json::array({v.x, v.y}); }
    static void Read(Vec2& v, const Json& in, LoadContext*, const std::string& p) { ReadFloats(&v.x, 2, in, p); }
};
template <>
struct FieldCodec<Vec3> {
    static Json Write(const Vec3& v, SaveContext*) { return Json::array({v.x, v.y, v.z}); }
    static void Read(Vec3& v, const Json& in, LoadContext*, const std::string& p) { ReadFloats(&v.x, 3, in, p); }
};
template <>
struct FieldCodec<Vec4> {
    static Json Write(const Vec4& v, SaveContext*) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void Read(Vec4& v, const Json& in, LoadContext*, const std::string& p) { ReadFloats(&v.x, 4, in, p); }
};
template <>
struct FieldCodec<Quat> {  // Euler degrees, as designers write them
    static Json Write(const Quat& q, SaveContext*);
    static void Read(Quat& q, const Json& in, LoadContext*, const std::string& p);
};
template <>
struct FieldCodec<Color> {  // [r,g,b] or [r,g,b,a] in 0..1, or "#RRGGBB" / "#RRGGBBAA"
    static Json Write(const Color& c, SaveContext*) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Read(Color& c, const Json& in, LoadContext*, const std::string& p);
};

template <typename V>
struct FieldCodec<std::vector<V>> {
    static Json Write(const std::vector<V>& v, SaveContext* ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<V>::Write(e, ctx));
        return a;
    }
    static void Read(std::vector<V>& v, const Json& in, LoadContext* ctx, const std::string& path) {
        if (!in.is_array()) ThrowFieldType(path, "an array", in);
        // Elements are read into place, so deferred references can point at them.
        v.clear();
        v.resize(in.size());
        for (size_t i = 0; i < in.size(); ++i)
            FieldCodec<V>::Read(v[i], in[i], ctx, path + "[" + std::to_string(i) + "]");
    }
};

template <typename V>
struct FieldCodec<V, std::enable_if_t<Described<V> && !std::is_base_of_v<Object, V>>> {
    static Json Write(const V& v, SaveContext* ctx) { return WriteFields(FieldTable<V>(), &v, ctx); }
    static void Read(V& v, const Json& in, LoadContext* ctx, const std::string& path) {
        if (!in.is_object()) ThrowFieldType(path, "an object", in);
        ReadFields(FieldTable<V>(), &v, in, ctx, path);
    }
};

// References: "#id" of an object in the same file, or null. A component reference takes the
// first component of the field's type on that object.
GameObject* ResolveRefTarget(const Json& in, LoadContext* ctx, const std::string& path, std::string& error);
std::string RefIdOf(const GameObject* go, SaveContext* ctx);

template <typename T>
struct FieldCodec<Ref<T>> {
    static Json Write(const Ref<T>& r, SaveContext* ctx) {
        if (!r) return nullptr;
        const GameObject* owner = nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            owner = r.Get();
        else
            owner = &r.Get()->gameObject();
        const std::string id = RefIdOf(owner, ctx);
        return id.empty() ? Json(nullptr) : Json("#" + id);
    }
    static void Read(Ref<T>& r, const Json& in, LoadContext* ctx, const std::string& path) {
        if (in.is_null()) {
            r.Reset();
            return;
        }
        if (!in.is_string()) ThrowFieldType(path, "a reference \"#id\" or null", in);
        if (!ctx || !ctx->findObject) throw JsonError(path + ": references can only be read from a scene or prefab");
        const Json copy = in;
        Ref<T>* slot = &r;
        ctx->fixups.push_back([slot, copy, ctx, path]() -> std::string {
            std::string error;
            GameObject* go = ResolveRefTarget(copy, ctx, path, error);
            if (!go) return error;
            T* target = nullptr;
            if constexpr (std::is_same_v<T, GameObject>)
                target = go;
            else
                target = go->GetComponent<T>();
            if (!target) return path + ": object " + copy.get<std::string>() + " has no component of the field's type";
            *slot = Ref<T>(target);
            return "";
        });
    }
};

}  // namespace eng

#define ENG_ENUM_NAMES(E, ...) \
    static const bool ENG_ENUM_CONCAT(eng_enum_names_, __COUNTER__) = ::eng::RegisterEnumNames<E>({__VA_ARGS__});
#define ENG_ENUM_CONCAT_INNER(a, b) a##b
#define ENG_ENUM_CONCAT(a, b) ENG_ENUM_CONCAT_INNER(a, b)
