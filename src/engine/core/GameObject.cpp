/*
 * Creates objects in their scene and hands activity changes and new components to the engine's
 * Lifecycle, which decides what wakes. Create makes a scene root first and then moves it under the
 * parent. Layer changes stay on the object and bump a version counter.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string objectName, Scene* owningScene) : name(std::move(objectName)), scene(owningScene) {
    // The transform is a member, not an entry in components, so Attach does not set it up.
    transform.owner = this;
    transform.awoken = true;
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string objectName, Transform* parent) {
    SceneManager& scenes = Engine::Current().Scenes();
    Scene* target = parent ? parent->GetGameObject().GetScene() : scenes.BuildingScene();
    GameObject* object = target->CreateGameObject(std::move(objectName));
    if (parent) object->transform.SetParent(parent, false);
    return object;
}

void GameObject::SetLayer(int value) {
    if (layer == value) return;
    layer = value;
    ++layerVersion;
}

void GameObject::SetLayerRecursively(int value) {
    SetLayer(value);
    for (Transform* child : transform.Children()) child->GetGameObject().SetLayerRecursively(value);
}

void GameObject::SetActive(bool value) { Engine::Current().GetLifecycle().SetActive(*this, value); }

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t hooks) {
    Component& c = *component;
    c.owner = this;
    c.hooks = hooks;
    // Stored before the lifecycle is told, because Awake may run inside that call and look this
    // component up on its object.
    components.push_back(std::move(component));
    Engine::Current().GetLifecycle().OnComponentAdded(c);
}

std::string GameObject::Path() const {
    std::string path = name;
    // Prepends one ancestor per step: "Leaf", then "Child/Leaf", then "Root/Child/Leaf".
    for (const Transform* t = transform.GetParent(); t; t = t->GetParent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

}  // namespace engine
