#pragma once
// What a solid contact tells each side: the other collider and where they met.
// Valid only during the OnCollisionEnter/Exit call that receives it.
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

class Collision {
public:
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the body carrying it, if any
    glm::vec3 point{0.0f};             // first contact point (enter only); y is the receiver's height
    glm::vec3 normal{0.0f};            // points from the receiver toward the other side
    glm::vec3 relativeVelocity{0.0f};  // other's velocity minus the receiver's

    GameObject& GetGameObject() const;
};

}  // namespace engine
