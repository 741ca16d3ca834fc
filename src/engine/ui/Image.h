#pragma once
// A sprite drawn in the element's rectangle. Filled images show a fraction of the sprite
// (fill bars, countdown rings): horizontal from the left (origin 0) or right (1), vertical
// from the bottom (0) or top (1), radial 360 from the bottom (0), right (1), top (2) or
// left (3), clockwise unless told otherwise.
#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType : uint8_t { Simple, Sliced, Tiled, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    GraphicKind Kind() const override { return GraphicKind::Image; }
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    const std::string& GetSprite() const { return sprite; }
    void SetSprite(std::string value);
    float GetFillAmount() const { return fillAmount; }
    void SetFillAmount(float value);  // clamped to [0, 1]; not a number reads as 0

private:
    std::string sprite;
    float fillAmount = 1.0f;
};

}  // namespace engine
