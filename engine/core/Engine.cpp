#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/core/Input.h"
#include "engine/core/Routine.h"

namespace eng {

namespace {

Engine* g_engine = nullptr;
uint64_t g_hierarchyChanges = 0;

std::unordered_map<std::type_index, std::string>& TypeNames() {
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}

// "eng::Foo" -> "Foo"; namespaces inside template arguments stay.
std::string ShortDemangled(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full = (status == 0 && d) ? d : mangled;
    std::free(d);
    const size_t lt = full.find('<');
    const size_t colon = full.rfind("::", lt == std::string::npos ? std::string::npos : lt);
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

Behaviour* AsBehaviour(Component* c) {
    return c->kind() == Object::Kind::Behaviour ? static_cast<Behaviour*>(c) : nullptr;
}
GameObject* AsGameObject(Object* o) {
    return o && o->kind() == Object::Kind::GameObject ? static_cast<GameObject*>(o) : nullptr;
}
Component* AsComponent(Object* o) {
    if (!o) return nullptr;
    const Object::Kind k = o->kind();
    return k == Object::Kind::Component || k == Object::Kind::Behaviour || k == Object::Kind::Transform
               ? static_cast<Component*>(o)
               : nullptr;
}

// Inlined: a function that only prefetches counts to the compiler as one without effects,
// and calls to it may be dropped.
__attribute__((always_inline)) inline void PrefetchBytes(const void* p, size_t bytes) {
    const char* c = static_cast<const char*>(p);
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(c + at);
    __builtin_prefetch(c + bytes - 1);  // a block that does not start a cache line spans one more
}
// Teardown readies objects in kTeardownStages stages, kStageGap objects apart (a read that
// leaves the caches takes longer than tearing one object down), the furthest getting stage 0.
constexpr int kTeardownStages = 4;
constexpr size_t kStageGap = 2;
// Where the look before stage 0 (a handle's life block, a child's transform) is taken.
constexpr size_t kFirstLook = (kTeardownStages + 1) * kStageGap;
// Below this many objects they fit in a core's caches (a few hundred bytes each against 1 MiB),
// where readying them only costs instructions.
constexpr size_t kReadyFromObjects = 4096;
template <typename F>
__attribute__((always_inline)) inline void ForEachStage(F&& ready) {
    for (int s = 0; s < kTeardownStages; ++s) ready(static_cast<size_t>(kTeardownStages - s) * kStageGap, s);
}

}  // namespace

uint64_t HierarchyChanges() { return g_hierarchyChanges; }
void NoteHierarchyChange() { ++g_hierarchyChanges; }

void Engine::RegisterTypeName(std::type_index t, std::string name) { TypeNames()[t] = std::move(name); }

std::string Engine::TypeNameOf(std::type_index t) {
    auto it = TypeNames().find(t);
    return it != TypeNames().end() ? it->second : ShortDemangled(t.name());
}

Engine::Engine() {
    if (g_engine) Log::Error("A second Engine was created while one exists; the newest one is current");
    g_engine = this;
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
    persistentScene_ = scenes_.back().get();
    scenes_.push_back(std::make_unique<Scene>(""));
    activeScene_ = scenes_.back().get();
}

Engine::~Engine() {
    shuttingDown_ = true;
    // Tear down in reverse creation order with the usual callbacks, then the subsystems.
    const bool ready = ReadyAhead();
    for (size_t i = objects_.size(); i-- > 0;) {
        ForEachStage([&](size_t d, int stage) {
            if (!ready || d > i) return;
            if (const GameObject* ahead = objects_[i - d].get()) ReadyForTeardown(ahead, stage);
        });
        if (GameObject* go = objects_[i].get(); go && !go->transform().parent()) DestroyTree(go);
    }
    objects_.clear();
    for (auto& r : routines_)
        if (r->top) r->top.destroy();
    routines_.clear();
    subsystemByType_.clear();
    while (!subsystems_.empty()) subsystems_.pop_back();
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::Get() {
    if (!g_engine) {
        Log::Error("No Engine exists; create one before using objects or time");
        std::abort();
    }
    return *g_engine;
}

Engine* Engine::TryGet() { return g_engine; }

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = go.get();
    raw->scene_ = activeScene_;
    raw->objectSlot_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(go));
    auto t = std::unique_ptr<Transform>(new Transform());
    raw->transform_ = t.get();
    raw->AddComponentInstance(std::move(t), "Transform");
    if (parent)
        raw->transform_->SetParent(parent, false);
    else
        SetRoot(raw, true);
    return raw;
}

void Engine::SetRoot(GameObject* go, bool isRoot) {
    // Leaving and joining again moves the object to the end of the list.
    if (go->listedRoot_) {
        auto& roots = go->scene_->roots_;
        const auto slot = static_cast<size_t>(go->slot_);
        ENG_ASSERT(slot < roots.size() && roots[slot] == go, "a root's slot must match its scene's list");
        roots[slot] = nullptr;
        ++go->scene_->rootHoles_;
        while (!roots.empty() && !roots.back()) {
            roots.pop_back();
            --go->scene_->rootHoles_;
        }
        go->listedRoot_ = false;
        go->slot_ = -1;
    }
    if (isRoot && go->scene_) {
        go->slot_ = static_cast<int>(go->scene_->roots_.size());
        go->scene_->roots_.push_back(go);
        go->listedRoot_ = true;
    }
}

const std::vector<std::unique_ptr<GameObject>>& Engine::objects() const {
    // Not while tearing down: the teardown walks the list itself.
    if (objectHoles_ && !shuttingDown_) CompactObjects();
    return objects_;
}

void Engine::CompactObjects() const {
    size_t w = 0;
    for (size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        objects_[r]->objectSlot_ = static_cast<int>(w);
        if (r != w) objects_[w] = std::move(objects_[r]);
        ++w;
    }
    objects_.resize(w);
    objectHoles_ = 0;
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    MoveRoot(&go->transform().root()->gameObject(), persistentScene_);
}

void Engine::MoveRoot(GameObject* root, Scene* scene) {
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        g->scene_ = scene;
        for (Transform* c : g->transform().children()) mark(&c->gameObject());
    };
    SetRoot(root, false);
    mark(root);
    SetRoot(root, true);
}

