/*
 * Gives game code free functions that act on the current engine. Instantiate creates a root object
 * and lets the prefab's builder fill it in between BeginConstruction and EndConstruction; the
 * Destroy functions hand over to the Lifecycle. The lookups walk the loaded scenes in order, first
 * by hierarchy path and then, in FindGameObject, by name.
 */
#include "engine/core/World.h"

#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/Lifecycle.h"

namespace engine {

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab '" + prefab.name + "' has no builder.");
        return nullptr;
    }
    Lifecycle& lifecycle = Engine::Current().GetLifecycle();
    // Opened before the root is created, so the root and all that the builder adds belong to one
    // construction. Each Begin needs its End.
    lifecycle.BeginConstruction();
    GameObject* root = GameObject::Create(prefab.name, parent);
    prefab.build(*root);
    lifecycle.EndConstruction();
    return root;
}

GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab '" + prefab.name + "' has no builder.");
        return nullptr;
    }
    Lifecycle& lifecycle = Engine::Current().GetLifecycle();
    lifecycle.BeginConstruction();
    GameObject* root = GameObject::Create(prefab.name, parent);
    // Placed before the builder runs, so the builder already sees the final world pose. The pose
    // is converted to local values when there is a parent.
    root->GetTransform().SetPositionAndRotation(position, rotation);
    prefab.build(*root);
    lifecycle.EndConstruction();
    return root;
}

void Destroy(GameObject* object, float delaySeconds) {
    if (object) Engine::Current().GetLifecycle().Destroy(*object, delaySeconds);
}

void Destroy(Component* component) {
    if (!component) return;
    // GetTransform returns a reference, so an object has to keep its Transform for as long as it
    // lives.
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("A Transform cannot be destroyed on its own; destroy its GameObject.");
        return;
    }
    Engine::Current().GetLifecycle().Destroy(*component);
}

void DontDestroyOnLoad(GameObject& object) { Engine::Current().Scenes().DontDestroyOnLoad(object); }

namespace {

// Matches one path part per level, with from as the offset of that part. For "Canvas/Play" the
// root must be "Canvas", and its children are then tried from offset 7. A branch that fails
// returns null, so a sibling of the same name still gets its turn. Inactive objects match too.
GameObject* FindByPath(GameObject& root, std::string_view path, size_t from) {
    const size_t slash = path.find('/', from);
    const std::string_view part = path.substr(from, slash == path.npos ? path.npos : slash - from);
    if (root.Name() != part) return nullptr;
    if (slash == path.npos) return &root;
    for (Transform* child : root.GetTransform().Children())
        if (GameObject* found = FindByPath(child->GetGameObject(), path, slash + 1)) return found;
    return nullptr;
}

void FindByName(GameObject& root, const std::string& name, GameObject*& found, int& count) {
    // Skips the whole subtree, so nothing below an inactive or dying object is counted.
    if (!root.ActiveInHierarchy() || root.IsPendingDestroy()) return;
    if (root.Name() == name) {
        if (!found) found = &root;
        ++count;
    }
    for (Transform* child : root.GetTransform().Children()) FindByName(child->GetGameObject(), name, found, count);
}

}  // namespace

GameObject* FindGameObjectByPath(const std::string& path) {
    std::vector<Scene*> scenes;
    Engine::Current().Scenes().LoadedScenes(scenes);
    for (Scene* scene : scenes)
        for (GameObject* root : scene->RootGameObjects())
            if (GameObject* found = FindByPath(*root, path, 0); found && !found->IsPendingDestroy()) return found;
    return nullptr;
}

GameObject* FindGameObject(const std::string& pathOrName) {
    // The path goes first, so a plain "Play" returns a root of that name even if deeper objects
    // share it.
    if (GameObject* found = FindGameObjectByPath(pathOrName)) return found;
    std::vector<Scene*> scenes;
    Engine::Current().Scenes().LoadedScenes(scenes);
    GameObject* found = nullptr;
    int count = 0;
    for (Scene* scene : scenes)
        for (GameObject* root : scene->RootGameObjects()) FindByName(*root, pathOrName, found, count);
    // The count runs across all the loaded scenes, so two active objects of the same name give
    // null rather than an arbitrary one.
    return count == 1 ? found : nullptr;
}

}  // namespace engine
