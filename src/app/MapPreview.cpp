/*
 * Draws a map layout from above into a pixel buffer in memory and saves it as a PNG. RunMapPreview
 * finds and loads the content, picks the layout, loads a font and hands all of it to
 * MapPreview::Draw. Draw fits the floor's bounds into the picture, turns metres into pixels
 * through View and paints onto a Canvas from back to front, so the order of its loops decides what
 * covers what. The legend goes into a strip below the map. Without a font the shapes are still
 * drawn and the texts are left out.
 */
#include "app/MapPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/DataBoot.h"
#include "data/DesignLoader.h"
#include "data/GameDatabase.h"
#include "data/MapLayoutData.h"
#include "engine/display/Font.h"
#include "engine/display/Screenshot.h"

namespace holdout {

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

// Takes 0xRRGGBB; each cast keeps the lowest byte of the shifted value. For 0xE03C31 the shift by
// 8 gives 0xE03C, of which 0x3C remains, so the result is 224, 60, 49.
constexpr Rgba Hex(uint32_t rgb, uint8_t a = 255) {
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), a};
}

constexpr Rgba INK = Hex(0x15181D);
constexpr Rgba WHITE = Hex(0xFFFFFF);
constexpr Rgba ROOM_EDGE = Hex(0x2B2F36, 160);
constexpr Rgba CLOSED_HATCH = Hex(0x000000, 40);
constexpr Rgba SPAWN = Hex(0xE03C31, 90);
constexpr Rgba SPAWN_EDGE = Hex(0xE03C31);
constexpr Rgba BARRIER = Hex(0xA0703C);
constexpr Rgba BLOCKER = Hex(0xF2C14E, 210);
constexpr Rgba STAT = Hex(0xE74C3C);
constexpr Rgba GUN = Hex(0x3498DB);
constexpr Rgba DEFENSE = Hex(0x8E6E3C);
constexpr Rgba LOCKER = Hex(0x8C5CD9);
constexpr Rgba GUARD = Hex(0x1ABC9C);
constexpr Rgba TRAP = Hex(0xE8A317);
constexpr Rgba CHEST = Hex(0x9A6232);
constexpr Rgba DRONE_CHEST = Hex(0x4A6FA5);
constexpr Rgba PAD = Hex(0x7B5CFF);
constexpr Rgba PEDESTAL = Hex(0x5AC8FA);
constexpr Rgba START = Hex(0xFFFFFF);
constexpr Rgba LEGEND_BG = Hex(0x1E2228);

