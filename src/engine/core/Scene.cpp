/*
 * Owns objects through one vector and lists the parentless ones in a second vector of plain
 * pointers. New objects enter both before the lifecycle hears of them. Take and Give move
 * ownership between scenes without touching the root lists.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace engine {

Scene::Scene(std::string sceneName, int index) : name(std::move(sceneName)), buildIndex(index) {}

Scene::~Scene() {
    // Children before parents is not needed: the hierarchy holds no ownership.
    roots.clear();
    objects.clear();
}

GameObject* Scene::CreateGameObject(std::string objectName) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(objectName), this));
    GameObject* raw = object.get();
    objects.push_back(std::move(object));
    roots.push_back(raw);
    Engine::Current().GetLifecycle().NoteCreated(*raw);
    return raw;
}

GameObject* Scene::FindRoot(const std::string& objectName) const {
    // Objects waiting to be destroyed are passed over, so a replacement with the same name is
    // found.
    for (GameObject* root : roots)
        if (root->Name() == objectName && !root->IsPendingDestroy()) return root;
    return nullptr;
}

void Scene::AddRoot(GameObject* object) { roots.push_back(object); }

void Scene::RemoveRoot(GameObject* object) { std::erase(roots, object); }

std::unique_ptr<GameObject> Scene::Take(GameObject* object) {
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (it->get() == object) {
            // Moved out first: erasing an entry that still owned the object would delete it.
            std::unique_ptr<GameObject> taken = std::move(*it);
            objects.erase(it);
            return taken;
        }
    }
    return nullptr;
}

void Scene::Give(std::unique_ptr<GameObject> object) {
    object->scene = this;
    objects.push_back(std::move(object));
}

}  // namespace engine