GameObject* Engine::Find(const std::string& name) const {
    for (const auto& go : objects_)
        if (go && !go->IsDestroying() && go->activeInHierarchy() && go->name() == name) return go.get();
    return nullptr;
}

void Engine::Destroy(Object* object) {
    if (!object) return;
    // Marked with a dying parent is not yet destroyed itself: it may still be moved out.
    if (object->destroyCalled_) return;
    if (object->kind() == Object::Kind::Transform) {
        Log::Error("A Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    object->destroying_ = true;
    object->destroyCalled_ = true;
    pendingDestroy_.emplace_back(object);
    if (auto* go = AsGameObject(object)) {
        // Children go with their parent; mark them so lookups skip them at once.
        std::function<void(GameObject*)> mark = [&](GameObject* g) {
            g->destroying_ = true;
            for (auto& c : g->components_) c->destroying_ = true;
            for (Transform* ch : g->transform().children()) mark(&ch->gameObject());
        };
        mark(go);
    }
}

void Engine::SpareIfDetached(GameObject* go) {
    // Destruction waits for the frame's end, and then takes the children a dying object has
    // at that time; one moved out before that stays, unless it was destroyed itself.
    if (!go->destroying_) return;
    const Transform* parent = go->transform().parent();
    if (parent && parent->gameObject().destroying_) return;
    std::function<void(GameObject*)> unmark = [&](GameObject* g) {
        if (g->destroyCalled_) return;
        g->destroying_ = false;
        for (auto& c : g->components_)
            if (!c->destroyCalled_) c->destroying_ = false;
        for (Transform* ch : g->transform().children()) unmark(&ch->gameObject());
    };
    unmark(go);
}

void Engine::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = AsGameObject(object)) {
        DestroyTree(go);
    } else if (auto* c = AsComponent(object)) {
        DestroyComponentNow(c);
    }
    if (!inFrame_) CompactLists();
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    NoteHierarchyChange();
    if (auto* b = AsBehaviour(c)) {
        if (b->enabledState_) DeactivateBehaviour(b, true);
        StopRoutinesOf(b);
        ForgetStart(b);
        std::erase(batched_, static_cast<Component*>(b));
        if (b->awoken_) b->OnDestroy();
        StopRoutinesOf(b);  // OnDestroy may have started one
    }
    auto& comps = go->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if (it->get() == c) {
            std::unique_ptr<Component> dying = std::move(*it);
            comps.erase(it);
            break;
        }
    }
}

