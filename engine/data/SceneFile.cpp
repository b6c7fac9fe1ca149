/*
 * Builds trees of game objects from JSON and writes live trees back to the same form, which is
 * also how an object is copied. Loading reads a file's objects depth first, then resolves
 * references between them once all exist, and removes everything it built if any step fails. A
 * prefab placed in a file is loaded by a nested call with its own ids and references, while the
 * prefab chain and the list of required references are shared across the nesting. That list is
 * checked when the outermost load ends.
 */
#include "engine/data/SceneFile.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectNames.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
namespace {

// Carries a message that already starts with the file's label, so LoadJson passes it on unchanged;
// other exceptions get the label added there.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A required reference to check once the outermost file has loaded: a prefab placed in a
// scene may have it set by the scene's overrides.
struct RequiredRef {
    Ref<Component> component;
    // Points into the type's registered field list, so that list must stay in place until the
    // outermost load has finished.
    const FieldInfo* field;
    std::string file, object, type;
};

// Shared by nested loaders: a prefab's entries wait here while the file that places it is still
// being read.
std::vector<RequiredRef>& PendingRequired() {
    static std::vector<RequiredRef> pending;
    return pending;
}

// Counts the LoadJson calls in progress; the pending references are checked and cleared only when
// it returns to zero.
int g_loadDepth = 0;

// Prefab files being placed, outermost first: a file already on the way places itself.
std::vector<std::string>& PrefabChain() {
    static std::vector<std::string> chain;
    return chain;
}

// Ties a chain entry to a scope, so an exception thrown during a load still removes it. A copy
// would pop a second entry, hence no copying.
struct PrefabChainEntry {
    explicit PrefabChainEntry(const std::string& path) { PrefabChain().push_back(path); }
    ~PrefabChainEntry() { PrefabChain().pop_back(); }
    PrefabChainEntry(const PrefabChainEntry&) = delete;
    PrefabChainEntry& operator=(const PrefabChainEntry&) = delete;
};

// Names from the root down, joined by slashes: an object C under B under A gives "A/B/C".
std::string HierarchyPath(const Transform* t) {
    std::string p = t->name();
    for (const Transform* a = t->parent(); a; a = a->parent()) p = a->name() + "/" + p;
    return p;
}

// Counts the transform itself, so null gives 0, a root gives 1 and its child gives 2.
int HierarchyDepth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}

// An object's members by name, found in one pass: looking each one up in turn compared every
// key with every name, a few dozen string compares an object.
struct Members {
    enum Name {
        kName,
        kId,
        kTag,
        kLayer,
        kActive,
        kPosition,
        kRotation,
        kScale,
        kComponents,
        kChildren,
        kPrefab,
        kPersistent,
        kCount
    };
    static constexpr std::string_view kNames[kCount] = {"name",       "id",       "tag",      "layer",
                                                        "active",     "position", "rotation", "scale",
                                                        "components", "children", "prefab",   "persistent"};
    // Null where the object lacks the member. The pointers refer into the parsed JSON, which must
    // outlive this.
    const Json* at[kCount] = {};
    const std::string* unknown = nullptr;  // the first member that is none of these

    explicit Members(const Json& o) {
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string_view key = it.key();
            int k = 0;
            while (k < kCount && kNames[k] != key) ++k;
            if (k < kCount) {
                if (!at[k]) at[k] = &it.value();  // the first of a repeated name, as a lookup finds
            } else if (!unknown) {
                unknown = &it.key();
            }
        }
    }
    const Json* operator[](Name n) const { return at[n]; }
};

struct Loader {
    std::vector<RequiredRef>& required = PendingRequired();
    std::string label;
    // Holds only the ids of this file, so a placed prefab may use the same ids as the scene around
    // it without a clash.
    std::unordered_map<std::string, GameObject*> ids;
    LoadContext ctx;
    std::vector<GameObject*> created;  // roots made by this loader, for clean-up on failure
    int depth = 0;                     // of the object being read, below the file's own top level
    int baseDepth = 0;                 // of the parent the file loads under, in the whole hierarchy