// Pixels are stored row by row from the top, four bytes each. All drawing ends in Blend, which
// clips to the canvas and leaves the alpha byte at the 255 set here, so the picture stays opaque.
class Canvas {
public:
    // The cast to size_t comes before the multiplications, so the byte count is not computed in
    // int. The alpha of `fill` is ignored.
    Canvas(int w, int h, Rgba fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4) {
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = fill.r;
            pixels[i + 1] = fill.g;
            pixels[i + 2] = fill.b;
            pixels[i + 3] = 255;
        }
    }

    // Moves each channel towards the colour by alpha times coverage, then drops the fraction. With
    // alpha 90 the share is 0.353, so a channel of 100 drawn over with 224 becomes 143.76 and is
    // stored as 143. Coverage must lie between 0 and 1, or the result can leave the byte's range.
    void Blend(int x, int y, Rgba c, float coverage = 1.0f) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const float a = (c.a / 255.0f) * coverage;
        uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = static_cast<uint8_t>(p[0] + (c.r - p[0]) * a);
        p[1] = static_cast<uint8_t>(p[1] + (c.g - p[1]) * a);
        p[2] = static_cast<uint8_t>(p[2] + (c.b - p[2]) * a);
    }
    // Pixels [x0, x1) x [y0, y1).
    void Rect(float x0, float y0, float x1, float y1, Rgba c) {
        // The corners may come in either order, and the area grows outwards to whole pixels: x
        // from 10.2 to 12.5 fills columns 10, 11 and 12. Thin shapes therefore never vanish
        // between two pixels.
        const int i0 = static_cast<int>(std::floor(std::min(x0, x1))),
                  i1 = static_cast<int>(std::ceil(std::max(x0, x1)));
        const int k0 = static_cast<int>(std::floor(std::min(y0, y1))),
                  k1 = static_cast<int>(std::ceil(std::max(y0, y1)));
        // The loops are cut to the canvas up front, so a rectangle that lies far outside costs no
        // time per pixel.
        for (int k = std::max(k0, 0); k < std::min(k1, height); ++k)
            for (int i = std::max(i0, 0); i < std::min(i1, width); ++i) Blend(i, k, c);
    }
    // The border lies inside the rectangle: with y0 = 10, y1 = 50 and t = 2 the bands are 10 to 12
    // and 48 to 50. This needs x0 <= x1 and y0 <= y1, or the bands fall outside. Corners are
    // painted twice, so a translucent colour is denser there.
    void Frame(float x0, float y0, float x1, float y1, float t, Rgba c) {
        Rect(x0, y0, x1, y0 + t, c);
        Rect(x0, y1 - t, x1, y1, c);
        Rect(x0, y0, x0 + t, y1, c);
        Rect(x1 - t, y0, x1, y1, c);
    }
    void Disc(float cx, float cy, float radius, Rgba c) {
        for (int k = static_cast<int>(cy - radius - 1); k <= static_cast<int>(cy + radius + 1); ++k)
            for (int i = static_cast<int>(cx - radius - 1); i <= static_cast<int>(cx + radius + 1); ++i) {
                // Distance is taken from the pixel's centre to give a soft rim. For radius 10, a
                // pixel at distance 9.5 is fully covered, one at 10 gets half and one at 10.5 gets
                // nothing. The loops reach one pixel further so that the rim is not cut off.
                const float d = std::hypot(i + 0.5f - cx, k + 0.5f - cy);
                if (d <= radius + 0.5f) Blend(i, k, c, std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
            }
    }
    void Line(float x0, float y0, float x1, float y1, float t, Rgba c) {
        // The line is a row of squares of side t, about a pixel apart: a length of 10.7 gives 10
        // steps and 11 squares. The minimum length of 1 keeps a line with equal ends visible.
        // Neighbouring squares overlap, so a translucent line comes out denser than its alpha
        // alone suggests.
        const float len = std::max(std::hypot(x1 - x0, y1 - y0), 1.0f);
        const int steps = static_cast<int>(len);
        for (int s = 0; s <= steps; ++s) {
            const float f = static_cast<float>(s) / static_cast<float>(std::max(steps, 1));
            Rect(x0 + (x1 - x0) * f - t / 2, y0 + (y1 - y0) * f - t / 2, x0 + (x1 - x0) * f + t / 2,
                 y0 + (y1 - y0) * f + t / 2, c);
        }
    }

    // Text centred on (cx, cy), `size` pixels tall, over a dark halo so it reads on any floor.
    void Text(const engine::Font& font, const std::string& text, float cx, float cy, float size, Rgba c,
              bool halo = true) {
        if (!font.IsLoaded() || text.empty()) return;
        const float w = font.MeasureWidth(text, size);
        // Glyph quads are measured from the baseline, so it is set below the centre to make the
        // letters look centred: 7 pixels lower at size 20.
        const float baseline = cy + size * 0.35f;
        if (halo) Rect(cx - w / 2 - 3, cy - size * 0.6f, cx + w / 2 + 3, cy + size * 0.55f, Hex(0x000000, 110));
        float pen = cx - w / 2;
        // The loop has no increment because NextCodepoint moves `i` past the character it reads,
        // which may take several bytes. Glyph likewise moves `pen` on to the next character.
        for (size_t i = 0; i < text.size();) {
            const engine::GlyphQuad q = font.Glyph(engine::Font::NextCodepoint(text, i), size, pen);
            const float gw = q.max.x - q.min.x, gh = q.max.y - q.min.y;
            // Glyphs without an area, such as a space, have nothing to paint, and skipping them
            // also keeps gw and gh from being zero in the divisions below. The pen has already
            // moved, so the gap remains.
            if (gw <= 0 || gh <= 0) continue;
            for (int k = static_cast<int>(std::floor(baseline + q.min.y));
                 k < static_cast<int>(std::ceil(baseline + q.max.y)); ++k)
                for (int i2 = static_cast<int>(std::floor(q.min.x)); i2 < static_cast<int>(std::ceil(q.max.x)); ++i2) {
                    // Maps the centre of the picture's pixel back to a place in the atlas, which
                    // lets one atlas serve all text sizes.
                    const float u = q.uvMin.x + (q.uvMax.x - q.uvMin.x) * ((i2 + 0.5f - q.min.x) / gw);
                    const float v = q.uvMin.y + (q.uvMax.y - q.uvMin.y) * ((k + 0.5f - baseline - q.min.y) / gh);
                    // The nearest atlas pixel is taken. The clamp is needed at the far edge, where
                    // u = 1 would give AtlasWidth(), one past the last column.
                    const int ax = std::clamp(static_cast<int>(u * font.AtlasWidth()), 0, font.AtlasWidth() - 1);
                    const int ay = std::clamp(static_cast<int>(v * font.AtlasHeight()), 0, font.AtlasHeight() - 1);
                    // The atlas holds one byte per pixel, used as coverage, so the text takes its
                    // colour from `c`.
                    const uint8_t alpha = font.AtlasPixels()[static_cast<size_t>(ay) * font.AtlasWidth() + ax];
                    if (alpha) Blend(i2, k, c, alpha / 255.0f);
                }
        }
    }

    int width, height;
    std::vector<uint8_t> pixels;
};

