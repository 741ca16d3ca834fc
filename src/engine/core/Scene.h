#pragma once
// A scene owns its GameObjects. Roots keep their creation order, which is also the
// order in which a built scene wakes up.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    int BuildIndex() const { return buildIndex; }
    bool IsLoaded() const { return loaded; }

    GameObject* CreateGameObject(std::string objectName);
    const std::vector<GameObject*>& RootGameObjects() const { return roots; }
    size_t ObjectCount() const { return objects.size(); }
    // First root with that name, or nullptr.
    GameObject* FindRoot(const std::string& objectName) const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Lifecycle;

    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);
    std::unique_ptr<GameObject> Take(GameObject* object);
    void Give(std::unique_ptr<GameObject> object);

    std::string name;
    int buildIndex;
    bool loaded = false;
    bool held = false;  // built but activation held back
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<GameObject*> roots;
};

}  // namespace engine