    [[noreturn]] void Fail(const std::string& object, const std::string& what) const {
        throw LoadError(label + ": object '" + object + "': " + what);
    }

    // A member that is absent leaves the transform's value alone, so placing a prefab with only
    // "position" keeps the rotation and scale the prefab gave it.
    void ReadTransform(GameObject* go, const Members& m, const std::string& where) {
        try {
            Transform& t = go->transform();
            if (const Json* it = m[Members::kPosition]) {
                Vec3 v{};
                FieldCodec<Vec3>::Read(v, *it, nullptr, "position");
                t.SetLocalPosition(v);
            }
            if (const Json* it = m[Members::kRotation]) {
                Quat q{};
                FieldCodec<Quat>::Read(q, *it, nullptr, "rotation");
                t.SetLocalRotation(q);
            }
            if (const Json* it = m[Members::kScale]) {
                Vec3 v{};
                FieldCodec<Vec3>::Read(v, *it, nullptr, "scale");
                t.SetLocalScale(v);
            }
        } catch (const JsonError& e) {
            Fail(where, e.what());
        }
    }

    // Reads one entry of "components", either into a new component or, for a placed prefab, over
    // one it already has. References in its fields may wait in ctx.fixups until LoadJson has read
    // the whole file.
    void ReadComponent(GameObject* go, const Json& c, const std::string& where, bool overrideExisting) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail(where, "a component needs a \"type\"");
        const std::string type = c["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Find(type);
        if (!info) Fail(where, "unknown component type '" + type + "'");
        Component* target = nullptr;
        if (overrideExisting) {
            // The first component of the type takes the values. When the prefab has none of that
            // type, target stays null and a new one is added below.
            for (const auto& existing : go->components())
                if (existing->TypeName() == type) {
                    target = existing.get();
                    break;
                }
        }
        if (!target) {
            if (!info->create) Fail(where, "component type '" + type + "' cannot be created from a file");
            target = go->AddComponentInstance(info->create(), info->name);
        }
        const auto enabledAt = c.find("enabled");
        const bool enabledGiven = enabledAt != c.end();
        bool enabled = true;
        if (enabledGiven) {
            if (!enabledAt->is_boolean()) Fail(where, "component '" + type + "': field 'enabled' should be a boolean");
            enabled = enabledAt->get<bool>();
        }
        // Fixups from this index on were added by this component, and only those get its name in
        // their errors below.
        const size_t before = ctx.fixups.size();
        try {
            // Over the component's own members: a copy without "type" and "enabled" cost its
            // allocations and frees per component.
            ReadFields(*info->fields, target, c, &ctx, "", {"type", "enabled"});
        } catch (const JsonError& e) {
            Fail(where, "component '" + type + "': " + e.what());
        }
        // Name the object and component in errors of references that resolve later.
        for (size_t i = before; i < ctx.fixups.size(); ++i) {
            // The old fixup moves into the wrapper that takes its slot. Empty text still means
            // success; otherwise the result reads like "object 'A/B': component 'T': field ...",
            // and LoadJson puts the file label in front.
            ctx.fixups[i] = [inner = std::move(ctx.fixups[i]), where, type]() -> std::string {
                std::string err = inner();
                return err.empty() ? err : "object '" + where + "': component '" + type + "': field " + err;
            };
        }
        // Applied only when the file gives it, so an override that leaves out "enabled" does not
        // switch a disabled prefab component back on.
        if (enabledGiven)
            if (auto* b = dynamic_cast<Behaviour*>(target)) b->SetEnabled(enabled);
        for (const FieldInfo& f : info->fields->fields)
            if (f.required && f.emptyRef) required.push_back({Ref<Component>(target), &f, label, where, type});
    }

