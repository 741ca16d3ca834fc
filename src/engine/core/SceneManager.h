#pragma once
// Scenes are registered by name and build index and built by a builder function.
// Loads take effect at the end of the frame (Destroy phase), replacing the open scene.
// A background load reports progress up to 0.9 and activates only when allowed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Scene;
class GameObject;

using SceneBuilder = std::function<void(Scene&)>;

class AsyncOperation {
public:
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    bool AllowSceneActivation() const { return allowActivation; }
    void SetAllowSceneActivation(bool value) { allowActivation = value; }
    Event<> completed;

private:
    friend class SceneManager;
    int buildIndex = -1;
    float progress = 0.0f;
    bool done = false;
    bool allowActivation = true;
    bool built = false;
    std::unique_ptr<Scene> scene;
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // Build index = order of registration unless given.
    int Register(std::string name, SceneBuilder builder);
    int SceneCountInBuildSettings() const { return static_cast<int>(entries.size()); }
    int BuildIndexOf(const std::string& name) const;  // -1 when unknown
    const std::string& NameOf(int buildIndex) const;

    // Runs once, before the first scene loads.
    void AddBeforeFirstSceneLoadHook(std::function<void()> hook);

    // Replace the open scene at the end of this frame. False for an unknown scene.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    // Loads immediately; for boot code and tests outside a frame.
    bool LoadSceneNow(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    void ReloadActiveScene();

    Scene* ActiveScene() const { return active.get(); }
    // Where new root objects go: the scene being built, else the active scene.
    Scene* BuildingScene() const { return building ? building : active.get(); }
    Scene& PersistentScene() { return *persistent; }
    // Moves a root object (with its subtree) into the persistent area.
    void DontDestroyOnLoad(GameObject& object);

    // Seconds of real time a background load takes to reach 0.9.
    void SetSimulatedLoadSeconds(float seconds) { loadSeconds = seconds; }

    Event<Scene&> sceneUnloaded;
    Event<Scene&> sceneLoaded;

    // Frame hooks, called by the engine.
    void StepAsyncLoads(float unscaledDelta);
    void ApplyPendingLoad();
    void UnloadAll();

    // Scenes in search order for Find: active, then persistent.
    void LoadedScenes(std::vector<Scene*>& out) const;

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    void RunFirstLoadHooks();
    void Populate(Scene& scene);
    void Unload(Scene& scene);
    void Activate(std::unique_ptr<Scene> scene);

    std::vector<Entry> entries;
    std::vector<std::function<void()>> firstLoadHooks;
    bool firstLoadDone = false;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    Scene* building = nullptr;
    int pendingLoad = -1;
    bool applying = false;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads;
    float loadSeconds = 0.25f;
};

}  // namespace engine
