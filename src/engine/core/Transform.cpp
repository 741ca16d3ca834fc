/*
 * Stores each object's local pose and derives the world pose from the chain of parents on demand.
 * Setters write local values and call MarkDirty, which flags the whole subtree; world getters call
 * UpdateWorld, which refreshes stale ancestors first and then caches the result. World setters
 * convert into the parent's space and end in the local setters. SetParent rewires the hierarchy,
 * moves ownership between scenes when needed and reports the change to the Lifecycle.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

constexpr float DEG = 0.017453292519943295f;

// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here. Values within rounding
// of a full turn snap to 0, so a tiny negative angle does not read as almost 360.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 359.9999f) d = 0.0f;
    return d;
}

}  // namespace

glm::quat Transform::Euler(const glm::vec3& degrees) {
    // Applied as roll (z), then pitch (x), then yaw (y).
    const glm::quat qx = glm::angleAxis(degrees.x * DEG, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(degrees.y * DEG, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(degrees.z * DEG, glm::vec3(0, 0, 1));
    // The rightmost factor acts first, so this order must match the matrix layout ToEuler takes
    // apart.
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; rotation = Ry * Rx * Rz.
    const float m12 = m[2][1];
    float x, y, z;
    // m12 is minus the sine of the pitch, so asin gives a pitch from -90 to 90, and -30 is
    // returned as 330.
    if (std::fabs(m12) < 0.99999f) {
        x = std::asin(-m12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.26 degrees of straight up or down, yaw and roll turn about the same axis
        // and cannot be told apart. Roll is set to 0 and yaw carries both: pitch 90, yaw 30, roll
        // 10 comes back as 90, 20, 0, which is the same rotation.
        x = m12 < 0 ? 1.5707963f : -1.5707963f;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x / DEG), Wrap360(y / DEG), Wrap360(z / DEG)};
}

glm::quat Transform::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // The cross product vanishes when forward is parallel to up. Another axis then stands in for
    // up, and a third is tried in case forward is parallel to that one as well.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(1, 0, 0), f);
    r = glm::normalize(r);
    // Crossing in this order keeps the basis right-handed, which quat_cast needs: right x and
    // forward z give up y.
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

void Transform::MarkDirty() {
    ++poseVersion;
    // Stopping here relies on a rule: below a dirty transform every descendant is dirty too.
    // UpdateWorld keeps it by cleaning the parent before the child. The version is bumped before
    // this test, so repeated changes still count.
    if (dirty) return;
    dirty = true;
    for (Transform* child : children) child->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty) return;
    // Scale applies first, then rotation, then translation. Under an unrotated parent at x 10 with
    // scale 2, a child at local x 1 lands at world x 12.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation);
    local = glm::scale(local, localScale);
    if (parent) {
        parent->UpdateWorld();
        world = parent->world * local;
        // Kept apart from the matrix so that it is a product of rotations only; scale and shear in
        // the matrix would distort a rotation extracted from it.
        worldRotation = parent->worldRotation * localRotation;
    } else {
        world = local;
        worldRotation = localRotation;
    }
    dirty = false;
}

const glm::mat4& Transform::LocalToWorld() const {
    UpdateWorld();
    return world;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const {
    UpdateWorld();
    return glm::vec3(world[3]);
}

glm::quat Transform::Rotation() const {
    UpdateWorld();
    return worldRotation;
}

glm::vec3 Transform::LossyScale() const {
    UpdateWorld();
    // Undoing the world rotation leaves scale on the diagonal. A rotated child under a
    // non-uniformly scaled parent also has shear off the diagonal, which is dropped, so the result
    // is then approximate.
    const glm::mat3 m = glm::mat3_cast(glm::inverse(worldRotation)) * glm::mat3(world);
    return {m[0][0], m[1][1], m[2][2]};
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale = s;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Euler(degrees)); }

void Transform::SetPosition(const glm::vec3& p) {
    if (parent) SetLocalPosition(glm::vec3(parent->WorldToLocal() * glm::vec4(p, 1.0f)));
    else SetLocalPosition(p);
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so local is the inverse of the parent times world.
    if (parent) SetLocalRotation(glm::inverse(parent->Rotation()) * q);
    else SetLocalRotation(q);
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Euler(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetForward(const glm::vec3& forward) { SetRotation(LookRotation(forward)); }

void Transform::Translate(const glm::vec3& delta) { SetPosition(Position() + delta); }

// Multiplying on the right turns about the object's own axes; on the left it would turn about the
// parent's.
void Transform::Rotate(const glm::vec3& eulerDegrees) { SetLocalRotation(localRotation * Euler(eulerDegrees)); }

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldPoint - Position();
    // A target at the object's own position gives no direction. Returning keeps the current
    // rotation, where LookRotation would reset it to identity.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f)); }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}

// Uses the rotation alone, so position and scale do not affect the result and length is kept;
// TransformPoint applies the full matrix.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &other) return true;
    return false;
}

Transform* Transform::Find(const char* childName) const {
    for (Transform* child : children)
        if (child->GetGameObject().Name() == childName) return child;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (parent) {
        auto it = std::find(parent->children.begin(), parent->children.end(), this);
        return static_cast<int>(it - parent->children.begin());
    }
    const auto& roots = GetGameObject().GetScene()->RootGameObjects();
    auto it = std::find(roots.begin(), roots.end(), &GetGameObject());
    return static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& list = parent->children;
    // Removed before clamping, so the index refers to the list without this child. In A, B, C,
    // moving A to 2 gives B, C, A, and an index of 9 does the same. Root objects are left where
    // they are.
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    GameObject& self = GetGameObject();
    // IsChildOf also holds for the transform itself, so this refuses self-parenting as well as
    // cycles, either of which would make the upward walks endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("SetParent refused: '" + newParent->GetGameObject().Name() + "' is a descendant of '" + self.Name() +
                   "'; detach it first.");
        return;
    }
    // Read before the parent changes, because the getters would otherwise work from the new chain.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();

    Scene* oldScene = self.GetScene();
    if (parent) std::erase(parent->children, this);
    else if (oldScene) oldScene->RemoveRoot(&self);

    parent = newParent;
    Scene* newScene = newParent ? newParent->GetGameObject().GetScene() : oldScene;
    if (newParent) newParent->children.push_back(this);
    else if (newScene) newScene->AddRoot(&self);
    if (oldScene && newScene && oldScene != newScene) MoveSubtree(self, *oldScene, *newScene);

    if (worldPositionStays) {
        if (parent) {
            // World x 12 under an unscaled, unrotated parent at x 10 becomes local x 2, and world
            // scale 6 under parent scale 3 becomes 2. The fields are written directly, so the
            // single MarkDirty below covers them all. Without worldPositionStays the local values
            // are kept and the object moves with its new parent.
            localPosition = glm::vec3(parent->WorldToLocal() * glm::vec4(worldPos, 1.0f));
            localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
            const glm::vec3 ps = parent->LossyScale();
            localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                          ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localPosition = worldPos;
            localRotation = worldRot;
            localScale = worldScale;
        }
    }
    MarkDirty();
    Engine::Current().GetLifecycle().OnParentChanged(self);
}

// Transfers ownership object by object, as a scene owns each object of the hierarchy separately.
// Parent links and root lists are not touched; callers update those.
void Transform::MoveSubtree(GameObject& object, Scene& from, Scene& to) {
    if (auto owned = from.Take(&object)) to.Give(std::move(owned));
    for (Transform* child : object.GetTransform().Children()) MoveSubtree(child->GetGameObject(), from, to);
}

}  // namespace engine
