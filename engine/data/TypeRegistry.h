/*
 * Turns a line at file scope into a registry entry. Each ENG_REGISTER macro defines a static bool
 * whose initialiser calls a register template; for a component this builds a TypeInfo with its
 * factory and field table, gives the short name to Engine and passes the entry to Add. Records
 * stop at the Engine name and get no entry, so Find does not see them.
 */
#pragma once
// Component types by name, each with its field table, so scene and prefab files can create
// and fill them. Register a type once in its .cpp:
//
//     ENG_REGISTER_COMPONENT(BoxCollider)
//     ENG_REGISTER_COMPONENT_NAMED(Vex::Network::SceneLoader, "SceneLoader")
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/data/Json.h"

namespace eng {

struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    // Empty for an abstract type or one without a default constructor, so test it before calling.
    std::function<std::unique_ptr<Component>()> create;
    const FieldTableData* fields = nullptr;
    // Copies this type's fields between two live instances (used by Instantiate).
    bool described = false;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* Find(std::type_index type);
    static const std::map<std::string, TypeInfo>& All();

    template <typename T>
    static bool RegisterComponent(const std::string& name);
    template <typename T>
    static bool RegisterRecord(const std::string& name);

    // Drops everything up to the last "::", so "eng::CharacterCamera" becomes "CharacterCamera";
    // types that differ only in namespace collide in Add.
    static std::string ShortName(const std::string& qualified);

private:
    static bool Add(TypeInfo info);
};

template <typename T>
bool TypeRegistry::RegisterComponent(const std::string& qualified) {
    static_assert(std::is_base_of_v<Component, T>, "ENG_REGISTER_COMPONENT needs a Component type");
    TypeInfo info;
    info.name = ShortName(qualified);
    info.type = std::type_index(typeid(T));
    info.fields = &FieldTable<T>();
    info.described = Described<T>;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info.create = []() -> std::unique_ptr<Component> {
            auto c = std::make_unique<T>();
            // Set here because T is still known; callers of create get only a Component pointer.
            if constexpr (std::is_base_of_v<Behaviour, T>)
                static_cast<Behaviour*>(c.get())->callbacks_ = Behaviour::CallbacksOf<T>();
            return c;
        };
    }
    Engine::RegisterTypeName(info.type, info.name);
    // Moved last, as the Engine call above still reads the name and type.
    return Add(std::move(info));
}

template <typename T>
bool TypeRegistry::RegisterRecord(const std::string& qualified) {
    Engine::RegisterTypeName(std::type_index(typeid(T)), ShortName(qualified));
    return true;
}

}  // namespace eng

// The extra level lets __COUNTER__ expand before ## pastes it, so registrations in one file get
// distinct variable names.
#define ENG_CONCAT_INNER(a, b) a##b
#define ENG_CONCAT(a, b) ENG_CONCAT_INNER(a, b)
#define ENG_REGISTER_COMPONENT(T) \
    static const bool ENG_CONCAT(eng_registered_, __COUNTER__) = ::eng::TypeRegistry::RegisterComponent<T>(#T);
#define ENG_REGISTER_COMPONENT_NAMED(T, NAME) \
    static const bool ENG_CONCAT(eng_registered_, __COUNTER__) = ::eng::TypeRegistry::RegisterComponent<T>(NAME);
#define ENG_REGISTER_RECORD(T) \
    static const bool ENG_CONCAT(eng_registered_, __COUNTER__) = ::eng::TypeRegistry::RegisterRecord<T>(#T);