// A teardown reads objects whose memory left the caches long ago, each read waiting on the one
// before it (object, then its transform and component list, then the components, then their
// life blocks). Passes over many objects ready the next few in stages, each a step further a
// turn later, so several of those reads are in flight at once instead of one after another.
// Stage 0 needs nothing of go in the caches; each later stage reads only what the one before
// asked for. Only a hint: nothing here changes what is torn down or in what order. Inlined,
// as PrefetchBytes is.
__attribute__((always_inline)) inline void Engine::ReadyForTeardown(const GameObject* go, int stage) {
    switch (stage) {
        case 0:
            PrefetchBytes(go, sizeof(GameObject));
            break;
        case 1:
            PrefetchBytes(go->transform_, sizeof(Transform));
            PrefetchBytes(go->components_.data(), go->components_.size() * sizeof(go->components_[0]));
            __builtin_prefetch(go->life_);
            break;
        case 2:
            for (const auto& c : go->components_) PrefetchBytes(c.get(), 128);
            if (const auto& ch = go->transform_->children_; !ch.empty())
                PrefetchBytes(ch.data(), ch.size() * sizeof(ch[0]));
            break;
        default:
            for (const auto& c : go->components_) __builtin_prefetch(c->life_);
            // The newest children go first: their transforms are the next thing the walk reads.
            for (auto it = go->transform_->children_.rbegin(), end = go->transform_->children_.rend(); it != end; ++it)
                if (*it) {
                    PrefetchBytes(*it, sizeof(Transform));
                    break;
                }
            break;
    }
}

// DestroyTree takes children newest first: ready the siblings after the one about to go.
__attribute__((always_inline)) inline void Engine::ReadyChildrenAhead(const Transform& parent) {
    const auto& ch = parent.children_;
    const size_t n = ch.size();
    if (kFirstLook < n)
        if (const Transform* t = ch[n - 1 - kFirstLook]) PrefetchBytes(t, sizeof(Transform));
    ForEachStage([&](size_t d, int stage) {
        if (d >= n) return;
        if (const Transform* t = ch[n - 1 - d]) ReadyForTeardown(t->gameObject_, stage);
    });
}

bool Engine::ReadyAhead() const { return objects_.size() >= kReadyFromObjects; }

void Engine::DestroyTree(GameObject* go) {
    NoteHierarchyChange();
    // Children first, as they were created after (or under) their parent.
    while (!go->transform().children().empty()) {
        if (ReadyAhead()) ReadyChildrenAhead(go->transform());
        DestroyTree(&go->transform().children().back()->gameObject());
    }
    // OnDisable for everything still enabled, then OnDestroy, newest component first.
    for (auto& c : go->components_)
        if (auto* b = AsBehaviour(c.get()); b && b->enabledState_) DeactivateBehaviour(b, true);
    for (auto it = go->components_.rbegin(); it != go->components_.rend(); ++it) {
        if (auto* b = AsBehaviour(it->get())) {
            StopRoutinesOf(b);
            ForgetStart(b);
            std::erase(batched_, static_cast<Component*>(b));
            if (b->awoken_) b->OnDestroy();
            StopRoutinesOf(b);
        }
    }
    go->transform().DetachFromParent();
    SetRoot(go, false);
    const auto slot = static_cast<size_t>(go->objectSlot_);
    ENG_ASSERT(slot < objects_.size() && objects_[slot].get() == go, "an object's slot must match the list");
    std::unique_ptr<GameObject> dying = std::move(objects_[slot]);
    ++objectHoles_;
    // Components die before the object so their handles expire together.
    while (!dying->components_.empty()) dying->components_.pop_back();
}