// Metres on the ground to pixels of the picture.
struct View {
    float scale = 1.0f;
    float minX = 0.0f, maxZ = 0.0f;
    float X(float x) const { return MapPreview::MARGIN + (x - minX) * scale; }
    // Picture rows grow downwards while z grows upwards on the map, hence the flip. With maxZ = 20
    // and scale 10, z = 15 lands 50 pixels below the top margin.
    float Y(float z) const { return MapPreview::MARGIN + (maxZ - z) * scale; }
};

Rgba StationColor(LayoutStationKind kind) {
    switch (kind) {
        case LayoutStationKind::Stat: return STAT;
        case LayoutStationKind::Gun: return GUN;
        case LayoutStationKind::Defense: return DEFENSE;
        case LayoutStationKind::Locker: return LOCKER;
    }
    // Reached only by a value outside the listed kinds. The switch has no default, so compilers
    // that check enum switches can point out a kind added later; StationName is built the same
    // way.
    return WHITE;
}

const char* StationName(LayoutStationKind kind) {
    switch (kind) {
        case LayoutStationKind::Stat: return "STAT";
        case LayoutStationKind::Gun: return "GUN";
        case LayoutStationKind::Defense: return "DEFENCE";
        case LayoutStationKind::Locker: return "WARDROBE";
    }
    return "?";
}

