/*
 * Stores a line's points and lists the component in the engine's DrawRegistry while it is enabled.
 * A write past the point count is logged and dropped, whereas a read there quietly gives the
 * origin.
 */
#include "engine/render/LineRenderer.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawRegistry.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // Points that still fit keep their values and new ones start at the origin; a negative count
    // empties the line.
    points.resize(count > 0 ? static_cast<size_t>(count) : 0u, glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer on '" + GetGameObject().Name() + "': position " + std::to_string(index) +
                   " is outside its " + std::to_string(PositionCount()) + " points; set the count first.");
        return;
    }
    points[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
    return points[static_cast<size_t>(index)];
}

// Add ignores an item already listed, so the line is entered once.
void LineRenderer::OnEnable() { DrawRegistry::Add(Engine::Current().GetSubsystem<DrawRegistry>().lines, this); }

void LineRenderer::OnDisable() { DrawRegistry::Remove(Engine::Current().GetSubsystem<DrawRegistry>().lines, this); }

}  // namespace engine