void Engine::FlushDestroyed() {
    // Destroying may queue more (OnDestroy destroying others); loop until calm.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        const bool ready = ReadyAhead();
        for (size_t i = 0; i < batch.size(); ++i) {
            if (ready && i + kFirstLook < batch.size()) batch[i + kFirstLook].Prefetch();
            ForEachStage([&](size_t d, int stage) {
                if (!ready || i + d >= batch.size()) return;
                if (const GameObject* ahead = AsGameObject(batch[i + d].Get())) ReadyForTeardown(ahead, stage);
            });
            // An empty handle went already, with a destroyed parent.
            Object* o = batch[i].Get();
            if (auto* go = AsGameObject(o))
                DestroyTree(go);
            else if (auto* c = AsComponent(o))
                DestroyComponentNow(c);
        }
    }
    CompactLists();
}

namespace {
// Holes are closed once they are half of a list: each removal then costs constant time on
// average, and walks over the holes cost at most twice the live entries.
bool WorthCompacting(size_t holes, size_t size) { return holes > 0 && holes * 2 >= size; }
}  // namespace

void Engine::CompactLists() {
    if (WorthCompacting(objectHoles_, objects_.size()) && !shuttingDown_) CompactObjects();
    for (int i = 0; i < 3; ++i) {
        auto& l = lists_[i];
        if (!WorthCompacting(listHoles_[i], l.size())) continue;
        size_t w = 0;
        for (size_t r = 0; r < l.size(); ++r) {
            if (!l[r]) continue;
            l[r]->listIndex_[i] = static_cast<int>(w);
            l[w++] = l[r];
        }
        l.resize(w);
        listHoles_[i] = 0;
    }
    for (auto& scene : scenes_) {
        auto& roots = scene->roots_;
        if (!WorthCompacting(scene->rootHoles_, roots.size())) continue;
        size_t w = 0;
        for (GameObject* go : roots) {
            if (!go) continue;
            go->slot_ = static_cast<int>(w);
            roots[w++] = go;
        }
        roots.resize(w);
        scene->rootHoles_ = 0;
    }
}

// ---------------------------------------------------------------- lifecycle

void Engine::BeginBatch() { ++batchDepth_; }

void Engine::EndBatch() {
    if (batchDepth_ == 0) return;
    if (--batchDepth_ > 0) return;
    auto pending = std::move(batched_);
    batched_.clear();
    for (Component* c : pending) OnComponentAdded(c);
}

void Engine::OnComponentAdded(Component* c) {
    auto* b = AsBehaviour(c);
    if (!b) return;
    if (batchDepth_ > 0) {
        batched_.push_back(c);
        return;
    }
    if (!b->gameObject().activeInHierarchy()) return;  // Awake waits for activation
    Awaken(b);
    if (b->enabled_ && !b->enabledState_ && b->gameObject().activeInHierarchy() && !b->IsDestroying())
        ActivateBehaviour(b);
}

void Engine::Awaken(Behaviour* b) {
    if (b->awoken_) return;
    b->awoken_ = true;
    b->Awake();
}

void Engine::ActivateBehaviour(Behaviour* b) {
    if (b->enabledState_) return;
    b->enabledState_ = true;
    NoteHierarchyChange();
    for (int i = 0; i < 3; ++i) {
        if (!(b->callbacks_ & (1u << i))) continue;
        b->listIndex_[i] = static_cast<int>(lists_[i].size());
        lists_[i].push_back(b);
    }
    if (!b->started_) {
        b->startIndex_ = static_cast<int>(pendingStart_.size());
        pendingStart_.push_back(b);
    }
    b->OnEnable();
}

void Engine::DeactivateBehaviour(Behaviour* b, bool stopRoutines) {
    if (!b->enabledState_) return;
    b->enabledState_ = false;
    NoteHierarchyChange();
    for (int i = 0; i < 3; ++i) {
        const int idx = b->listIndex_[i];
        if (idx >= 0 && idx < static_cast<int>(lists_[i].size()) && lists_[i][idx] == b) {
            lists_[i][idx] = nullptr;
            ++listHoles_[i];
        }
        b->listIndex_[i] = -1;
    }
    ForgetStart(b);
    if (stopRoutines) StopRoutinesOf(b);
    b->OnDisable();
}

void Engine::ForgetStart(Behaviour* b) {
    const int idx = b->startIndex_;
    if (idx >= 0 && idx < static_cast<int>(pendingStart_.size()) && pendingStart_[idx] == b)
        pendingStart_[idx] = nullptr;
    b->startIndex_ = -1;
}

