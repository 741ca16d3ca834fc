#pragma once
// World conventions: y up, z forward, x right. Angles are degrees at the API;
// positive yaw turns clockwise seen from above (forward turns toward right).
// World pose is cached and recomputed lazily when a parent or local value changes.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class Scene;

class Transform final : public Component {
public:
    Transform() = default;

    // Hierarchy
    Transform* GetParent() const { return parent; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    size_t ChildCount() const { return children.size(); }
    Transform* GetChild(size_t i) const { return children[i]; }
    const std::vector<Transform*>& Children() const { return children; }
    bool IsChildOf(const Transform& other) const;  // true for itself too
    Transform* Find(const char* name) const;       // direct child by name
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // Local pose
    const glm::vec3& LocalPosition() const { return localPosition; }
    const glm::quat& LocalRotation() const { return localRotation; }
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    void SetForward(const glm::vec3& forward);

    void Translate(const glm::vec3& delta);      // world space
    void Rotate(const glm::vec3& eulerDegrees);  // local space, like a local Euler increment
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    // Bumped whenever the world pose may have changed; systems compare it to skip work.
    uint32_t PoseVersion() const { return poseVersion; }

    // Math shared by the engine.
    static glm::quat Euler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q);
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class SceneManager;
    static void MoveSubtree(GameObject& object, Scene& from, Scene& to);
    void MarkDirty();
    void UpdateWorld() const;

    Transform* parent = nullptr;
    std::vector<Transform*> children;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1, 0, 0, 0};
    glm::vec3 localScale{1.0f};

    mutable glm::mat4 world{1.0f};
    mutable glm::quat worldRotation{1, 0, 0, 0};
    mutable bool dirty = false;
    mutable uint32_t poseVersion = 0;
};

}  // namespace engine
