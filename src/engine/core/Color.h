/*
 * A small RGBA colour value with named constants, hex decoding, blending and conversion to a glm
 * vector. Components are stored as given: neither the constructor nor Lerp clamps, so keeping them
 * in range is up to the caller.
 */
#pragma once
#include <glm/glm.hpp>

namespace engine {

// Linear RGBA, components in [0, 1].
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    // 0xRRGGBB or 0xRRGGBBAA when hasAlpha.
    static constexpr Color Hex(unsigned value, bool hasAlpha = false) {
        // Shifts RGB up a byte and fills alpha with 0xFF, so both forms share one decoder:
        // 0xFF8000 becomes 0xFF8000FF, which gives 1, about 0.502, 0 and alpha 1.
        if (!hasAlpha) value = (value << 8) | 0xFFu;
        return {((value >> 24) & 0xFF) / 255.0f, ((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f,
                (value & 0xFF) / 255.0f};
    }

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    bool operator==(const Color&) const = default;
};

}  // namespace engine
