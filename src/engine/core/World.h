#pragma once
// Scene-wide operations for game code: instantiate, destroy, find, keep across loads.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

// Builds the prefab under `parent` (or as a root of the active scene); local pose identity.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// Builds the prefab at a world pose.
GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
template <typename T>
T* InstantiateAs(const Prefab& prefab, Transform* parent = nullptr) {
    GameObject* o = Instantiate(prefab, parent);
    return o ? o->GetComponent<T>() : nullptr;
}

// Deferred to the end of the frame (or after `delaySeconds` of game time).
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject& object);

// Search the loaded scenes (active, then persistent) in hierarchy order.
template <typename T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    std::vector<Scene*> scenes;
    Engine::Current().Scenes().LoadedScenes(scenes);
    for (Scene* scene : scenes)
        for (GameObject* root : scene->RootGameObjects())
            if (!root->IsPendingDestroy()) root->GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    std::vector<Scene*> scenes;
    Engine::Current().Scenes().LoadedScenes(scenes);
    for (Scene* scene : scenes)
        for (GameObject* root : scene->RootGameObjects())
            if (!root->IsPendingDestroy())
                if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

// By hierarchy path ("Canvas/Play") or, failing that, by unique name among active objects.
GameObject* FindGameObject(const std::string& pathOrName);
// By hierarchy path only: follows the path's names down from the roots, never the whole scene,
// so it is cheap also when nothing is there (for per-frame checks).
GameObject* FindGameObjectByPath(const std::string& path);

}  // namespace engine
