/*
 * Holds an object's name, layer, activity flags, transform and components, and offers typed
 * lookups over itself, its descendants and its ancestors. The flags are stored here but written by
 * Lifecycle, so SetActive goes through it instead of changing a field. Components marked destroyed
 * can stay in the vector until they are erased, and the typed lookups skip them.
 */
#pragma once
// A GameObject is owned by its scene and owns its components (the Transform first).
// activeInHierarchy = activeSelf of the object and every ancestor; changes propagate
// OnEnable/OnDisable down the tree. Destroy is deferred to the end of the frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // Creates an object in the active scene (or under the parent's scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    int Layer() const { return layer; }
    void SetLayer(int value);
    void SetLayerRecursively(int value);
    uint32_t LayerVersion() const { return layerVersion; }

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Scene* GetScene() const { return scene; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);
    bool IsPendingDestroy() const { return pendingDestroy; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        // If the object is active, Attach may run Awake and OnEnable before this returns, so
        // fields the caller sets on the returned pointer come too late for them.
        Attach(std::move(component), Component::HooksOf<T>());
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        // The transform is a separate member, so it is answered at compile time; other types are
        // matched in the order they were added, derived classes included.
        if constexpr (std::is_same_v<T, Transform>) return const_cast<Transform*>(&transform);
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        // Appends to out without clearing it, so one vector can gather from several objects.
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed) out.push_back(t);
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // Counts only added components; the transform member is not among them.
    size_t ComponentCount() const { return components.size(); }
    Component* ComponentAt(size_t i) const { return components[i].get(); }

    // Hierarchy path from the scene root, "Root/Child/Leaf".
    std::string Path() const;

private:
    friend class Scene;
    friend class Lifecycle;
    friend class Component;
    GameObject(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> component, uint8_t hooks);

    std::string name;
    int layer = 0;
    uint32_t layerVersion = 0;
    bool activeSelf = true;
    // Stays false until Lifecycle works it out from activeSelf and the parent or scene.
    bool activeInHierarchy = false;
    bool pendingDestroy = false;
    // Set on objects created while a construction bracket is open and cleared at its end; the
    // object cannot become active in between.
    bool suspended = false;
    // TearDown sets this on the objects it has collected, and their scenes then delete by it.
    bool deleting = false;  // being built by a prefab or scene builder: lifecycle waits
    Scene* scene = nullptr;
    Transform transform;
    std::vector<std::unique_ptr<Component>> components;
};

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object ends the search of its whole branch, since its descendants are inactive
    // too.
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform.Children())
        if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return;
    GetComponents<T>(out);
    for (Transform* child : transform.Children())
        child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    // Starts with the object itself and does not look at activity.
    for (const Transform* t = &transform; t; t = t->GetParent())
        if (T* found = t->GetGameObject().GetComponent<T>()) return found;
    return nullptr;
}

inline Transform& Component::GetTransform() const { return owner->GetTransform(); }

}  // namespace engine