void DrawLegend(Canvas& c, const engine::Font& font, const MapLayoutData& m, int top) {
    c.Rect(0, static_cast<float>(top), static_cast<float>(c.width), static_cast<float>(c.height), LEGEND_BG);
    const float size = 15.0f;
    struct Key {
        Rgba color;
        const char* text;
    };
    const Key keys[] = {{SPAWN_EDGE, "S spawn box"},
                        {BARRIER, "B barrier"},
                        {BLOCKER, "blocker: price > room"},
                        {GUARD, "G guard post"},
                        {TRAP, "T trap"},
                        {CHEST, "C chest"},
                        {PAD, "P pad > partner"},
                        {PEDESTAL, "weapon pedestal"},
                        {START, "player start"}};
    const int columns = 3;
    const float cell = static_cast<float>(c.width) / columns;
    for (size_t i = 0; i < std::size(keys); ++i) {
        // Keys fill the rows from left to right: index 4 goes to column 1, row 1, at x = 14 + cell
        // and y = top + 68. A tenth key would open a fourth row at top + 116, which has to fit
        // into LEGEND_HEIGHT.
        const float x = 14 + cell * static_cast<float>(i % columns);
        const float y = static_cast<float>(top) + 44 + 24 * static_cast<float>(i / columns);
        c.Rect(x, y - 7, x + 14, y + 7, keys[i].color);
        // Text is centred on its x, so half the measured width is added to make the entries start
        // at the same distance from their swatches.
        c.Text(font, keys[i].text, x + 22 + font.MeasureWidth(keys[i].text, size) / 2, y, size, WHITE, false);
    }
    c.Text(font,
           "Environment " + std::to_string(m.environment) + "  (" + std::to_string(m.rooms.size()) + " rooms, " +
               std::to_string(m.barriers.size()) + " barriers, 1 m = " + std::to_string(MapPreview::PIXELS_PER_METRE) +
               " px)",
           static_cast<float>(c.width) / 2, static_cast<float>(top) + 18, 17, WHITE, false);
}

}  // namespace