void Engine::OnObjectActivated(GameObject* go) {
    // Parent first, then children; Awake before OnEnable per behaviour.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        auto* b = AsBehaviour(go->components_[i].get());
        if (!b || b->IsDestroying()) continue;
        if (batchDepth_ > 0 && std::find(batched_.begin(), batched_.end(), b) != batched_.end()) continue;
        Awaken(b);
        if (b->enabled_ && go->activeInHierarchy_) ActivateBehaviour(b);
    }
}

void Engine::OnObjectDeactivated(GameObject* go) {
    // Routines end with the object's activity, also those of a behaviour that was disabled.
    for (auto& c : go->components_)
        if (auto* b = AsBehaviour(c.get())) {
            DeactivateBehaviour(b, true);
            StopRoutinesOf(b);
        }
}

void Engine::RunStarts() {
    // Start may enable others; those start in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b || b->started_ || !b->enabledState_) continue;
        b->started_ = true;
        b->startIndex_ = -1;
        b->Start();
    }
    pendingStart_.clear();
}

template <typename F>
void Engine::ForEachList(int which, F&& f) {
    auto& l = lists_[which];
    const size_t n = l.size();  // behaviours enabled during the pass wait for the next frame
    // Behaviours lie wherever the heap put them: asking for a few ahead keeps a long list from
    // waiting on memory one behaviour at a time. A stale pointer only wastes the hint.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const char* next = reinterpret_cast<const char*>(l[i + kAhead]);
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(next + 128);
        }
        Behaviour* b = l[i];
        if (b && b->started_) f(b);
    }
}

// ---------------------------------------------------------------- frame

std::vector<Subsystem*> Engine::Subsystems() const {
    // A copy: a subsystem made lazily inside a phase (the first tween of a run, opened by a
    // trigger) must not invalidate the loop that is running; it joins from the next phase.
    std::vector<Subsystem*> out;
    out.reserve(subsystems_.size());
    for (const auto& s : subsystems_) out.push_back(s.get());
    return out;
}

void Engine::Step(double realSeconds) {
    inFrame_ = true;
    auto& t = time_;
    const float dtReal = static_cast<float>(std::max(0.0, realSeconds));
    t.unscaledDeltaTime = dtReal;
    // A paused application's game stands still, as a phone stops an app it sends away.
    t.deltaTime = app_.isPaused ? 0.f : dtReal * t.timeScale;
    ++t.frameCount;
    // As is usual in games, time() during a frame already includes this frame's delta.
    t.time += t.deltaTime;
    t.unscaledTime += t.unscaledDeltaTime;

    for (Subsystem* s : Subsystems()) s->Input();

    // Fixed steps: as many as the scaled clock owes, capped so a slow frame cannot snowball.
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime && steps < t.maxFixedStepsPerFrame) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        ++steps;
        RunStarts();
        t.inFixedStep = true;
        const float savedDt = t.deltaTime;
        t.deltaTime = t.fixedDeltaTime;
        ForEachList(1, [](Behaviour* b) { b->FixedUpdate(); });
        for (Subsystem* s : Subsystems()) s->FixedStep(t.fixedDeltaTime);
        t.fixedTime += t.fixedDeltaTime;
        t.deltaTime = savedDt;
        t.inFixedStep = false;
    }
    if (steps == t.maxFixedStepsPerFrame) t.fixedAccumulator = std::min(t.fixedAccumulator, double(t.fixedDeltaTime));

    RunStarts();
    ForEachList(0, [](Behaviour* b) { b->Update(); });
    RunRoutines();
    for (Subsystem* s : Subsystems()) s->FrameUpdate(t.deltaTime, t.unscaledDeltaTime);
    ForEachList(2, [](Behaviour* b) { b->LateUpdate(); });
    for (Subsystem* s : Subsystems()) s->Render();
    FlushDestroyed();
    for (Subsystem* s : Subsystems()) s->EndFrame();
    Input::EndFrame();

    // Scene switches happen between frames, never under a running behaviour.
    if (pendingAsync_) {
        auto op = pendingAsync_;
        if (!op->loaded_ && t.frameCount > op->startFrame_) {
            op->loaded_ = true;
            op->progress_ = 0.9f;
        }
        if (op->loaded_ && op->allowSceneActivation) {
            pendingAsync_.reset();
            const SceneBuilder builder = FindScene(op->sceneName_);
            SwitchScene(op->sceneName_, builder);
            op->progress_ = 1.f;
            op->done_ = true;
            if (op->completed) op->completed();
        }
    }
    if (!pendingScene_.empty()) {
        const std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        SwitchScene(name, FindScene(name));
    }

    inFrame_ = false;
    DeliverPause();
}