    // parentWhere is the parent's path for error lines, handed down so no object walks its
    // ancestors (that made deep files quadratic).
    GameObject* ReadObject(const Json& o, Transform* parent, const std::string& parentWhere) {
        if (!o.is_object()) throw LoadError(label + ": every object must be a JSON object");
        // Needs the object check above: the members are gathered by key in one pass before any is
        // used.
        const Members m(o);
        const std::string name = m[Members::kName] ? m[Members::kName]->get<std::string>() : "GameObject";
        const std::string where = parentWhere.empty() ? name : parentWhere + "/" + name;
        // Checked before the object is created. Under a parent at depth 2, baseDepth is 2, so a
        // top-level object counts as 2 and its child as 3. A nested prefab load starts from its
        // own parent's depth, so the limit covers the whole hierarchy and not each file alone.
        if (baseDepth + depth >= SceneFile::kMaxDepth)
            Fail(where, "objects nest deeper than " + std::to_string(SceneFile::kMaxDepth) + " levels");
        GameObject* go = nullptr;
        bool fromPrefab = false;
        if (const Json* it = m[Members::kPrefab]) {
            if (!it->is_string()) Fail(where, "\"prefab\" must name a prefab");
            std::string err;
            std::vector<GameObject*> roots;
            const std::string path = SceneFile::PrefabPath(it->get<std::string>());
            if (path.empty()) Fail(where, "no prefab named '" + it->get<std::string>() + "'");
            auto& chain = PrefabChain();
            // A path already on the chain would load itself without end. The error shows the loop
            // from its first file on: with a on the way to b and b placing a, it reads "a -> b ->
            // a".
            if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
                std::string cycle;
                for (auto at = std::find(chain.begin(), chain.end(), path); at != chain.end(); ++at)
                    cycle += *at + " -> ";
                Fail(where, "prefab '" + it->get<std::string>() + "' places itself: " + cycle + path);
            }
            // Limits chains of different prefabs, which the check for a repeated path does not
            // stop.
            if (static_cast<int>(chain.size()) >= SceneFile::kMaxPrefabNesting)
                Fail(where, "prefabs nest deeper than " + std::to_string(SceneFile::kMaxPrefabNesting) + " levels");
            bool loaded = false;
            {
                // Must be on the chain before the load, since LoadJson compares the last entry
                // with its label to see that the file is already counted. The inner block takes it
                // off again before the next sibling is read, so the same prefab can be placed many
                // times side by side.
                PrefabChainEntry entry(path);
                loaded = SceneFile::LoadFile(path, err, parent, &roots);
            }
            // A failed load has already removed its objects and leaves roots empty, so the loop
            // matters when the file loaded but held several roots. They are not yet in this
            // loader's created list, and its clean-up would miss them.
            if (!loaded || roots.size() != 1) {
                // Whatever the prefab built goes too, before the error leaves.
                for (GameObject* r : roots) Engine::Get().DestroyImmediate(r);
                Fail(where, err.empty() ? "a prefab file must hold exactly one root object" : err);
            }
            go = roots[0];
            // Without a "name" here the prefab keeps its own name, not the "GameObject" default.
            if (m[Members::kName]) go->SetName(name);
            fromPrefab = true;
        } else {
            go = Engine::Get().CreateObject(name, parent);
        }
        // The file's own top-level objects, also when they go under a parent (a prefab placed
        // inside another object): they are what the caller gets back and what a failure removes.
        if (depth == 0) created.push_back(go);
        // On a placed prefab the id stands for the prefab's root object, as seen by this file.
        if (const Json* it = m[Members::kId]) {
            if (!it->is_string() || it->get<std::string>().empty()) Fail(where, "\"id\" must be a non-empty string");
            // emplace does not replace an existing entry, so a repeated id fails the load instead
            // of redirecting earlier references.
            if (!ids.emplace(it->get<std::string>(), go).second)
                Fail(where, "duplicate id '" + it->get<std::string>() + "'");
        }
        // A value of the wrong type makes get throw, and the handler adds the object's path.
        // Errors raised through Fail are of another type and pass through with their text
        // unchanged.
        try {
            if (const Json* it = m[Members::kTag]) go->SetTag(it->get<std::string>());
            if (const Json* it = m[Members::kLayer]) {
                // A name from the layer table; a bare number is still read, from older files.
                if (it->is_string()) {
                    const int layer = LayerNames::Find(it->get<std::string>());
                    if (layer < 0)
                        Fail(where,
                             "unknown layer '" + it->get<std::string>() + "' (one of " + LayerNames::Joined() + ")");
                    go->SetLayer(layer);
                } else {
                    try {
                        go->SetLayer(static_cast<int>(ReadWholeNumber(*it, 0, 31, "layer", "a layer number")));
                    } catch (const JsonError& e) {
                        Fail(where, e.what());
                    }
                }
            }
            if (const Json* it = m[Members::kActive]) go->SetActive(it->get<bool>());
            if (const Json* it = m[Members::kPersistent]; it && it->get<bool>()) Engine::Get().DontDestroyOnLoad(go);
        } catch (const Json::exception& e) {
            Fail(where, e.what());
        }
        ReadTransform(go, m, where);
        // Reported after the known members are read, so an error in one of those comes first; the
        // load fails either way and the object is removed.
        if (m.unknown) Fail(where, "unknown member '" + *m.unknown + "'");
        if (const Json* it = m[Members::kComponents]) {
            if (!it->is_array()) Fail(where, "\"components\" must be an array");
            // Entries override components only on a prefab's root. On a plain object each entry
            // adds a component, so two of one type give two.
            for (const auto& c : *it) ReadComponent(go, c, where, fromPrefab);
        }
        if (const Json* it = m[Members::kChildren]) {
            if (!it->is_array()) Fail(where, "\"children\" must be an array");
            // Keeps children out of the created list, which takes objects at depth 0. An error
            // skips the decrement, which does no harm as the loader reads nothing more after it.
            ++depth;
            // Children are added beside those a prefab already has; they are not matched by name.
            for (const auto& c : *it) ReadObject(c, &go->transform(), where);
            --depth;
        }
        return go;
    }
};

}  // namespace