MapPreview::Picture MapPreview::Draw(const MapLayoutData& m, const engine::Font& font,
                                     const std::vector<std::string>& weaponNames) {
    // Starts from the first floor piece, not from an empty rectangle at the origin, which would
    // stretch the picture to include 0, 0 on a map that lies elsewhere.
    LayoutRect bounds = m.floor.empty() ? LayoutRect{} : m.floor[0];
    for (const LayoutRect& f : m.floor) {
        bounds.min = {std::min(bounds.min.x, f.min.x), std::min(bounds.min.z, f.min.z)};
        bounds.max = {std::max(bounds.max.x, f.max.x), std::max(bounds.max.z, f.max.z)};
    }
    View v;
    v.minX = bounds.min.x;
    v.maxZ = bounds.max.z;
    // At least 1 m each way, so that a layout without floor does not divide by zero below or give
    // an empty canvas.
    const float spanX = std::max(bounds.max.x - bounds.min.x, 1.0f),
                spanZ = std::max(bounds.max.z - bounds.min.z, 1.0f);
    // Uses the full scale unless the longer side would not fit. If 2000 pixels were left for a
    // span of 250 m, the scale could be at most 8 pixels per metre. Margins and legend are taken
    // off first, because they are added to the picture again below.
    v.scale = std::min(static_cast<float>(PIXELS_PER_METRE),
                       static_cast<float>(MAX_SIDE - 2 * MARGIN - LEGEND_HEIGHT) / std::max(spanX, spanZ));
    const int w = static_cast<int>(std::ceil(spanX * v.scale)) + 2 * MARGIN;
    const int mapH = static_cast<int>(std::ceil(spanZ * v.scale)) + 2 * MARGIN;
    Canvas c(w, mapH + LEGEND_HEIGHT, Hex(m.palette.surround));
    // Passes max.z before min.z because the larger z is the upper edge in the picture. The Frame
    // calls below need the same order.
    const auto rect = [&](const LayoutRect& r, Rgba color) {
        c.Rect(v.X(r.min.x), v.Y(r.max.z), v.X(r.max.x), v.Y(r.min.z), color);
    };
    const auto around = [&](LayoutPoint p, LayoutPoint half) {
        return LayoutRect{{p.x - half.x, p.z - half.z}, {p.x + half.x, p.z + half.z}};
    };
    // Text follows the scale but stays at 11 pixels or more: a scale of 20 gives 15, while a scale
    // of 10 would give 7.5 and is raised to 11.
    const float label = std::max(11.0f, v.scale * 0.75f);

    for (const LayoutRect& f : m.floor) rect(f, Hex(m.palette.ground));
    for (const LayoutRoom& r : m.rooms) {
        rect(r.area, Hex(r.id % 2 ? m.palette.roomFloorAlt : m.palette.roomFloor));
        // Each hatch line rises at 45 degrees from x = d on the bottom edge and is cut to the
        // room. The first d lies one room depth to the left, so that the upper left corner is
        // hatched too. In a room with x 0 to 10 and z 0 to 6, d = -3 runs from (0, 3) to (3, 6)
        // and d = 6 from (6, 0) to (10, 4).
        if (!r.openAtStart)  // closed rooms hatched, as the game covers them
            for (float d = r.area.min.x - (r.area.max.z - r.area.min.z); d < r.area.max.x; d += 1.5f)
                c.Line(v.X(std::max(d, r.area.min.x)), v.Y(r.area.min.z + std::max(0.0f, r.area.min.x - d)),
                       v.X(std::min(d + (r.area.max.z - r.area.min.z), r.area.max.x)),
                       v.Y(std::min(r.area.max.z, r.area.min.z + (r.area.max.x - d))), 1.5f, CLOSED_HATCH);
        c.Frame(v.X(r.area.min.x), v.Y(r.area.max.z), v.X(r.area.max.x), v.Y(r.area.min.z), 1, ROOM_EDGE);
    }
    // Spawn boxes go under props and walls, each with a thin line to the barrier it belongs to.
    // The barriers and the labels follow in a later loop so that those shapes do not cover them.
    for (const LayoutBarrier& b : m.barriers) {
        rect(around(b.spawnBox.center, b.spawnBox.halfSize), SPAWN);
        const LayoutRect box = around(b.spawnBox.center, b.spawnBox.halfSize);
        c.Frame(v.X(box.min.x), v.Y(box.max.z), v.X(box.max.x), v.Y(box.min.z), 2, SPAWN_EDGE);
        c.Line(v.X(b.spawnBox.center.x), v.Y(b.spawnBox.center.z), v.X(b.position.x), v.Y(b.position.z), 1.0f,
               Hex(0xE03C31, 120));
    }
    for (const LayoutProp& q : m.props) {
        const LayoutRect f = around(q.position, {q.size.x / 2, q.size.z / 2});
        const bool round =
            q.kind == LayoutPropKind::Tree || q.kind == LayoutPropKind::Rock || q.kind == LayoutPropKind::Barrel;
        const Rgba fill = q.kind == LayoutPropKind::Tree   ? Hex(m.palette.foliage)
                          : q.kind == LayoutPropKind::Rock ? Hex(0x8A8D91)
                          : q.kind == LayoutPropKind::Hay  ? Hex(0xD8B548)
                                                           : Hex(m.palette.prop);
        // The smaller side sets the diameter, so the disc stays within the prop's footprint. Round
        // props get no frame.
        if (round) c.Disc(v.X(q.position.x), v.Y(q.position.z), std::min(q.size.x, q.size.z) * v.scale / 2, fill);
        else rect(f, fill);
        if (!round) c.Frame(v.X(f.min.x), v.Y(f.max.z), v.X(f.max.x), v.Y(f.min.z), 1, Hex(m.palette.propAccent));
    }
    for (const LayoutWall& wl : m.walls) {
        const float t = wl.thickness / 2;
        // Walls are taken to run along one axis. Equal z values mean a wall along x; any other
        // wall is drawn along z at from.x, so to.x is then ignored. The min and max calls allow
        // the ends in either order.
        const LayoutRect f = wl.from.z == wl.to.z ? LayoutRect{{std::min(wl.from.x, wl.to.x), wl.from.z - t},
                                                               {std::max(wl.from.x, wl.to.x), wl.from.z + t}}
                                                  : LayoutRect{{wl.from.x - t, std::min(wl.from.z, wl.to.z)},
                                                               {wl.from.x + t, std::max(wl.from.z, wl.to.z)}};
        rect(f, Hex(m.palette.wall));
        c.Frame(v.X(f.min.x), v.Y(f.max.z), v.X(f.max.x), v.Y(f.min.z), 1, INK);
    }
    // In the room's top left corner, clear of the doorways' prices in the middle of its edges.
    for (const LayoutRoom& r : m.rooms) {
        const std::string name = "ROOM " + std::to_string(r.id) + (r.openAtStart ? " (open)" : "");
        // The name is centred by Text, so half its width plus 10 pixels is added to keep its left
        // end 10 pixels inside the room.
        const float width = font.IsLoaded() ? font.MeasureWidth(name, label * 1.2f) : 0.0f;
        c.Text(font, name, v.X(r.area.min.x) + width / 2 + 10, v.Y(r.area.max.z) + label * 2.2f, label * 1.2f, WHITE);
    }
    for (const LayoutBarrier& b : m.barriers) {
        const LayoutPoint f = MapLayoutData::Direction(b.facing);
        // A barrier lies across the direction it faces. One of width 4 facing along x is drawn 0.5
        // m thick in x and 4 m long in z. Its label sits 1.2 m ahead on the facing side, clear of
        // the bar.
        const LayoutPoint half = f.x != 0 ? LayoutPoint{0.25f, b.width / 2} : LayoutPoint{b.width / 2, 0.25f};
        rect(around(b.position, half), BARRIER);
        c.Text(font, "B" + std::to_string(b.id), v.X(b.position.x + f.x * 1.2f), v.Y(b.position.z + f.z * 1.2f), label,
               WHITE);
        c.Text(font, "S" + std::to_string(b.id), v.X(b.spawnBox.center.x), v.Y(b.spawnBox.center.z), label, WHITE);
    }
    for (const LayoutBlocker& b : m.blockers) {
        const LayoutRect f = around(b.position, {b.size.x / 2, b.size.z / 2});
        rect(f, BLOCKER);
        c.Frame(v.X(f.min.x), v.Y(f.max.z), v.X(f.max.x), v.Y(f.min.z), 2, INK);
        // A price of 250 that opens room 3 reads "250 > R3".
        c.Text(font, std::to_string(b.goldRequired) + " > R" + std::to_string(b.nextRoomID), v.X(b.position.x),
               v.Y(b.position.z), label, Hex(0xFFE08A));
    }
    const float zone = 1.2f * v.scale;  // a station's zone is 2.4 m across
    for (const LayoutStation& s : m.stations) {
        const float x = v.X(s.position.x), y = v.Y(s.position.z);
        Rgba fill = StationColor(s.kind);
        // The see-through fill lets the floor show. The frame asks StationColor again because it
        // needs the full alpha.
        fill.a = 170;
        c.Rect(x - zone, y - zone, x + zone, y + zone, fill);
        c.Frame(x - zone, y - zone, x + zone, y + zone, 2, StationColor(s.kind));
        c.Text(font, StationName(s.kind), x, y, label, WHITE);
    }
    for (const LayoutGuardPost& g : m.guardPosts) {
        c.Disc(v.X(g.position.x), v.Y(g.position.z), 0.9f * v.scale, GUARD);
        c.Text(font, "G" + std::to_string(g.id), v.X(g.position.x), v.Y(g.position.z), label, WHITE);
    }
    for (const LayoutTrap& t : m.traps) {
        const float x = v.X(t.position.x), y = v.Y(t.position.z), h = 0.8f * v.scale;
        c.Rect(x - h, y - h, x + h, y + h, TRAP);
        c.Line(x - h, y - h, x + h, y + h, 2, INK);
        c.Line(x - h, y + h, x + h, y - h, 2, INK);
        c.Text(font, "T" + std::to_string(t.id), x, y, label, WHITE);
    }
    for (const LayoutChest& ch : m.chests) {
        const float x = v.X(ch.position.x), y = v.Y(ch.position.z), h = 0.6f * v.scale;
        const bool drone = ch.chestType == ChestType::DroneChest;
        c.Rect(x - h * 1.3f, y - h, x + h * 1.3f, y + h, drone ? DRONE_CHEST : CHEST);
        c.Frame(x - h * 1.3f, y - h, x + h * 1.3f, y + h, 2, Hex(0xF2C14E));
        c.Text(font, "C" + std::to_string(ch.id) + (drone ? " drone" : " " + std::to_string(ch.goldRewardAmount) + "g"),
               x, y + h + label * 0.6f, label, WHITE);
    }
    for (const LayoutTeleportPad& p : m.teleportPads) {
        c.Disc(v.X(p.position.x), v.Y(p.position.z), 0.8f * v.scale, PAD);
        c.Text(font, "P" + std::to_string(p.id) + ">" + std::to_string(p.partner), v.X(p.position.x), v.Y(p.position.z),
               label, WHITE);
    }
    for (const LayoutPedestal& p : m.weaponPedestals) {
        // The ID is used as an index into the names. With five names, ID 7 is out of range and is
        // labelled "weapon 7".
        const size_t id = static_cast<size_t>(p.weaponID);
        c.Disc(v.X(p.position.x), v.Y(p.position.z), 0.5f * v.scale, PEDESTAL);
        c.Text(font, id < weaponNames.size() ? weaponNames[id] : "weapon " + std::to_string(id), v.X(p.position.x),
               v.Y(p.position.z) + 0.5f * v.scale + label * 0.6f, label, WHITE);
    }
    // Drawn after all other map items, so the start stays visible even when something shares its
    // place.
    c.Disc(v.X(m.playerStart.x), v.Y(m.playerStart.z), 0.45f * v.scale, START);
    c.Disc(v.X(m.playerStart.x), v.Y(m.playerStart.z), 0.25f * v.scale, INK);
    // Comes after the map so that its background covers anything that spilled below mapH.
    DrawLegend(c, font, m, mapH);

    Picture out;
    out.width = c.width;
    out.height = c.height;
    // Moves the buffer out to avoid copying the picture; the canvas must not be drawn on after
    // this.
    out.rgba = std::move(c.pixels);
    return out;
}

