#pragma once
// A polyline a renderer draws (a laser beam): points in world or local space, width and
// colour from start to end. Switching the component off hides it.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class LineRenderer final : public Component {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    std::string material;

    int PositionCount() const { return static_cast<int>(points.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, const glm::vec3& position);  // out of range: logged, ignored
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& positions) { points = positions; }
    const std::vector<glm::vec3>& Positions() const { return points; }

    void SetWidth(float width) { startWidth = endWidth = width; }
    // Both ends, so colour tweens work on the whole line.
    Color GetColor() const { return startColor; }
    void SetColor(const Color& c) { startColor = endColor = c; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<glm::vec3> points = std::vector<glm::vec3>(2, glm::vec3(0.0f));
};

}  // namespace engine
