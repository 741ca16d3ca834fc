#pragma once
// Drives component lifecycles: activation propagation, Awake/OnEnable/Start, the
// Update and LateUpdate lists, deferred destruction and objects under construction.
// Lists keep their order (compaction after each walk), so runs are deterministic.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
class Scene;

// Told when a component stops running (disabled, deactivated, destroyed), so that work it
// hosts elsewhere (routines) ends with it.
class ComponentStopListener {
public:
    virtual void OnComponentStopped(ObjectId component) = 0;

protected:
    ~ComponentStopListener() = default;
};

class Lifecycle {
public:
    void AddStopListener(ComponentStopListener* listener) { stopListeners.push_back(listener); }
    void RemoveStopListener(ComponentStopListener* listener) { std::erase(stopListeners, listener); }

    // Objects created while a builder runs wait for its end before they wake.
    void BeginConstruction() { ++constructionDepth; }
    void EndConstruction();
    bool Constructing() const { return constructionDepth > 0; }
    void NoteCreated(GameObject& object);

    void OnComponentAdded(Component& component);
    void SetComponentEnabled(Component& component, bool enabled);
    void SetActive(GameObject& object, bool active);
    void OnParentChanged(GameObject& object);
    // Wakes every object of a scene whose activation was held back.
    void ActivateScene(Scene& scene);

    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();

    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component);
    void FlushDestroys();
    // Immediate teardown of a whole scene (unload, shutdown).
    void DestroySceneNow(Scene& scene);

    size_t UpdateCount() const { return updateList.size(); }

private:
    void Propagate(GameObject& root, bool parentActive);
    void Enable(Component& c);
    void Disable(Component& c);
    void TearDown(GameObject& root, bool skipOnDestroy = false);
    std::vector<GameObject*>& BeginWalk();
    void EndWalk() { --walkDepth; }
    static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
    static bool ParentActive(const GameObject& object);
    static void RunList(std::vector<Component*>& list, bool& dirty, bool late);

    std::vector<ComponentStopListener*> stopListeners;
    int constructionDepth = 0;
    std::vector<GameObject*> constructed;
    std::vector<Component*> updateList;
    std::vector<Component*> lateUpdateList;
    bool updateDirty = false;
    bool lateUpdateDirty = false;
    std::vector<ObjectId> pendingStarts;
    std::vector<ObjectId> startScratch;

    struct DelayedDestroy {
        ObjectId id;
        double at;
    };
    std::vector<ObjectId> destroyQueue;
    std::vector<ObjectId> destroyScratch;
    std::vector<ObjectId> componentDestroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    // Reused buffers for tree walks, so callbacks may reshape the tree safely.
    std::deque<std::vector<GameObject*>> walkBuffers;  // deque: nested walks keep their buffers in place
    int walkDepth = 0;
};

}  // namespace engine