// Empty when no such scene file is found, as for PrefabPath; callers test for that.
std::string SceneFile::ScenePath(const std::string& sceneName) { return Resources::Locate("scenes/" + sceneName); }

std::string SceneFile::PrefabPath(const std::string& prefabName) { return Resources::Locate("prefabs/" + prefabName); }

// The path is looked up when a scene name is resolved, but the file is read only when the returned
// builder runs. An unknown name gives an empty builder.
void SceneFile::InstallSceneResolver() {
    SceneManager::SetResolver([](const std::string& name) -> SceneBuilder {
        const std::string path = ScenePath(name);
        if (path.empty()) return {};
        return [path](std::string& error) { return LoadFile(path, error); };
    });
}

// Passes the path on as the label, which serves error lines and also the prefab chain, so both
// must use the same string for a file.
bool SceneFile::LoadFile(const std::string& path, std::string& error, Transform* parent,
                         std::vector<GameObject*>* roots) {
    const auto text = Resources::ReadFile(path);
    if (!text) {
        error = path + ": cannot be read";
        return false;
    }
    Json doc;
    try {
        doc = ParseJson(*text);
    } catch (const JsonError& e) {
        error = path + ": malformed JSON: " + e.what();
        return false;
    }
    return LoadJson(doc, path, error, parent, roots);
}

