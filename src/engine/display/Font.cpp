/*
 * Turns a TrueType file into one coverage atlas plus per-glyph metrics, then answers layout
 * questions from those tables alone. Load has to succeed first: it fills the pixels, both glyph
 * tables and the vertical metrics. Text then flows from NextCodepoint, which decodes UTF-8 one
 * step at a time, to Glyph, which looks the code point up, scales its box and advances the
 * caller's pen. MeasureWidth runs that same path and keeps just the pen.
 */
#include "engine/display/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

#ifndef ENGINE_FONT_DIR
#define ENGINE_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace engine {

std::string Font::DefaultPath() { return std::string(ENGINE_FONT_DIR) + "/DejaVuSans.ttf"; }

// An unreadable or non-TrueType file returns before a member is touched, so an earlier font stays
// usable. A failure while packing empties pixels, which makes IsLoaded false.
bool Font::Load(const std::string& path, float pixelHeight) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Font '" + path + "' cannot be read; install fonts-dejavu-core (scripts/deps does).");
        return false;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        Log::Error("Font '" + path + "' is not a TrueType font.");
        return false;
    }
    atlasWidth = 1024;
    atlasHeight = 1024;
    pixels.assign(static_cast<size_t>(atlasWidth) * atlasHeight, 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, pixels.data(), atlasWidth, atlasHeight, 0, 2, nullptr)) {
        pixels.clear();
        return false;
    }
    // Two samples across and one down: atlas boxes come out about twice as wide as the glyph they
    // show.
    stbtt_PackSetOversampling(&pack, 2, 1);
    // The sizes must match the ranges below: 32..126 is 95 code points and 160..255 is 96.
    std::vector<stbtt_packedchar> a(95), l(96);
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = pixelHeight;
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = 95;
    ranges[0].chardata_for_range = a.data();
    ranges[1].font_size = pixelHeight;
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = 96;
    ranges[1].chardata_for_range = l.data();
    const int ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    if (!ok) {
        Log::Error("Font '" + path + "' did not fit its atlas.");
        pixels.clear();
        return false;
    }
    auto convert = [](const stbtt_packedchar& c) {
        return Packed{c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xadvance, c.xoff2, c.yoff2};
    };
    ascii.clear();
    latin1.clear();
    for (const auto& c : a) ascii.push_back(convert(c));
    for (const auto& c : l) latin1.push_back(convert(c));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    ascent = static_cast<float>(asc) * scale;
    // Font units grow upward, so descent is normally negative while ascent is positive.
    descent = static_cast<float>(desc) * scale;
    bakedHeight = pixelHeight;
    return true;
}

const Font::Packed* Font::Find(uint32_t cp) const {
    if (cp >= 32 && cp < 127 && !ascii.empty()) return &ascii[cp - 32];
    if (cp >= 160 && cp < 256 && !latin1.empty()) return &latin1[cp - 160];
    // Code points outside both tables, such as 127..159 or U+FFFD, borrow the entry of '?', index
    // 63 - 32 = 31. Null means no table was filled.
    return ascii.empty() ? nullptr : &ascii['?' - 32];
}

GlyphQuad Font::Glyph(uint32_t codepoint, float size, float& penX) const {
    GlyphQuad q{};
    const Packed* p = Find(codepoint);
    // Leaves the pen alone and avoids dividing by a bakedHeight that is still 0.
    if (!p) return q;
    // Baked at 48 and asked for 24, s is 0.5, so an advance of 30 moves the pen by 15.
    const float s = size / bakedHeight;
    q.min = {penX + p->xoff * s, p->yoff * s};
    q.max = {penX + p->xoff2 * s, p->yoff2 * s};
    q.uvMin = {static_cast<float>(p->x0) / atlasWidth, static_cast<float>(p->y0) / atlasHeight};
    q.uvMax = {static_cast<float>(p->x1) / atlasWidth, static_cast<float>(p->y1) / atlasHeight};
    penX += p->xadvance * s;
    return q;
}

uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    constexpr uint32_t REPLACEMENT = 0xFFFD;
    // At the end i does not move, so a loop has to test i against the size itself.
    if (i >= s.size()) return REPLACEMENT;
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // A broken sequence is one U+FFFD and ends before the byte that broke it, so a stray or
    // cut-short byte never eats the newline or letter after it.
    int extra = 0;
    uint32_t cp = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        cp = c & 0x0F;
        if (c == 0xE0) low = 0xA0;   // overlong
        if (c == 0xED) high = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        cp = c & 0x07;
        if (c == 0xF0) low = 0x90;   // overlong
        if (c == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return REPLACEMENT;  // a continuation byte without a lead, or a lead never used
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return REPLACEMENT;
        const auto b = static_cast<unsigned char>(s[i]);
        // Only the second byte has the narrowed range. For E2 82 41 the third byte fails and i
        // stays on it, so the next call returns 'A'.
        if (b < (k == 0 ? low : 0x80) || b > (k == 0 ? high : 0xBF)) return REPLACEMENT;
        // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

float Font::MeasureWidth(std::string_view utf8, float size) const {
    float pen = 0;
    for (size_t i = 0; i < utf8.size();) Glyph(NextCodepoint(utf8, i), size, pen);
    return pen;
}

}  // namespace engine
