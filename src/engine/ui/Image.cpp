/*
 * Changes the sprite or fill fraction, calling Touch only when the value differs.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

void Image::SetSprite(std::string value) {
    if (sprite == value) return;
    sprite = std::move(value);
    Touch();
}

void Image::SetFillAmount(float value) {
    // NaN equals nothing, so unmapped it would touch each time.
    const float v = std::isnan(value) ? 0.0f : (value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value));
    if (v == fillAmount) return;
    fillAmount = v;
    Touch();
}

}  // namespace engine