// ---------------------------------------------------------------- application pause

void Engine::SetApplicationPaused(bool paused) {
    pauseWanted_ = paused;
    if (!inFrame_) DeliverPause();
}

void Engine::HoldApplicationPause(const void* holder, bool hold) {
    const auto it = std::find(pauseHolders_.begin(), pauseHolders_.end(), holder);
    if (hold && it == pauseHolders_.end()) pauseHolders_.push_back(holder);
    if (!hold && it != pauseHolders_.end()) pauseHolders_.erase(it);
    if (!inFrame_) DeliverPause();
}

void Engine::DeliverPause() {
    // A handler that changes the state again is answered after the current round, not inside it.
    if (deliveringPause_) return;
    deliveringPause_ = true;
    // Handlers that keep flipping the state would never let go: after a few rounds the state
    // stands where it is, with an error, rather than hanging the game.
    int rounds = 0;
    while (PauseWanted() != app_.isPaused && !shuttingDown_) {
        if (++rounds > 8) {
            Log::Error("Application pause: handlers keep changing the pause state; it stays as it is");
            break;
        }
        NotifyPause(PauseWanted());
    }
    deliveringPause_ = false;
}

void Engine::NotifyPause(bool paused) {
    app_.isPaused = paused;
    // Going away, behaviours save first and the subsystems (sound, saved data) then settle;
    // coming back, the subsystems are up again before any behaviour hears of it.
    if (!paused)
        for (Subsystem* s : Subsystems()) s->ApplicationPause(false);
    // A snapshot, as handlers may enable, disable or destroy others: each is asked again
    // whether it still lives and is enabled just before its call.
    std::vector<Ref<Behaviour>> targets;
    for (const auto& go : objects_) {
        if (!go || go->IsDestroying() || !go->activeInHierarchy()) continue;
        for (const auto& c : go->components_)
            if (auto* b = AsBehaviour(c.get()); b && b->enabledState_ && !b->IsDestroying()) targets.emplace_back(b);
    }
    for (const Ref<Behaviour>& r : targets) {
        Behaviour* b = r.Get();
        if (b && b->enabledState_ && !b->IsDestroying()) b->OnApplicationPause(paused);
    }
    if (paused)
        for (Subsystem* s : Subsystems()) s->ApplicationPause(true);
}

// ---------------------------------------------------------------- scenes

SceneBuilder Engine::FindScene(const std::string& name) const {
    auto it = sceneBuilders.find(name);
    if (it != sceneBuilders.end()) return it->second;
    if (sceneResolver) return sceneResolver(name);
    return {};
}

