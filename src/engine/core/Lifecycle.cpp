/*
 * Decides when components wake, run and die. Activity changes go through Propagate, which settles
 * the flags of a subtree and then wakes, enables or disables the components affected. Enable
 * queues Start and fills the update lists; RunStarts has to come before RunUpdates and
 * RunLateUpdates for a new component to take part, since they skip what has not started. Destroy
 * only queues, FlushDestroys deletes, and DestroySceneNow tears down at once. Callbacks can
 * re-enter this code, so flags are set before a callback and read again after it.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

// slot is the component's index in the list, negative when it is not listed, so adding twice does
// nothing.
void AddToList(std::vector<Component*>& list, int32_t& slot, Component* c) {
    if (slot >= 0) return;
    slot = static_cast<int32_t>(list.size());
    list.push_back(c);
}

void RemoveFromList(std::vector<Component*>& list, int32_t& slot, bool& dirty) {
    if (slot < 0) return;
    // Leaves a hole instead of erasing, because RunList may be walking the list and the other
    // slots must stay right: removing B from [A, B, C] gives [A, null, C], and C keeps slot 2.
    list[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    dirty = true;
}

}  // namespace

bool Lifecycle::ParentActive(const GameObject& object) {
    if (const Transform* parent = object.GetTransform().GetParent()) return parent->GetGameObject().ActiveInHierarchy();
    const Scene* scene = object.GetScene();
    return scene && !scene->held;
}

// Each nesting level gets its own cleared buffer. When a callback inside the outermost walk starts
// another, that one takes buffer 1 and leaves buffer 0 intact. Each BeginWalk needs its EndWalk,
// or the depth stays too high.
std::vector<GameObject*>& Lifecycle::BeginWalk() {
    if (walkDepth == static_cast<int>(walkBuffers.size())) walkBuffers.emplace_back();
    auto& buffer = walkBuffers[static_cast<size_t>(walkDepth++)];
    buffer.clear();
    return buffer;
}

void Lifecycle::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    const size_t first = out.size();
    out.push_back(&root);
    // Breadth over the growing buffer gives parents before children.
    for (size_t i = first; i < out.size(); ++i)
        for (Transform* child : out[i]->GetTransform().Children()) out.push_back(&child->GetGameObject());
}

void Lifecycle::EndConstruction() {
    // Only the outermost bracket wakes anything.
    if (--constructionDepth > 0) return;
    std::vector<GameObject*> batch;
    batch.swap(constructed);
    // Roots of the batch wake their subtree; objects whose parent was already awake
    // before the batch are roots too. Found while the batch is still marked suspended.
    std::vector<GameObject*> roots;
    for (GameObject* o : batch) {
        const Transform* parent = o->GetTransform().GetParent();
        if (!parent || !parent->GetGameObject().suspended) roots.push_back(o);
    }
    // Cleared across the batch before the first Propagate, which treats suspended objects as
    // inactive.
    for (GameObject* o : batch) o->suspended = false;
    for (GameObject* o : roots)
        if (!o->pendingDestroy) Propagate(*o, ParentActive(*o));
}

void Lifecycle::NoteCreated(GameObject& object) {
    if (constructionDepth > 0) {
        object.suspended = true;
        constructed.push_back(&object);
    } else {
        object.activeInHierarchy = object.activeSelf && ParentActive(object);
    }
}

void Lifecycle::OnComponentAdded(Component& c) {
    GameObject& o = *c.owner;
    // Returning early loses nothing: Propagate wakes the component when the object becomes active.
    if (o.suspended || !o.activeInHierarchy) return;
    if (!c.awoken) {
        c.awoken = true;
        c.Awake();
    }
    // Awake may have disabled, enabled or destroyed the component or switched the object off, so
    // everything is checked again.
    if (c.enabled && !c.running && !c.destroyed && o.activeInHierarchy) Enable(c);
}

void Lifecycle::SetComponentEnabled(Component& c, bool value) {
    if (c.enabled == value) return;
    c.enabled = value;
    GameObject& o = *c.owner;
    if (o.suspended || !o.activeInHierarchy || c.destroyed) return;
    if (value && !c.running) {
        // Possible when an earlier component's Awake enables this one before Propagate has reached
        // it.
        if (!c.awoken) {
            c.awoken = true;
            c.Awake();
        }
        if (c.enabled && !c.running) Enable(c);
    } else if (!value && c.running) {
        Disable(c);
    }
}

void Lifecycle::SetActive(GameObject& o, bool value) {
    if (o.activeSelf == value) return;
    o.activeSelf = value;
    if (o.suspended || o.pendingDestroy) return;
    Propagate(o, ParentActive(o));
}

void Lifecycle::OnParentChanged(GameObject& o) {
    if (o.suspended || o.pendingDestroy) return;
    Propagate(o, ParentActive(o));
}

void Lifecycle::ActivateScene(Scene& scene) {
    // The size is read each time because callbacks may add roots. The scene's held flag must
    // already be false, or ParentActive reports inactive and nothing wakes.
    for (size_t i = 0; i < scene.roots.size(); ++i) Propagate(*scene.roots[i], ParentActive(*scene.roots[i]));
}

void Lifecycle::Propagate(GameObject& root, bool parentActive) {
    auto& walk = BeginWalk();
    CollectSubtree(root, walk);
    // Settle every flag first, then call out: callbacks see a consistent tree.
    size_t changed = 0;
    for (GameObject* o : walk) {
        const Transform* parent = o->GetTransform().GetParent();
        // Parents come first in the walk, so a parent's flag is already settled when its child
        // reads it.
        const bool above = (o == &root) ? parentActive : parent->GetGameObject().activeInHierarchy;
        const bool now = o->activeSelf && above && !o->suspended;
        if (now != o->activeInHierarchy) {
            o->activeInHierarchy = now;
            // Compacts in place: changed never passes the read position, so no unread entry is
            // overwritten.
            walk[changed++] = o;
        }
    }
    walk.resize(changed);
    for (size_t k = 0; k < walk.size(); ++k) {
        GameObject& o = *walk[k];
        // Read again here, since an earlier callback may have flipped it. If A's Awake deactivates
        // B, the nested walk clears B's flag and this loop then finds nothing to wake in B.
        if (o.activeInHierarchy) {
            for (size_t i = 0; i < o.components.size() && o.activeInHierarchy; ++i) {
                Component& c = *o.components[i];
                if (c.destroyed) continue;
                if (!c.awoken) {
                    c.awoken = true;
                    c.Awake();
                }
                if (c.enabled && !c.running && !c.destroyed && o.activeInHierarchy) Enable(c);
            }
        } else {
            for (size_t i = 0; i < o.components.size() && !o.activeInHierarchy; ++i) {
                Component& c = *o.components[i];
                if (c.running) Disable(c);
            }
        }
    }
    EndWalk();
}

void Lifecycle::Enable(Component& c) {
    // Set before OnEnable, so a nested call sees the component as running and does not enable it
    // twice.
    c.running = true;
    if (c.hooks & Component::HOOK_UPDATE) AddToList(updateList, c.updateSlot, &c);
    if (c.hooks & Component::HOOK_LATE_UPDATE) AddToList(lateUpdateList, c.lateUpdateSlot, &c);
    // startQueued keeps a component that is switched off and on before its Start from being queued
    // twice.
    if (!c.started && !c.startQueued) {
        c.startQueued = true;
        pendingStarts.push_back(c.GetInstanceId());
    }
    c.OnEnable();
}

void Lifecycle::Disable(Component& c) {
    c.running = false;
    RemoveFromList(updateList, c.updateSlot, updateDirty);
    RemoveFromList(lateUpdateList, c.lateUpdateSlot, lateUpdateDirty);
    for (size_t i = 0; i < stopListeners.size(); ++i) stopListeners[i]->OnComponentStopped(c.GetInstanceId());
    c.OnDisable();
}

void Lifecycle::RunStarts() {
    // A Start that enables further components gets them started in the same pass.
    for (int round = 0; round < 16 && !pendingStarts.empty(); ++round) {
        startScratch.clear();
        startScratch.swap(pendingStarts);
        for (ObjectId id : startScratch) {
            auto* c = static_cast<Component*>(Object::Resolve(id));
            if (!c) continue;
            // Cleared even when the component is not running, so that the next Enable can queue it
            // again.
            c->startQueued = false;
            if (c->running && !c->started) {
                c->started = true;
                c->Start();
            }
        }
    }
}

void Lifecycle::RunList(std::vector<Component*>& list, bool& dirty, bool late) {
    // Fixed at entry: components added during the walk wait for the next one.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Components enabled this frame wait for their Start.
        if (!c || !c->running || !c->started) continue;
        if (late) c->LateUpdate();
        else c->Update();
    }
    if (!dirty) return;
    // Closes the holes in order and renumbers the slots: [A, null, C] becomes [A, C], and C moves
    // from slot 2 to 1.
    size_t w = 0;
    for (Component* c : list) {
        if (!c) continue;
        (late ? c->lateUpdateSlot : c->updateSlot) = static_cast<int32_t>(w);
        list[w++] = c;
    }
    list.resize(w);
    dirty = false;
}

void Lifecycle::RunUpdates() { RunList(updateList, updateDirty, false); }

void Lifecycle::RunLateUpdates() { RunList(lateUpdateList, lateUpdateDirty, true); }

void Lifecycle::Destroy(GameObject& o, float delaySeconds) {
    if (o.pendingDestroy) return;
    if (delaySeconds > 0.0f) {
        // pendingDestroy stays false, so the object carries on normally and may be destroyed
        // sooner. A delay of 2 set at time 10 falls due in the first flush at 12 or later.
        delayedDestroys.push_back({o.GetInstanceId(), Engine::Current().GetClock().Time() + delaySeconds});
        return;
    }
    o.pendingDestroy = true;
    destroyQueue.push_back(o.GetInstanceId());
}

void Lifecycle::Destroy(Component& c) {
    if (c.destroyed) return;
    componentDestroyQueue.push_back(c.GetInstanceId());
}

void Lifecycle::FlushDestroys() {
    // Due delays come first, so their objects join destroyQueue and can go in this same flush.
    if (!delayedDestroys.empty()) {
        const double now = Engine::Current().GetClock().Time();
        for (size_t i = 0; i < delayedDestroys.size();) {
            if (delayedDestroys[i].at <= now) {
                if (auto* o = static_cast<GameObject*>(Object::Resolve(delayedDestroys[i].id))) Destroy(*o);
                delayedDestroys.erase(delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    for (int round = 0; round < 64 && !componentDestroyQueue.empty(); ++round) {
        destroyScratch.clear();
        destroyScratch.swap(componentDestroyQueue);
        for (ObjectId id : destroyScratch) {
            auto* c = static_cast<Component*>(Object::Resolve(id));
            // Destroy may queue a component twice; once the first pass has erased it, the second
            // id no longer resolves.
            if (!c || c->destroyed) continue;
            if (c->running) Disable(*c);
            // Marked before OnDestroy so that lookups made there skip it. A component that never
            // woke gets no OnDestroy.
            c->destroyed = true;
            if (c->awoken) c->OnDestroy();
            auto& list = c->owner->components;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
    }
    for (int round = 0; round < 64 && !destroyQueue.empty(); ++round) {
        destroyScratch.clear();
        destroyScratch.swap(destroyQueue);
        for (ObjectId id : destroyScratch)
            if (auto* o = static_cast<GameObject*>(Object::Resolve(id))) TearDown(*o);
    }
}

void Lifecycle::TearDown(GameObject& root, bool skipOnDestroy) {
    // Every object this teardown deletes. Callbacks may attach children to dying objects
    // or move dying objects elsewhere, so the set grows until it holds every descendant
    // of every dying object, and each newcomer gets its callbacks too.
    auto& doomed = BeginWalk();
    root.deleting = true;
    doomed.push_back(&root);
    size_t called = 0;
    for (int round = 0; round < 64; ++round) {
        // Rescans from the first object, as any of them may have gained children. With a root and
        // one child, called goes from 0 to 2; a child added by a callback makes the size 3, and
        // the next round calls back only index 2.
        for (size_t k = 0; k < doomed.size(); ++k)
            for (Transform* child : doomed[k]->transform.children) {
                GameObject& o = child->GetGameObject();
                if (o.deleting) continue;
                o.deleting = true;
                doomed.push_back(&o);
            }
        if (called == doomed.size()) break;
        const size_t end = doomed.size();
        for (size_t k = called; k < end; ++k) {
            GameObject& o = *doomed[k];
            o.pendingDestroy = true;
            if (!o.activeInHierarchy) continue;
            o.activeInHierarchy = false;
            for (size_t i = 0; i < o.components.size(); ++i)
                if (o.components[i]->running) Disable(*o.components[i]);
        }
        // A separate loop, so the round's OnDisable calls come before its OnDestroy calls.
        for (size_t k = called; k < end; ++k) {
            GameObject& o = *doomed[k];
            for (size_t i = 0; i < o.components.size(); ++i) {
                Component& c = *o.components[i];
                if (c.destroyed) continue;
                c.destroyed = true;
                if (c.awoken && !skipOnDestroy) c.OnDestroy();
            }
        }
        called = end;
    }
    // Unlink from whatever living object or scene holds each dying one now.
    for (GameObject* o : doomed) {
        Transform* parent = o->transform.parent;
        if (parent && !parent->GetGameObject().deleting) {
            std::erase(parent->children, &o->transform);
            parent->MarkDirty();
        } else if (!parent && o->scene) {
            o->scene->RemoveRoot(o);
        }
    }
    // Clears the links among the dying, so none points at an object already deleted while the rest
    // are being freed.
    for (GameObject* o : doomed) {
        o->transform.children.clear();
        o->transform.parent = nullptr;
    }
    // Owned by their scenes (a callback may have moved some to another): dropping the
    // entries deletes the objects.
    // Scenes are gathered first: erasing deletes the objects that name them.
    Scene* scenes[4] = {};
    size_t sceneCount = 0;
    bool more = false;
    for (GameObject* o : doomed) {
        if (!o->scene || std::find(scenes, scenes + sceneCount, o->scene) != scenes + sceneCount) continue;
        if (sceneCount < 4) scenes[sceneCount++] = o->scene;
        else more = true;
    }
    for (size_t k = 0; k < sceneCount; ++k)
        std::erase_if(scenes[k]->objects, [](const std::unique_ptr<GameObject>& p) { return p->deleting; });
    if (more) {
        // Beyond four scenes (never in practice): sweep every loaded one.
        std::vector<Scene*> loaded;
        Engine::Current().Scenes().LoadedScenes(loaded);
        for (Scene* scene : loaded)
            std::erase_if(scene->objects, [](const std::unique_ptr<GameObject>& p) { return p->deleting; });
    }
    EndWalk();
}

void Lifecycle::DestroySceneNow(Scene& scene) {
    // Objects made by callbacks during the unload land in this scene and go with it. Past a
    // generous limit OnDestroy is skipped (OnDisable still unhooks engine registries), so an
    // unload ends even when every OnDestroy makes a new object.
    const size_t limit = scene.objects.size() * 4 + 1024;
    size_t rounds = 0;
    while (!scene.roots.empty()) {
        // With 10 objects the limit is 1064, so teardown 1065 is the first silent one, and the
        // error is logged only then.
        const bool silent = ++rounds > limit;
        if (rounds == limit + 1)
            Log::Error("Objects keep appearing while scene '" + scene.Name() +
                       "' unloads; the rest are removed without OnDestroy. Do not create objects in OnDestroy.");
        TearDown(*scene.roots.back(), silent);
    }
    scene.objects.clear();
}

}  // namespace engine
