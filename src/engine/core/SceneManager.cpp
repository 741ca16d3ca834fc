/*
 * Keeps a table of scene builders and swaps the open scene for one built from it. A plain load
 * records an index in pendingLoad; ApplyPendingLoad then tears the active scene down, creates the
 * new one and runs its builder. A background load is advanced by StepAsyncLoads, which builds a
 * held scene beside the active one and swaps it in once activation is allowed. The persistent
 * scene takes no part in these swaps and is torn down in UnloadAll. Scenes must be registered
 * before loading, since both kinds of load check the index against the table.
 */
#include "engine/core/SceneManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

namespace engine {

// Both scenes exist from the start, so code that dereferences them needs no null check. Build
// index -1 marks them as having no entry in the table.
SceneManager::SceneManager()
    : active(std::make_unique<Scene>("Untitled", -1)), persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    active->loaded = true;
    persistent->loaded = true;
}

// Defined here because the header only forward-declares Scene, and unique_ptr needs the complete
// type to delete it.
SceneManager::~SceneManager() = default;

int SceneManager::Register(std::string name, SceneBuilder builder) {
    entries.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(entries.size()) - 1;
}

// With duplicate names the first registration wins; a later one can be loaded by index only.
int SceneManager::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::NameOf(int buildIndex) const {
    // Static, so the reference returned for a bad index stays valid after the call.
    static const std::string none;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(entries.size())) return none;
    return entries[static_cast<size_t>(buildIndex)].name;
}

void SceneManager::AddBeforeFirstSceneLoadHook(std::function<void()> hook) {
    // Once the first load has begun a queued hook would not run any more, so a late one is called
    // on the spot.
    if (firstLoadDone) {
        hook();
        return;
    }
    firstLoadHooks.push_back(std::move(hook));
}

void SceneManager::RunFirstLoadHooks() {
    if (firstLoadDone) return;
    // Set before the hooks run: a hook that loads a scene does not start them again, and a hook
    // added by a hook runs at once instead of growing the list being walked.
    firstLoadDone = true;
    auto hooks = std::move(firstLoadHooks);
    for (auto& hook : hooks) hook();
}

bool SceneManager::LoadScene(const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' is not registered; register it before loading.");
        return false;
    }
    return LoadScene(index);
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        Log::Error("No scene with build index " + std::to_string(buildIndex) + ".");
        return false;
    }
    RunFirstLoadHooks();
    // One slot, so the last request wins: asking for 2 and then 3 in the same frame loads 3 and
    // never builds 2. It is set after the hooks, so a load asked for by a hook cannot displace
    // this one.
    pendingLoad = buildIndex;
    // Outside a frame it happens now, unless a scene is being built or swapped: then it
    // follows once that is done (or at the end of the next frame).
    if (!Engine::Current().InFrame() && !applying && !Engine::Current().GetLifecycle().Constructing())
        ApplyPendingLoad();
    return true;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' is not registered; register it before loading.");
        return false;
    }
    if (Engine::Current().InFrame() || applying || Engine::Current().GetLifecycle().Constructing()) {
        // Swapping the scene under a running component would delete it mid-call.
        Log::Warning("LoadSceneNow('" + name + "') during a frame or a load: loading at the end of it instead.");
        return LoadScene(index);
    }
    RunFirstLoadHooks();
    pendingLoad = index;
    ApplyPendingLoad();
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' is not registered; register it before loading.");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        Log::Error("No scene with build index " + std::to_string(buildIndex) + ".");
        return nullptr;
    }
    RunFirstLoadHooks();
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = buildIndex;
    asyncLoads.push_back(op);
    return op;
}

// Goes through LoadScene, so the reload is deferred like any other. The placeholder has index -1
// and no builder to run again, so it is skipped.
void SceneManager::ReloadActiveScene() {
    if (active && active->BuildIndex() >= 0) LoadScene(active->BuildIndex());
}

void SceneManager::Populate(Scene& scene) {
    const Entry& entry = entries[static_cast<size_t>(scene.BuildIndex())];
    Lifecycle& lifecycle = Engine::Current().GetLifecycle();
    // Saved and restored rather than reset to null, so a nested build hands BuildingScene back to
    // the outer one.
    Scene* previous = building;
    building = &scene;
    lifecycle.BeginConstruction();
    if (entry.builder) entry.builder(scene);
    building = previous;
    lifecycle.EndConstruction();
}