// Reads in two phases, objects first and references after. Exceptions derived from std::exception
// become error text and a false result, so the batch and the depth counter are closed on failure
// too. On success roots is replaced by the top-level objects; on failure it is left untouched.
bool SceneFile::LoadJson(const Json& doc, const std::string& label, std::string& error, Transform* parent,
                         std::vector<GameObject*>* roots) {
    Engine& engine = Engine::Get();
    Loader loader;
    loader.label = label;
    loader.ctx.strict = true;
    // Captures the loader by reference, so the fixups that use it have to run before this function
    // returns.
    loader.ctx.findObject = [&loader, &engine](const std::string& id) -> GameObject* {
        if (auto it = loader.ids.find(id); it != loader.ids.end()) return it->second;
        // Copies of live objects keep references to objects outside the copied tree.
        if (id.rfind("live:", 0) == 0) {
            // Skips the five characters of "live:", so "live:42" looks for instance 42. Text that
            // is not a number throws, and the load fails through the handler below.
            const uint64_t want = std::stoull(id.substr(5));
            for (const auto& go : engine.objects())
                if (go && go->InstanceId() == want) return go.get();
        }
        return nullptr;
    };
    // The batch stays open until the failed objects are gone and required references are checked,
    // and EndBatch below must match this call.
    engine.BeginBatch();
    ++g_loadDepth;
    bool ok = true;
    try {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            throw LoadError(label + ": a scene file is an object with an \"objects\" array");
        loader.baseDepth = HierarchyDepth(parent);
        // A file loaded on its own starts a chain; one a prefab placement loads is on it already.
        std::optional<PrefabChainEntry> self;
        // Counting the starting file as well lets a prefab loaded directly be caught when
        // something inside it places it again. The entry leaves the chain with the try block, also
        // on an error.
        if (PrefabChain().empty() || PrefabChain().back() != label) self.emplace(label);
        const std::string parentWhere = parent ? HierarchyPath(parent) : "";
        for (const auto& o : doc["objects"]) loader.ReadObject(o, parent, parentWhere);
        // Run after all objects are read, so a reference may name an object that comes later in
        // the file. A nested prefab has resolved its own by now, and the overrides given here are
        // resolved after them.
        for (auto& fix : loader.ctx.fixups) {
            const std::string err = fix();
            if (!err.empty()) throw LoadError(label + ": " + err);
        }
    } catch (const LoadError& e) {
        error = e.what();
        ok = false;
    } catch (const std::exception& e) {
        // Catches what was thrown without a label, such as a "name" that is not a string.
        error = label + ": " + e.what();
        ok = false;
    }
    if (!ok) {
        // Nothing of a failed file stays: remove what was built before anything wakes up.
        for (auto it = loader.created.rbegin(); it != loader.created.rend(); ++it) engine.DestroyImmediate(*it);
        loader.created.clear();
    }
    // At zero, ok is the result of the outermost file. After a failure the entries are dropped
    // unreported, since their objects are gone. An empty required field is only logged and does
    // not fail the load. The component is tested first because it may have been destroyed since it
    // was listed.
    if (--g_loadDepth == 0) {
        for (const RequiredRef& r : PendingRequired())
            if (ok && r.component && r.field->emptyRef(r.component.Get()))
                Log::Errorf(
                    "{}: object '{}': component '{}': required field '{}' is empty; point it at an object "
                    "of the file",
                    r.file, r.object, r.type, r.field->name);
        PendingRequired().clear();
    }
    engine.EndBatch();
    // Handed out after the batch has closed, and only on success, so a caller never receives
    // objects that the clean-up removed.
    if (ok && roots) *roots = loader.created;
    return ok;
}

// Gives null when the prefab is not found, fails to load or does not hold exactly one root; each
// case logs an error.
GameObject* SceneFile::InstantiatePrefab(const std::string& prefabName, Transform* parent) {
    const std::string path = PrefabPath(prefabName);
    if (path.empty()) {
        Log::Errorf("No prefab named '{}'", prefabName);
        return nullptr;
    }
    std::string error;
    std::vector<GameObject*> roots;
    if (!LoadFile(path, error, parent, &roots) || roots.size() != 1) {
        // An empty error here means that the file loaded but had the wrong number of roots, which
        // the loop below then removes.
        Log::Error(error.empty() ? "A prefab file must hold exactly one root object: " + path : error);
        for (GameObject* r : roots) Engine::Get().DestroyImmediate(r);
        return nullptr;
    }
    return roots[0];
}

