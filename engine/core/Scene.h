#pragma once
// A loaded scene: its name and its root objects in creation order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    int buildIndex_ = -1;
    // Roots in order; one that leaves leaves a hole (null), closed by the engine between frames.
    std::vector<GameObject*> roots_;
    size_t rootHoles_ = 0;
};

// The asynchronous load of a scene. The switch happens at the end of a frame once loading has
// finished and activation is allowed.
class AsyncOperation {
public:
    float progress() const { return progress_; }  // 0.9 while loaded and held, 1 when done
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    bool failed() const { return failed_; }
    std::function<void()> completed;

private:
    friend class Engine;
    std::string sceneName_;
    float progress_ = 0;
    bool loaded_ = false;
    bool done_ = false;
    bool failed_ = false;
    long startFrame_ = 0;
};

// Builds the objects of a scene into the engine's loading scene. Returns false and fills error
// when the scene cannot be built.
using SceneBuilder = std::function<bool(std::string& error)>;
// Finds the builder of a scene name that was not registered by code (scene files).
using SceneResolver = std::function<SceneBuilder(const std::string& name)>;

class SceneManager {
public:
    static void SetBuildList(std::vector<std::string> names);
    static const std::vector<std::string>& BuildList();
    static void Register(const std::string& name, SceneBuilder builder);
    static void SetResolver(SceneResolver resolver);
    static bool Exists(const std::string& name);

    // Both loads switch at the end of the current frame; objects marked to survive stay.
    // An unknown name logs an error and returns false / null.
    static bool LoadScene(const std::string& name);
    static bool LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene& GetActiveScene();
};

}  // namespace eng
