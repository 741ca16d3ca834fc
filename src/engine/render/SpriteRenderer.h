#pragma once
// A sprite in the world (health bars over zombies). `size` is the drawn size in world units
// for sliced and tiled sprites; a simple sprite draws at its own size times the scale.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class SpriteDrawMode : uint8_t { Simple, Sliced, Tiled };

class SpriteRenderer final : public Renderer {
public:
    RendererKind Kind() const override { return RendererKind::Sprite; }
    std::string sprite;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    glm::vec2 size{1.0f, 1.0f};
    bool flipX = false;
    bool flipY = false;

    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }

private:
    Color color = Color::White();
};

}  // namespace engine
