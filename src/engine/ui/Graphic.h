#pragma once
// Base of everything an interface draws (images, texts). Its colour tweens through
// GetColor/SetColor (DoFade, DoColor); buttons tint it without changing the colour, and a
// renderer multiplies colour, tint and the canvas groups' alpha. A raycast target takes
// pointer hits inside its rectangle.
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Canvas;
class RectTransform;

enum class GraphicKind : uint8_t { Other, Image, Text };

class Graphic : public Component {
public:
    // What a renderer draws for it, without a type lookup.
    virtual GraphicKind Kind() const { return GraphicKind::Other; }

    bool raycastTarget = true;

    const Color& GetColor() const { return color; }
    void SetColor(const Color& value);
    const Color& GetTint() const { return tint; }
    void SetTint(const Color& value) { tint = value; }

    RectTransform& GetRectTransform() const;
    Canvas* GetCanvas() const;
    // Bumped when what is drawn changes, so a renderer can cache its geometry.
    uint32_t Version() const { return version; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Touch() { ++version; }

private:
    Color color = Color::White();
    Color tint = Color::White();
    uint32_t version = 1;
};

}  // namespace engine
