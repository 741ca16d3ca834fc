/*
 * Converts between world, viewport and screen points and builds the view and projection matrices.
 * A world point is turned into camera space, then divided by the half-size of the view at its
 * depth; the way back multiplies by it. Screen methods scale by the pixel size and hand over to
 * the viewport ones, which also supply the rays. Enabling and disabling a camera updates the
 * brain's list, from which Main() picks.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

constexpr float MIN_DEPTH = 1e-5f;

// Keeps the perspective divide away from zero but preserves the sign, so a point behind the camera
// still gets a negative half-size.
float SafeDepth(float z) {
    if (std::fabs(z) >= MIN_DEPTH) return z;
    return z < 0.0f ? -MIN_DEPTH : MIN_DEPTH;
}

}  // namespace

bool Camera::Ray::IntersectPlaneY(float y, glm::vec3& hit) const {
    if (std::fabs(direction.y) < 1e-6f) return false;
    const float t = (y - origin.y) / direction.y;
    if (t < 0.0f) return false;
    hit = GetPoint(t);
    return true;
}

Camera* Camera::Main() { return Engine::Current().GetSubsystem<CameraBrain>().MainCamera(); }

void Camera::SetPixelSize(int width, int height) {
    // At least one pixel each way, so Aspect() and the screen conversions never divide by zero.
    pixelWidth = std::max(1, width);
    pixelHeight = std::max(1, height);
}

float Camera::TanHalfFov() const {
    // The same clamp as in ProjectionMatrix(), so converted points agree with the projection;
    // close to 180 degrees the tangent would blow up.
    const float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
    return std::tan(glm::radians(fov) * 0.5f);
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)), Aspect(), nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& t = GetTransform();
    const glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    float halfH = orthographicSize;
    if (!orthographic) halfH = SafeDepth(local.z) * TanHalfFov();
    const float halfW = halfH * Aspect();
    // The view's edges map to 0 and 1: orthographic size 5 at aspect 0.5625 gives halfW 2.8125, so
    // local.x 2.8125 lands on 1. In perspective a point behind the camera comes out mirrored, so
    // callers need to check z.
    return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& t = GetTransform();
    const float halfH = orthographic ? orthographicSize : viewport.z * TanHalfFov();
    const float halfW = halfH * Aspect();
    const glm::vec3 local{(viewport.x * 2.0f - 1.0f) * halfW, (viewport.y * 2.0f - 1.0f) * halfH, viewport.z};
    return t.Position() + t.Rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth), v.y * static_cast<float>(pixelHeight), v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(
        {screen.x / static_cast<float>(pixelWidth), screen.y / static_cast<float>(pixelHeight), screen.z});
}

Camera::Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay({screen.x / static_cast<float>(pixelWidth), screen.y / static_cast<float>(pixelHeight)});
}

Camera::Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 onNear = ViewportToWorldPoint({viewport, nearClip});
    Ray ray;
    ray.origin = onNear;
    if (orthographic) {
        ray.direction = GetTransform().Forward();
    } else {
        // Perspective rays fan out from the camera position, so nearClip must be above zero or
        // this difference has no direction.
        ray.direction = glm::normalize(onNear - GetTransform().Position());
    }
    return ray;
}

void Camera::OnEnable() { Engine::Current().GetSubsystem<CameraBrain>().Register(*this); }

void Camera::OnDisable() {
    // Looks the brain up without requiring it, so a camera can be disabled when there is none.
    if (auto* brain = Engine::Current().FindSubsystem<CameraBrain>()) brain->Unregister(*this);
}

}  // namespace engine