// Walks the tree twice: the first pass gives every object an id, the second writes. A component
// can thus refer to an object that is written after it.
Json SceneFile::Save(const GameObject& root) {
    std::unordered_map<const GameObject*, std::string> ids;
    std::function<void(const GameObject&)> number = [&](const GameObject& g) {
        // The right side is evaluated before the new key is inserted, so the root gets "o0", its
        // first child "o1", and so on in depth-first order.
        ids[&g] = "o" + std::to_string(ids.size());
        for (const Transform* c : g.transform().children()) number(c->gameObject());
    };
    number(root);
    SaveContext ctx;
    // An object outside the saved tree is written by instance id, as "live:42", the form that
    // findObject in LoadJson looks up among the engine's objects. Such a reference is good only
    // while that object lives.
    ctx.idOf = [&ids](const GameObject* g) -> std::string {
        if (auto it = ids.find(g); it != ids.end()) return it->second;
        return "live:" + std::to_string(g->InstanceId());
    };
    std::function<Json(const GameObject&)> write = [&](const GameObject& g) {
        Json o = Json::object();
        o["name"] = g.name();
        o["id"] = ids[&g];
        o["tag"] = g.tag();
        const std::string* layerName = LayerNames::NameOf(g.layer());
        // A layer without a name is written as its number, which ReadObject also accepts.
        o["layer"] = layerName ? Json(*layerName) : Json(g.layer());
        o["active"] = g.activeSelf();
        const Transform& t = g.transform();
        o["position"] = FieldCodec<Vec3>::Write(t.localPosition(), nullptr);
        o["rotation"] = FieldCodec<Quat>::Write(t.localRotation(), nullptr);
        o["scale"] = FieldCodec<Vec3>::Write(t.localScale(), nullptr);
        Json comps = Json::array();
        for (const auto& c : g.components()) {
            // The transform is already written as position, rotation and scale of the object.
            if (dynamic_cast<const Transform*>(c.get())) continue;
            const Component& comp = *c;
            // typeid on a reference to a polymorphic object gives its actual class, which is what
            // the registry is searched by.
            const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(comp)));
            if (!info) {
                Log::Errorf("'{}' has a component of an unregistered type; it is not copied", g.name());
                continue;
            }
            Json cj = Json::object();
            cj["type"] = info->name;
            // Written only when false; a reader that finds no "enabled" leaves the new component
            // in its default state.
            if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
            const Json fields = WriteFields(*info->fields, c.get(), &ctx);
            for (auto it = fields.begin(); it != fields.end(); ++it) cj[it.key()] = it.value();
            comps.push_back(std::move(cj));
        }
        if (!comps.empty()) o["components"] = std::move(comps);
        Json children = Json::array();
        for (const Transform* c : t.children()) children.push_back(write(c->gameObject()));
        if (!children.empty()) o["children"] = std::move(children);
        return o;
    };
    Json doc = Json::object();
    doc["objects"] = Json::array({write(root)});
    return doc;
}

// Copies by saving to JSON and loading that again, without a file. References inside the tree lead
// to the copied objects, and those that point outside still lead to the originals.
GameObject* SceneFile::Instantiate(GameObject& original, Transform* parent) {
    const Json doc = Save(original);
    std::string error;
    std::vector<GameObject*> roots;
    if (!LoadJson(doc, "copy of '" + original.name() + "'", error, parent, &roots)) {
        Log::Error(error);
        return nullptr;
    }
    // Save writes exactly one object at the top, so a successful load gives one root.
    GameObject* copy = roots[0];
    copy->SetName(original.name() + "(Clone)");
    // The saved position and rotation are local to the original's parent, which a root copy lacks.
    // An original at local (1,0,0) under an unrotated, unscaled parent at (10,0,0) would land at
    // (1,0,0) without this, and lands at (11,0,0) with it. The scale stays the local one, and a
    // copy under a given parent keeps the local pose.
    if (!parent) {
        // A root copy keeps the original's world pose.
        copy->transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
    }
    return copy;
}

}  // namespace eng
