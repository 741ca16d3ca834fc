#pragma once
// A prefab is a builder: it receives a fresh root object and adds components and
// children. The lifecycle waits until the builder returns, so Awake sees every field.
#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