void SceneManager::Unload(Scene& scene) {
    // The scene stays owned and reachable while it is torn down: OnDisable and OnDestroy
    // may look up singletons or create objects, which land in it and go with it.
    Engine::Current().NotifySceneUnloading(scene);
    Engine::Current().GetLifecycle().DestroySceneNow(scene);
    scene.loaded = false;
    // The boot placeholder and the persistent area are not scenes of the game.
    if (scene.BuildIndex() >= 0) sceneUnloaded.Invoke(scene);
}

// The old scene is unloaded while it is still the active one, and the new scene takes its place
// after that. The held flag is cleared before ActivateScene, so LoadedScenes already lists the
// scene when its objects come to life.
void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    Unload(*active);
    active = std::move(scene);
    active->loaded = true;
    if (active->held) {
        active->held = false;
        Engine::Current().GetLifecycle().ActivateScene(*active);
    }
    sceneLoaded.Invoke(*active);
}

void SceneManager::ApplyPendingLoad() {
    if (applying) return;
    applying = true;
    // A load asked for while one is applied (from an Awake of the new scene) follows it.
    for (int chain = 0; pendingLoad >= 0 && chain < 16; ++chain) {
        const int index = pendingLoad;
        // Cleared before any callback can run, so an index found here on the next pass is a new
        // request. If the builder of scene 2 asks for 3, LoadScene sees applying and just stores
        // 3; the next pass unloads 2 and builds 3. After 16 passes the remaining request waits for
        // the next call, which stops scenes that keep loading each other from hanging the frame.
        pendingLoad = -1;
        // The old scene goes first, so the new one wakes beside the persistent area only.
        Unload(*active);
        active = std::make_unique<Scene>(entries[static_cast<size_t>(index)].name, index);
        active->loaded = true;
        Populate(*active);
        sceneLoaded.Invoke(*active);
    }
    applying = false;
}

void SceneManager::StepAsyncLoads(float unscaledDelta) {
    for (size_t i = 0; i < asyncLoads.size();) {
        AsyncOperation& op = *asyncLoads[i];
        if (!op.built) {
            // With loadSeconds 0.25 and a step of 0.125 s the rate is 0.45, so 0.9 is reached in
            // two steps. A zero or negative duration gets there in one.
            const float rate = loadSeconds > 0.0f ? 0.9f * unscaledDelta / loadSeconds : 0.9f;
            op.progress = std::min(0.9f, op.progress + rate);
            if (op.progress >= 0.9f) {
                op.scene = std::make_unique<Scene>(entries[static_cast<size_t>(op.buildIndex)].name, op.buildIndex);
                // Must be set before Populate, so the scene is already marked as held while its
                // builder runs.
                op.scene->held = true;
                Populate(*op.scene);
                op.built = true;
            }
        }
        if (op.built && op.allowActivation) {
            // The extra reference keeps the operation alive after the erase. It leaves the list
            // before Activate because callbacks may start further loads and change asyncLoads. The
            // index is not advanced, as the next operation has moved into this slot.
            auto keep = asyncLoads[i];
            asyncLoads.erase(asyncLoads.begin() + static_cast<std::ptrdiff_t>(i));
            Activate(std::move(keep->scene));
            keep->progress = 1.0f;
            keep->done = true;
            keep->completed.Invoke();
            continue;
        }
        ++i;
    }
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    Transform* root = &object.GetTransform();
    if (root->GetParent()) {
        Log::Warning("DontDestroyOnLoad works on root objects; '" + object.Name() + "' keeps its whole hierarchy.");
        while (root->GetParent()) root = root->GetParent();
    }
    GameObject& top = root->GetGameObject();
    Scene* from = top.GetScene();
    if (!from || from == persistent.get()) return;
    // The object leaves the old root list and joins the new one here, because MoveSubtree
    // transfers ownership only.
    from->RemoveRoot(&top);
    Transform::MoveSubtree(top, *from, *persistent);
    persistent->AddRoot(&top);
}

// The persistent scene goes last, so objects torn down in the other scenes can still reach it.
// Fresh placeholders then keep both pointers non-null. Registered scenes stay, and the first-load
// hooks do not run again.
void SceneManager::UnloadAll() {
    for (auto& op : asyncLoads)
        if (op->scene) Unload(*op->scene);
    asyncLoads.clear();
    Unload(*active);
    Unload(*persistent);
    active = std::make_unique<Scene>("Untitled", -1);
    active->loaded = true;
    persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    persistent->loaded = true;
}

void SceneManager::LoadedScenes(std::vector<Scene*>& out) const {
    // Appends to the list without clearing it. A held scene is left out so searches do not find
    // objects that are not active yet.
    if (active && active->loaded && !active->held) out.push_back(active.get());
    if (persistent) out.push_back(persistent.get());
}

}  // namespace engine
