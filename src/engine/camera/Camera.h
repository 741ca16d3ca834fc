#pragma once
// The real camera. Its pose is its transform's (scale ignored); it looks along its
// forward (+z), y up. Screen points are pixels from the bottom-left corner; the z of
// a screen or viewport point is the depth along the camera's forward, in world units.
// The main camera is the first enabled camera marked isMain, in the order they were enabled.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Camera final : public Component {
public:
    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};
        glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
        // Where the ray meets the horizontal plane at height y; false when it never does.
        bool IntersectPlaneY(float y, glm::vec3& hit) const;
    };

    static constexpr int DEFAULT_PIXEL_WIDTH = 1080;
    static constexpr int DEFAULT_PIXEL_HEIGHT = 1920;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    bool isMain = true;

    static Camera* Main();

    // The window sets this to its drawable size; headless keeps a portrait phone screen.
    void SetPixelSize(int width, int height);
    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    float Aspect() const { return static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight); }

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float TanHalfFov() const;
    int pixelWidth = DEFAULT_PIXEL_WIDTH;
    int pixelHeight = DEFAULT_PIXEL_HEIGHT;
};

}  // namespace engine
