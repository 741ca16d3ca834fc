#pragma once
// A glyph atlas baked from a TrueType font (DejaVu Sans) with stb_truetype.
// Covers printable ASCII and Latin-1; other code points draw as '?'.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct GlyphQuad {
    glm::vec2 min, max;  // pixels, relative to the pen at the baseline
    glm::vec2 uvMin, uvMax;
};

class Font {
public:
    // Bakes at `pixelHeight`; false (with an error logged) when the file cannot be read.
    bool Load(const std::string& path, float pixelHeight = 48.0f);
    bool IsLoaded() const { return !pixels.empty(); }

    int AtlasWidth() const { return atlasWidth; }
    int AtlasHeight() const { return atlasHeight; }
    const std::vector<uint8_t>& AtlasPixels() const { return pixels; }
    float BakedHeight() const { return bakedHeight; }
    float Ascent() const { return ascent; }
    float Descent() const { return descent; }

    // Glyph of a code point at `size` pixels; advances the pen x.
    GlyphQuad Glyph(uint32_t codepoint, float size, float& penX) const;
    float MeasureWidth(std::string_view utf8, float size) const;
    // Decodes the code point at byte i and moves i past it. Invalid UTF-8 reads as U+FFFD
    // and moves past the bad bytes only.
    static uint32_t NextCodepoint(std::string_view utf8, size_t& i);

    static std::string DefaultPath();

private:
    struct Packed {
        uint16_t x0, y0, x1, y1;
        float xoff, yoff, xadvance, xoff2, yoff2;
    };
    const Packed* Find(uint32_t codepoint) const;

    std::vector<uint8_t> pixels;
    std::vector<Packed> ascii;   // 32..126
    std::vector<Packed> latin1;  // 160..255
    int atlasWidth = 0, atlasHeight = 0;
    float bakedHeight = 0, ascent = 0, descent = 0;
};

}  // namespace engine