// Returns 2 when no content folder is found, 1 when the content, the layout or the writing fails,
// and 0 once the picture is saved.
int RunMapPreview(const Options& options) {
    std::string error;
    const std::string dir = ResolveContentDir(options, error);
    if (dir.empty()) {
        std::fprintf(stderr, "holdout: %s\n", error.c_str());
        return 2;
    }
    DesignContent design;
    std::vector<std::string> errors;
    if (!DesignLoader::LoadDirectory(dir, design, errors)) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::fprintf(stderr, "holdout: map-preview: the content in %s does not pass validate-content\n", dir.c_str());
        return 1;
    }
    // A negative number becomes a huge size_t here, so the single bound test below refuses it as
    // well. A slot within the range may still be null and is tested separately.
    const size_t env = static_cast<size_t>(options.previewEnvironment);
    if (env >= design.mapLayouts.size() || !design.mapLayouts[env]) {
        std::fprintf(stderr, "holdout: map-preview: environment %zu has no map layout in %s\n", env, dir.c_str());
        return 1;
    }
    std::vector<std::string> weaponNames;
    // The order of the list must be kept, because Draw looks names up by weapon ID. Without a
    // database the list stays empty and pedestals show their number.
    if (design.gameDatabase)
        for (const auto& weapon : design.gameDatabase->weaponList) weaponNames.push_back(weapon.itemName);
    engine::Font font;
    if (!font.Load(engine::Font::DefaultPath(), 32.0f))
        std::fprintf(stderr, "holdout: map-preview: no font at %s; the map is drawn without texts\n",
                     engine::Font::DefaultPath().c_str());
    const MapPreview::Picture picture = MapPreview::Draw(*design.mapLayouts[env], font, weaponNames);
    if (!engine::WritePng(options.previewFile, picture.width, picture.height, picture.rgba, error)) {
        std::fprintf(stderr, "holdout: map-preview: %s\n", error.c_str());
        return 1;
    }
    std::printf("map-preview: environment %zu (%s) drawn to %s, %d x %d px\n", env,
                design.mapLayouts[env]->file.c_str(), options.previewFile.c_str(), picture.width, picture.height);
    return 0;
}

}  // namespace holdout
