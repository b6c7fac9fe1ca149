#pragma once
// The engine context: every object, the frame loop, the clock, the scenes and the routine
// scheduler. One Engine exists at a time; tests make their own through TestWorld.
//
// Frame order (Step): input -> fixed steps (FixedUpdate, then each subsystem's fixed step:
// physics and triggers) -> Start of new behaviours -> Update -> routines -> tweens and other
// per-frame subsystems -> LateUpdate -> render -> deferred destruction -> pending scene switch
// -> a pending application pause or resume.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Coro.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {

class GameObject;
class Component;
class Behaviour;
class Object;
class Transform;

// A part of the engine that joins the frame: physics, tweens, audio, rendering, input.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void Input() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void FrameUpdate(float /*dt*/, float /*unscaledDt*/) {}  // after routines: tweens, audio
    virtual void Render() {}
    virtual void EndFrame() {}
    virtual void SceneUnloading(Scene&) {}
    virtual void SceneLoaded(Scene&) {}
    // The application was paused (true) or resumed (false); see Engine::SetApplicationPaused.
    virtual void ApplicationPause(bool /*paused*/) {}
    // Lower runs first inside each phase.
    virtual int Order() const { return 0; }
};

struct RoutineRecord {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    coro::coroutine_handle<> top;
    coro::coroutine_handle<> current;
    int waitKind = 0;
    double wakeAt = 0;
    std::function<bool()> condition;
    bool conditionWhile = false;
    long waitFrame = 0;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();
    // True while the engine tears its objects down: no gameplay messages then.
    bool shuttingDown() const { return shuttingDown_; }

    // ---- objects
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Deferred to the end of the frame; a GameObject takes its children with it.
    void Destroy(Object* object);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* go);
    GameObject* Find(const std::string& name) const;  // first active object with that name

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // While a batch is open, new components wait for Awake/OnEnable until it closes, so a
    // scene or prefab can be wired up completely first.
    void BeginBatch();
    void EndBatch();

    // ---- frame
    void Step(double realSeconds);
    TimeState& time() { return time_; }
    AppState& app() { return app_; }
    ScreenState& screen() { return screen_; }
    // The player left the application (focus lost, minimised, sent to the background) or came
    // back. Each change reaches every active and enabled behaviour's OnApplicationPause once,
    // between frames: at once when called outside a frame, else when the frame ends. Repeats
    // of the state already reached are ignored, so two pauses in a row make one call.
    // While paused, game time stands still whatever the time scale: fixed steps, game-time
    // routines and tweens wait; real-time ones go on.
    void SetApplicationPaused(bool paused);
    // Something in front of the game stops it as leaving the application does (a full-screen
    // ad): paused while any holder holds or the application is away, delivered as above.
    // Holding twice is one hold.
    void HoldApplicationPause(const void* holder, bool hold);

    // ---- subsystems
    template <typename T, typename... A>
    T* AddSubsystem(A&&... args);
    template <typename T>
    T* GetSubsystem() const;

    // ---- scenes
    Scene& activeScene() { return *activeScene_; }
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Loads at once, outside any frame (start-up, tests). Returns false with the error logged.
    bool LoadSceneNow(const std::string& name);
    SceneBuilder FindScene(const std::string& name) const;
    std::vector<std::string> buildList;
    std::unordered_map<std::string, SceneBuilder> sceneBuilders;
    SceneResolver sceneResolver;

    // ---- routines (used by Behaviour)
    uint64_t StartRoutine(Behaviour* owner, coro::coroutine_handle<> h);
    void StopRoutine(uint64_t id);
    void StopRoutinesOf(Behaviour* owner);
    bool IsRoutineRunning(uint64_t id) const;
    RoutineRecord* currentRoutine() { return currentRoutine_; }

    // ---- types
    template <typename T>
    static std::string TypeNameOf();
    static void RegisterTypeName(std::type_index t, std::string name);
    static std::string TypeNameOf(std::type_index t);

    // ---- internal, for GameObject and Behaviour
    void OnComponentAdded(Component* c);
    void ActivateBehaviour(Behaviour* b);  // object became active or behaviour enabled
    void DeactivateBehaviour(Behaviour* b, bool stopRoutines);
    void OnObjectActivated(GameObject* go);
    void OnObjectDeactivated(GameObject* go);
    void SetRoot(GameObject* go, bool isRoot);
    // A child moved out from under a parent that is being destroyed is kept (GameObject).
    void SpareIfDetached(GameObject* go);
    // Every object in creation order (no empty slots).
    const std::vector<std::unique_ptr<GameObject>>& objects() const;

private:
    std::vector<Subsystem*> Subsystems() const;
    template <typename F>
    void ForEachList(int which, F&& f);
    void RunStarts();
    void RunRoutines();
    void Resume(RoutineRecord& r);
    void FlushDestroyed();
    void DestroyTree(GameObject* go);
    static void ReadyForTeardown(const GameObject* go, int stage);
    static void ReadyChildrenAhead(const Transform& parent);
    bool ReadyAhead() const;  // enough objects that teardown passes ready the next ones
    void DestroyComponentNow(Component* c);
    void SwitchScene(const std::string& name, const SceneBuilder& builder);
    void CompactLists();
    void CompactObjects() const;
    void MoveRoot(GameObject* root, Scene* scene);  // with its tree, to the end of scene's roots
    void ForgetStart(Behaviour* b);
    void Awaken(Behaviour* b);
    void DeliverPause();
    bool PauseWanted() const { return pauseWanted_ || !pauseHolders_.empty(); }
    void NotifyPause(bool paused);

    TimeState time_;
    AppState app_;
    ScreenState screen_;
    // Destroyed objects leave null slots; they are closed once they make up half the list
    // (or when the list is handed out), so a removal never shifts or searches it.
    mutable std::vector<std::unique_ptr<GameObject>> objects_;
    mutable size_t objectHoles_ = 0;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::vector<Behaviour*> lists_[3];  // Update, FixedUpdate, LateUpdate; null slots removed later
    size_t listHoles_[3] = {0, 0, 0};
    std::vector<Behaviour*> pendingStart_;  // null where one was disabled or destroyed before Start
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    RoutineRecord* currentRoutine_ = nullptr;
    uint64_t nextRoutineId_ = 1;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unordered_map<std::type_index, Subsystem*> subsystemByType_;
    int batchDepth_ = 0;
    std::vector<Component*> batched_;
    std::string pendingScene_;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    bool inFrame_ = false;
    bool shuttingDown_ = false;
    bool pauseWanted_ = false;  // the latest state asked for; app_.isPaused is the one delivered
    std::vector<const void*> pauseHolders_;
    bool deliveringPause_ = false;
};

}  // namespace eng

#include "engine/core/Engine.inl"