bool Engine::LoadScene(const std::string& name) {
    if (!FindScene(name)) {
        Log::Errorf("Scene '{}' couldn't be loaded: it is not in the build and has no scene file", name);
        return false;
    }
    pendingScene_ = name;
    return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    if (!FindScene(name)) {
        Log::Errorf("Scene '{}' couldn't be loaded: it is not in the build and has no scene file", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    op->startFrame_ = time_.frameCount;
    pendingAsync_ = op;
    return op;
}

bool Engine::LoadSceneNow(const std::string& name) {
    SceneBuilder b = FindScene(name);
    if (!b) {
        Log::Errorf("Scene '{}' couldn't be loaded: it is not in the build and has no scene file", name);
        return false;
    }
    SwitchScene(name, b);
    return activeScene_->name() == name;
}

void Engine::SwitchScene(const std::string& name, const SceneBuilder& builder) {
    if (!builder) {
        Log::Errorf("Scene '{}' couldn't be loaded", name);
        return;
    }
    FlushDestroyed();
    Scene* old = activeScene_;
    for (Subsystem* s : Subsystems()) s->SceneUnloading(*old);
    // Unload: every root of the old scene, newest first. Handles, as one root's OnDestroy may
    // destroy another.
    std::vector<Ref<GameObject>> roots;
    roots.reserve(old->roots_.size());
    for (GameObject* go : old->roots_)
        if (go) roots.emplace_back(go);
    const bool ready = ReadyAhead();
    for (size_t i = roots.size(); i-- > 0;) {
        if (ready && i >= kFirstLook) roots[i - kFirstLook].Prefetch();
        ForEachStage([&](size_t d, int stage) {
            if (!ready || d > i) return;
            if (const GameObject* ahead = roots[i - d].Get()) ReadyForTeardown(ahead, stage);
        });
        if (GameObject* go = roots[i].Get()) DestroyTree(go);
    }

    scenes_.push_back(std::make_unique<Scene>(name));
    activeScene_ = scenes_.back().get();
    // Roots made while the old scene was unloading outlive it: they join the new one.
    for (GameObject* go : std::vector<GameObject*>(old->roots_))
        if (go) MoveRoot(go, activeScene_);
    CompactLists();
    for (size_t i = 0; i < buildList.size(); ++i)
        if (buildList[i] == name) activeScene_->buildIndex_ = static_cast<int>(i);
    std::erase_if(scenes_, [old](const auto& s) { return s.get() == old; });

    std::string error;
    BeginBatch();
    const bool ok = builder(error);
    EndBatch();
    if (!ok)
        Log::Errorf("Scene '{}' failed to load: {}", name, error);
    else
        Log::Infof("Loaded scene '{}'", name);
    for (Subsystem* s : Subsystems()) s->SceneLoaded(*activeScene_);
}

// ---------------------------------------------------------------- routines

uint64_t Engine::StartRoutine(Behaviour* owner, coro::coroutine_handle<> h) {
    auto rec = std::make_unique<RoutineRecord>();
    rec->id = nextRoutineId_++;
    rec->owner = owner;
    rec->top = h;
    rec->current = h;
    RoutineRecord* r = rec.get();
    routines_.push_back(std::move(rec));
    Resume(*r);
    const uint64_t id = r->id;
    if (r->finished || r->stopped) {
        if (r->top) r->top.destroy();
        std::erase_if(routines_, [r](const auto& p) { return p.get() == r; });
    }
    return id;
}

void Engine::Resume(RoutineRecord& r) {
    RoutineRecord* saved = currentRoutine_;
    currentRoutine_ = &r;
    r.running = true;
    r.waitKind = 0;
    r.current.resume();
    r.running = false;
    currentRoutine_ = saved;
    if (r.top.done()) r.finished = true;
}

void Engine::StopRoutine(uint64_t id) {
    for (auto& r : routines_) {
        if (r->id != id || r->stopped) continue;
        r->stopped = true;
        if (!r->running) {
            r->top.destroy();
            r->top = {};
        }
    }
    if (!inFrame_ || !currentRoutine_)
        std::erase_if(routines_, [](const auto& p) { return p->stopped && !p->running && !p->top; });
}

void Engine::StopRoutinesOf(Behaviour* owner) {
    for (auto& r : routines_) {
        if (r->owner != owner || r->stopped) continue;
        r->stopped = true;
        if (!r->running) {
            r->top.destroy();
            r->top = {};
        }
    }
}

bool Engine::IsRoutineRunning(uint64_t id) const {
    for (const auto& r : routines_)
        if (r->id == id) return !r->stopped && !r->finished;
    return false;
}

void Engine::RunRoutines() {
    const size_t n = routines_.size();
    const auto& t = time_;
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineRecord& r = *routines_[i];
        if (r.stopped || r.finished || r.running) continue;
        if (r.waitFrame >= t.frameCount) continue;  // waited this very frame
        bool ready = false;
        switch (static_cast<WaitKind>(r.waitKind)) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::GameSeconds:
                ready = t.time >= r.wakeAt - 1e-6;
                break;
            case WaitKind::RealSeconds:
                ready = t.unscaledTime >= r.wakeAt - 1e-6;
                break;
            case WaitKind::Until:
                ready = r.condition() != r.conditionWhile;
                break;
        }
        if (ready) Resume(r);
    }
    for (auto& r : routines_)
        if ((r->finished || r->stopped) && !r->running && r->top) {
            r->top.destroy();
            r->top = {};
        }
    std::erase_if(routines_, [](const auto& p) { return !p->top && !p->running; });
}

}  // namespace eng
