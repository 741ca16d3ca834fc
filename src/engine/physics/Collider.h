#pragma once
// Colliders are footprints in the ground plane (x, z): a box is its size.x by size.z
// rectangle, a sphere its circle, a capsule its circle (upright) or stadium (lying).
// Height only comes from transforms; two colliders at different heights still touch.
//
// A collider joins the nearest enabled Rigidbody on its object or an ancestor; without
// one it is a static collider. It looks for that body when it is enabled, when a body
// above it comes or goes, and when its own object is re-parented. It takes its object's layer; a layer change applies
// to contacts from the next physics step, to queries at once. Registered with the PhysicsWorld while enabled and active
// in the hierarchy.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    enum class Shape : uint8_t { Box, Sphere, Capsule };

    Shape GetShape() const { return shape; }
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    const glm::vec3& Center() const { return center; }
    void SetCenter(const glm::vec3& value);

    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const { return attached; }
    // True while the physics world simulates it (enabled and active).
    bool IsRegistered() const { return serial != 0; }
    // Increases with every registration; orders queries and callbacks.
    uint32_t RegistrationSerial() const { return serial; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(Shape kind) : shape(kind) {}
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;

    Shape shape;
    bool isTrigger = false;
    glm::vec3 center{0.0f};
    // Owned by the physics world while registered.
    Rigidbody* attached = nullptr;
    uint32_t serial = 0;
    int32_t slot = -1;
    int contactLayer = 0;  // the layer contacts are filtered with (refreshed before each step)
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    const glm::vec3& Size() const { return size; }
    void SetSize(const glm::vec3& value);

private:
    glm::vec3 size{1.0f};
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    float Radius() const { return radius; }
    void SetRadius(float value);

private:
    float radius = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    enum class Axis : uint8_t { X = 0, Y = 1, Z = 2 };

    CapsuleCollider() : Collider(Shape::Capsule) {}
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }  // end to end, caps included
    void SetHeight(float value);
    Axis Direction() const { return direction; }
    void SetDirection(Axis value);

private:
    float radius = 0.5f;
    float height = 2.0f;
    Axis direction = Axis::Y;
};

}  // namespace engine
