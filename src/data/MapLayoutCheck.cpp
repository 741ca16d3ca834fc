/*
 * Checks a parsed map layout against the design data and against itself, and reports each broken
 * rule through the RecordReader it is given. The work runs in stages: counts and ids first, then
 * references and shapes, and the geometric rules only when both of those hold, because they index
 * lists by id and need well-formed rects without testing again. Wall footprints are computed once
 * and shared by the geometric checks, in the same order as the layout's walls, so one index serves
 * both lists. The last stage rasterizes floor, walls and props into a grid, keeps the cells with
 * enough clearance, and floods it from the player start to prove that spawn boxes and blockers can
 * be reached on foot.
 */
#include "data/MapLayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "engine/nav/NavBuildSettings.h"

namespace {

// Slack for float rounding. The rect tests use it in metres, while Cover and MarkWalkable add it
// to values already divided by the cell size, so there it is a fraction of a cell.
constexpr float EPS = MapLayoutCheck::EPSILON;
constexpr float CELL = MapLayoutCheck::GRID_CELL;

std::string Sub(const std::string& path, const char* key) { return RecordReader::Sub(path, key); }
std::string At(const char* list, size_t i) { return RecordReader::At(list, i); }

// A stream prints up to six significant digits without trailing zeros, so 0.5 reads "0.5" in a
// message where std::to_string would give "0.500000".
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
std::string Show(LayoutPoint p) { return "[" + Num(p.x) + ", " + Num(p.z) + "]"; }
std::string Show(const LayoutRect& r) { return "{min " + Show(r.min) + ", max " + Show(r.max) + "}"; }

// Edges count as inside, and so does a point up to EPS beyond them. Use this where standing on the
// border is fine, such as a point on the seam between two floor rects.
bool Inside(const LayoutRect& r, LayoutPoint p) {
    return p.x >= r.min.x - EPS && p.x <= r.max.x + EPS && p.z >= r.min.z - EPS && p.z <= r.max.z + EPS;
}
// The counterpart of Inside: a point on an edge, or within EPS of it, is out. A point on a wall's
// face is therefore not in the wall, and a point on the border of two rooms is in neither.
bool StrictlyInside(const LayoutRect& r, LayoutPoint p) {
    return p.x > r.min.x + EPS && p.x < r.max.x - EPS && p.z > r.min.z + EPS && p.z < r.max.z - EPS;
}
// Interiors share an area; rects that only touch do not overlap.
bool Overlap(const LayoutRect& a, const LayoutRect& b) {
    // With a ending at x = 4 and b starting at x = 4, the second test asks 4 < 4 - EPS and fails,
    // so neighbours may share an edge. An overlap thinner than EPS passes as touching too.
    return a.min.x < b.max.x - EPS && b.min.x < a.max.x - EPS && a.min.z < b.max.z - EPS && b.min.z < a.max.z - EPS;
}
// Rejects rects of zero width as well as reversed ones. A NaN coordinate also fails, since any
// comparison with NaN is false.
bool Valid(const LayoutRect& r) { return r.min.x < r.max.x && r.min.z < r.max.z; }

// Takes half extents. Callers holding a full size must halve it first, as the blocker and prop
// checks do; spawn boxes already store halfSize.
LayoutRect Box(LayoutPoint center, LayoutPoint half) {
    return {{center.x - half.x, center.z - half.z}, {center.x + half.x, center.z + half.z}};
}

// The comparison is exact, and Footprint takes every other wall as running along z. Shapes rejects
// slanted walls before any check relies on this answer.
bool AlongX(const LayoutWall& w) { return w.from.z == w.to.z; }

// Widens the wall's centre line by half the thickness on each side but does not lengthen its ends:
// from [0, 0] to [4, 0] with thickness 0.5 gives x 0 to 4 and z -0.25 to 0.25. At a corner one
// wall must therefore stop at the other's face, or Overlaps reports the pair. Either order of from
// and to works.
LayoutRect Footprint(const LayoutWall& w) {
    const float t = w.thickness / 2.0f;
    if (AlongX(w)) return {{std::min(w.from.x, w.to.x), w.from.z - t}, {std::max(w.from.x, w.to.x), w.from.z + t}};
    return {{w.from.x - t, std::min(w.from.z, w.to.z)}, {w.from.x + t, std::max(w.from.z, w.to.z)}};
}

// Floor and walls on a grid of GRID_CELL squares over the floor's bounds. A cell is walkable
// when it is floor and no wall or off-floor cell lies within the clearance, the way the
// baked surface keeps an agent's radius off every edge.
class WalkGrid {
public:
    // The floor list must not be empty, because its first rect seeds the bounds; Shapes makes sure
    // of that before Walk builds a grid. The size has to be known before Cover runs, and both the
    // floor and wall flags must be set before MarkWalkable reads them.
    WalkGrid(const std::vector<LayoutRect>& floor, const std::vector<LayoutRect>& walls, float clearance) {
        origin = floor[0].min;
        LayoutPoint top = floor[0].max;
        for (const LayoutRect& f : floor) {
            origin = {std::min(origin.x, f.min.x), std::min(origin.z, f.min.z)};
            top = {std::max(top.x, f.max.x), std::max(top.z, f.max.z)};
        }
        // Rounding up keeps the last strip of floor on the grid when the floor is not a whole
        // number of cells wide. Cells in that strip still count as floor only if their centre is
        // covered.
        nx = static_cast<int>(std::ceil((top.x - origin.x) / CELL));
        nz = static_cast<int>(std::ceil((top.z - origin.z) / CELL));
        std::vector<int32_t> cover;
        Cover(floor, false, cover);
        flags.assign(static_cast<size_t>(nx) * static_cast<size_t>(nz), 0);
        for (size_t c = 0; c < flags.size(); ++c)
            if (cover[c] > 0) flags[c] |= FLOOR;
        // Cover reassigns the whole buffer, so the floor counts do not leak into the wall counts.
        Cover(walls, true, cover);
        for (size_t c = 0; c < flags.size(); ++c)
            if (cover[c] > 0) flags[c] |= WALL;
        MarkWalkable(clearance);
    }

    // These three queries answer false for a cell outside the grid, so callers may pass indices
    // straight from CellOf or CellsIn without clamping them.
    bool Walkable(int i, int k) const { return In(i, k) && (flags[Cell(i, k)] & WALKABLE); }
    bool OnFloor(int i, int k) const { return In(i, k) && (flags[Cell(i, k)] & FLOOR); }
    bool Reached(int i, int k) const { return In(i, k) && (flags[Cell(i, k)] & REACHED); }
    LayoutPoint Centre(int i, int k) const { return {origin.x + (i + 0.5f) * CELL, origin.z + (k + 0.5f) * CELL}; }

    // Floor rather than a plain cast, because a cast rounds toward zero and would put a point just
    // left of the origin into column 0 instead of -1. The result may lie outside the grid.
    void CellOf(LayoutPoint p, int& i, int& k) const {
        i = static_cast<int>(std::floor((p.x - origin.x) / CELL));
        k = static_cast<int>(std::floor((p.z - origin.z) / CELL));
    }

    // Cells whose centres lie in r (at least the cell holding its centre).
    void CellsIn(const LayoutRect& r, int& i0, int& i1, int& k0, int& k1) const {
        // Cell i has its centre at i + 0.5 cells, hence the shift by half. With cells of 0.25 and
        // the origin at 0, a rect from 0.3 to 0.9 gives ceil(0.7) = 1 and floor(3.1) = 3, whose
        // centres are 0.375 and 0.875. The range is not clamped to the grid, so an area reaching
        // past the floor's bounds shows up as cells that are off the floor.
        i0 = static_cast<int>(std::ceil((r.min.x - origin.x) / CELL - 0.5f));
        i1 = static_cast<int>(std::floor((r.max.x - origin.x) / CELL - 0.5f));
        k0 = static_cast<int>(std::ceil((r.min.z - origin.z) / CELL - 0.5f));
        k1 = static_cast<int>(std::floor((r.max.z - origin.z) / CELL - 0.5f));
        // A rect thinner than a cell can fall between two rows of centres and give an empty range.
        // Falling back to the cell under its middle means the caller always has something to test.
        if (i0 > i1 || k0 > k1) {
            CellOf({(r.min.x + r.max.x) / 2.0f, (r.min.z + r.max.z) / 2.0f}, i0, k0);
            i1 = i0;
            k1 = k0;
        }
    }

    // Four-way, so a zombie never squeezes between two corners that touch.
    void FloodFrom(int i, int k) {
        // A blocked start leaves REACHED unset everywhere, so Walk tests the start cell itself
        // before it calls this.
        if (!Walkable(i, k)) return;
        std::vector<size_t> open{Cell(i, k)};
        // Cells are marked when they are pushed, not when they are popped, so none goes on the
        // stack twice and the loop ends after at most one visit per cell.
        flags[open[0]] |= REACHED;
        while (!open.empty()) {
            const size_t c = open.back();
            open.pop_back();
            // Undoes Cell: the index is row times nx plus column, so the remainder is the column
            // and the quotient the row.
            const int ci = static_cast<int>(c % static_cast<size_t>(nx));
            const int ck = static_cast<int>(c / static_cast<size_t>(nx));
            const int next[4][2] = {{ci + 1, ck}, {ci - 1, ck}, {ci, ck + 1}, {ci, ck - 1}};
            for (const auto& n : next) {
                if (!Walkable(n[0], n[1])) continue;
                const size_t d = Cell(n[0], n[1]);
                if (flags[d] & REACHED) continue;
                flags[d] |= REACHED;
                open.push_back(d);
            }
        }
    }

private:
    // Bits of one byte per cell. FLOOR and WALL may both be set, and WALKABLE depends on the
    // neighbours too, so it cannot be worked out from a cell's own two bits.
    static constexpr uint8_t FLOOR = 1, WALL = 2, WALKABLE = 4, REACHED = 8;

    bool In(int i, int k) const { return i >= 0 && k >= 0 && i < nx && k < nz; }
    // Valid only for indices that pass In; a negative one would wrap to a huge value in the cast.
    size_t Cell(int i, int k) const {
        return static_cast<size_t>(k) * static_cast<size_t>(nx) + static_cast<size_t>(i);
    }

    // Counts per cell how many rects cover it: floor by the cell's centre, walls by any overlap
    // with the cell's square (a wall thinner than a cell still blocks). Summed corner marks keep
    // it one pass over the grid whatever the number of rects.
    void Cover(const std::vector<LayoutRect>& rects, bool touching, std::vector<int32_t>& cover) const {
        // One extra column and row hold the closing marks at i1 + 1 and k1 + 1 for a rect that
        // reaches the grid's last cell.
        const size_t w = static_cast<size_t>(nx) + 1;
        std::vector<int32_t> marks(w * (static_cast<size_t>(nz) + 1), 0);
        for (const LayoutRect& r : rects) {
            int i0, i1, k0, k1;
            if (touching) {
                // EPS keeps a wall that ends exactly on a cell line from spilling into the next
                // cell through rounding. With cells of 0.25, a wall from 0.5 to 0.75 gives floor(2
                // + EPS) = 2 and ceil(3 - EPS) - 1 = 2, so it blocks cell 2 alone.
                i0 = static_cast<int>(std::floor((r.min.x - origin.x) / CELL + EPS));
                i1 = static_cast<int>(std::ceil((r.max.x - origin.x) / CELL - EPS)) - 1;
                k0 = static_cast<int>(std::floor((r.min.z - origin.z) / CELL + EPS));
                k1 = static_cast<int>(std::ceil((r.max.z - origin.z) / CELL - EPS)) - 1;
            } else {
                i0 = static_cast<int>(std::ceil((r.min.x - origin.x) / CELL - 0.5f));
                i1 = static_cast<int>(std::floor((r.max.x - origin.x) / CELL - 0.5f));
                k0 = static_cast<int>(std::ceil((r.min.z - origin.z) / CELL - 0.5f));
                k1 = static_cast<int>(std::floor((r.max.z - origin.z) / CELL - 0.5f));
            }
            // Clipped to the grid before marking, since walls and props may stick out past the
            // floor's bounds. A rect wholly outside ends up with an empty range and is skipped.
            i0 = std::max(i0, 0);
            k0 = std::max(k0, 0);
            i1 = std::min(i1, nx - 1);
            k1 = std::min(k1, nz - 1);
            if (i0 > i1 || k0 > k1) continue;
            const auto at = [w](int i, int k) { return static_cast<size_t>(k) * w + static_cast<size_t>(i); };
            // A rect over columns 1 to 2 and rows 1 to 2 puts +1 at (1, 1), -1 at (3, 1), -1 at
            // (1, 3) and +1 at (3, 3). The last one cancels the overlap of the two negative marks,
            // so the sum is back to 0 beyond the rect.
            marks[at(i0, k0)] += 1;
            marks[at(i1 + 1, k0)] -= 1;
            marks[at(i0, k1 + 1)] -= 1;
            marks[at(i1 + 1, k1 + 1)] += 1;
        }
        cover.assign(static_cast<size_t>(nx) * static_cast<size_t>(nz), 0);
        // Adds the running sum of this row's marks to the finished count of the cell above. For
        // the rect above, row 1 becomes 0, 1, 1, 0; row 2 has no marks and copies it; in row 3 the
        // marks sum to 0, -1, -1, 0 and bring the count back to 0. Rows must go in rising order
        // because each needs the one before.
        for (int k = 0; k < nz; ++k) {
            int32_t row = 0;
            for (int i = 0; i < nx; ++i) {
                row += marks[static_cast<size_t>(k) * w + static_cast<size_t>(i)];
                cover[Cell(i, k)] = row + (k > 0 ? cover[Cell(i, k - 1)] : 0);
            }
        }
    }

    // Spreads every blocked cell over the clearance disk; blocked cells are few (walls and
    // edges), so this costs far less than testing the disk around every cell. The grid's own
    // border counts as off the floor.
    void MarkWalkable(float clearance) {
        const int reach = static_cast<int>(std::ceil(clearance / CELL));
        // Distances are compared squared and in cells. A clearance of 0.5 with cells of 0.25 gives
        // a limit of 4 and a reach of 2, and the disk holds 13 offsets: the cell itself, its 8
        // neighbours, and the 4 cells two steps away along an axis.
        const float limit = (clearance / CELL) * (clearance / CELL);
        std::vector<std::pair<int, int>> disk;
        for (int di = -reach; di <= reach; ++di)
            for (int dk = -reach; dk <= reach; ++dk)
                if (static_cast<float>(di * di + dk * dk) <= limit + EPS) disk.emplace_back(di, dk);
        // The largest whole number of cells within the clearance, 2 in the example above. Leaving
        // out that many rows and columns at each border has the same effect as spreading from a
        // ring of blocked cells around the grid, which has no cells of its own to spread from.
        const int margin = static_cast<int>(std::floor(std::sqrt(limit + EPS)));
        std::vector<uint8_t> near(flags.size(), 0);
        for (int k = 0; k < nz; ++k)
            for (int i = 0; i < nx; ++i) {
                // Free only when FLOOR is set and WALL is not; a hole in the floor blocks its
                // surroundings just as a wall does.
                if ((flags[Cell(i, k)] & (FLOOR | WALL)) == FLOOR) continue;
                for (const auto& [di, dk] : disk)
                    if (In(i + di, k + dk)) near[Cell(i + di, k + dk)] = 1;
            }
        for (int k = margin; k < nz - margin; ++k)
            for (int i = margin; i < nx - margin; ++i)
                if (!near[Cell(i, k)]) flags[Cell(i, k)] |= WALKABLE;
    }

    LayoutPoint origin;
    int nx = 0, nz = 0;
    std::vector<uint8_t> flags;
};

// Holds references to the reader, the layout and the expectation, so all three must outlive it;
// MapLayoutCheck::Run builds one for a single call. The methods after Shapes rely on the order in
// Run and do not repeat its guards.
class Checker {
public:
    Checker(RecordReader& reader, const MapLayoutData& layout, const MapLayoutExpectation& expectation)
        : r(reader), m(layout), e(expectation) {
        // The radius and voxel come from the default bake settings, so a change to those defaults
        // moves the checks along with it. Footprints are taken from walls not yet checked, which
        // is harmless because none is read until Shapes has passed.
        const engine::NavBuildSettings bake;
        clearance = bake.agentRadius;
        voxel = bake.cellSize;
        for (const LayoutWall& w : m.walls) walls.push_back(Footprint(w));
    }

    void Run() {
        AgainstDesign();
        Ids();
        // Both results are stored before either is tested, so a bad reference does not hide the
        // shape errors in the same report. Joining the calls with && would skip the second one.
        const bool references = References();
        const bool shapes = Shapes();
        if (shapes) Overlaps();
        // From here on, room, barrier and partner ids are used as indices without a range test,
        // and the grid needs a floor rect to start from. Going on after a failure would read
        // outside the lists.
        if (!references || !shapes) return;
        RoomsAndBlockers();
        Barriers();
        Places();
        Props();
        // Walk needs a start cell that means something, so it is left out when the player start
        // itself is wrong.
        if (PlayerStart()) Walk();
    }

private:
    void AgainstDesign() {
        const std::string named =
            " (the layout of environment " + std::to_string(e.environment) + ", named by " + e.namedBy + ")";
        if (m.environment != e.environment)
            r.Rule("environment",
                   "expected " + std::to_string(e.environment) + named + ", found " + std::to_string(m.environment));
        // The saved defaults have one entry per object of the map, so a layout with more or fewer
        // objects would not line up with them by index.
        const auto count = [&](size_t have, size_t want, const char* list, const char* saved) {
            r.Exactly(have, want, list, std::string("one per ") + saved + " entry of " + e.defaultsAt);
        };
        count(m.rooms.size(), e.defaults.roomSaveDatas.size(), "rooms", "roomSaveDatas");
        count(m.blockers.size(), e.defaults.blockerGoldReceived.size(), "blockers", "blockerGoldReceived");
        count(m.guardPosts.size(), e.defaults.guardSaveDatas.size(), "guardPosts", "guardSaveDatas");
        count(m.traps.size(), e.defaults.trapSaveDatas.size(), "traps", "trapSaveDatas");
        count(m.chests.size(), e.defaults.chestSaveDatas.size(), "chests", "chestSaveDatas");
        // Stops at the shorter list. A difference in length was reported just above, and the
        // entries that do pair up can still be compared.
        for (size_t i = 0; i < m.rooms.size() && i < e.defaults.roomSaveDatas.size(); ++i) {
            const bool saved = e.defaults.roomSaveDatas[i].isUnlocked;
            if (m.rooms[i].openAtStart != saved)
                r.Rule(Sub(At("rooms", i), "openAtStart"),
                       std::string("expected ") + (saved ? "true" : "false") + " (roomSaveDatas[" + std::to_string(i) +
                           "].isUnlocked of " + e.defaultsAt + "), found " + (saved ? "false" : "true"));
        }
    }

    // Ids must equal positions, because the later checks use an id directly as an index. This also
    // rules out duplicates and gaps: ids 0, 2, 2 fail at position 1.
    template <typename T>
    void IdsOf(const std::vector<T>& list, const char* name) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].id != static_cast<int32_t>(i))
                r.Rule(Sub(At(name, i), "id"), "expected " + std::to_string(i) + " (its position in " + name +
                                                   "), found " + std::to_string(list[i].id));
    }

    void Ids() {
        IdsOf(m.rooms, "rooms");
        IdsOf(m.blockers, "blockers");
        IdsOf(m.barriers, "barriers");
        IdsOf(m.guardPosts, "guardPosts");
        IdsOf(m.traps, "traps");
        IdsOf(m.chests, "chests");
        IdsOf(m.teleportPads, "teleportPads");
    }

    // The sign is tested before the cast to size_t, which would turn -1 into a huge number. An
    // empty list gets its own wording, since count - 1 would wrap around there.
    bool InRange(int32_t value, size_t count, const std::string& path, const char* list) {
        if (value >= 0 && static_cast<size_t>(value) < count) return true;
        r.Rule(path, "expected an id of " + std::string(list) +
                         (count == 0 ? " (there are none)" : " (0 to " + std::to_string(count - 1) + ")") + ", found " +
                         std::to_string(value));
        return false;
    }

    template <typename T>
    bool RoomsOf(const std::vector<T>& list, const char* name) {
        // The &= evaluates InRange for every entry, so one pass reports all bad ids; && would stop
        // calling it after the first failure.
        bool ok = true;
        for (size_t i = 0; i < list.size(); ++i)
            ok &= InRange(list[i].roomID, m.rooms.size(), Sub(At(name, i), "roomID"), "rooms");
        return ok;
    }

    bool References() {
        bool ok = true;
        for (size_t b = 0; b < m.blockers.size(); ++b) {
            const LayoutBlocker& k = m.blockers[b];
            ok &= InRange(k.fromRoomID, m.rooms.size(), Sub(At("blockers", b), "fromRoomID"), "rooms");
            ok &= InRange(k.nextRoomID, m.rooms.size(), Sub(At("blockers", b), "nextRoomID"), "rooms");
            for (size_t j = 0; j < k.nextRoomBarrier.size(); ++j)
                ok &= InRange(k.nextRoomBarrier[j], m.barriers.size(),
                              RecordReader::At(Sub(At("blockers", b), "nextRoomBarrier"), j), "barriers");
        }
        ok &= RoomsOf(m.barriers, "barriers");
        ok &= RoomsOf(m.stations, "stations");
        ok &= RoomsOf(m.guardPosts, "guardPosts");
        ok &= RoomsOf(m.traps, "traps");
        ok &= RoomsOf(m.chests, "chests");
        ok &= RoomsOf(m.teleportPads, "teleportPads");
        ok &= RoomsOf(m.weaponPedestals, "weaponPedestals");
        // -1 marks a prop outside the base and is the one negative id let through. Code that reads
        // a prop's room must test for it before calling AreaOf.
        for (size_t i = 0; i < m.props.size(); ++i)
            if (m.props[i].roomID != -1)
                ok &=
                    InRange(m.props[i].roomID, m.rooms.size(), Sub(At("props", i), "roomID"), "rooms (or -1, outside)");
        // Only the range is checked here. That partners point back at each other is left to
        // Places, which can then index by partner.
        for (size_t i = 0; i < m.teleportPads.size(); ++i)
            ok &= InRange(m.teleportPads[i].partner, m.teleportPads.size(), Sub(At("teleportPads", i), "partner"),
                          "teleportPads");
        for (size_t i = 0; i < m.weaponPedestals.size(); ++i)
            ok &= InRange(static_cast<int32_t>(m.weaponPedestals[i].weaponID), e.weaponCount,
                          Sub(At("weaponPedestals", i), "weaponID"), "gameDatabase.weaponList");
        return ok;
    }

    // Establishes what the geometry relies on: at least one floor rect and one room, rects with
    // min below max, and walls that run along an axis and have a length.
    bool Shapes() {
        bool ok = true;
        const auto rect = [&](const LayoutRect& x, const std::string& path) {
            if (Valid(x)) return;
            r.Rule(path, "expected min below max on x and on z, found " + Show(x));
            ok = false;
        };
        if (m.floor.empty()) {
            r.Rule("floor", "expected at least 1 entry (the ground everything stands on), found 0");
            ok = false;
        }
        if (m.rooms.empty()) {
            r.Rule("rooms", "expected at least 1 entry (the room the player starts in), found 0");
            ok = false;
        }
        for (size_t i = 0; i < m.floor.size(); ++i) rect(m.floor[i], At("floor", i));
        for (size_t i = 0; i < m.rooms.size(); ++i) rect(m.rooms[i].area, Sub(At("rooms", i), "area"));
        for (size_t i = 0; i < m.walls.size(); ++i) {
            const LayoutWall& w = m.walls[i];
            // An exact match is required, as AlongX compares exactly too. Once it holds, one of
            // the two differences is zero and their sum in the next branch is simply the wall's
            // length.
            if (w.from.x != w.to.x && w.from.z != w.to.z) {
                r.Rule(At("walls", i), "expected a wall along x or along z (from and to share x or z), found from " +
                                           Show(w.from) + " to " + Show(w.to));
                ok = false;
            } else if (std::fabs(w.from.x - w.to.x) + std::fabs(w.from.z - w.to.z) < EPS) {
                r.Rule(At("walls", i), "expected from and to apart, found both at " + Show(w.from));
                ok = false;
            }
        }
        return ok;
    }

    // Each wall and each room is named once, with the first one it overlaps.
    void Overlaps() {
        // Comparing each wall only with earlier ones covers every pair once, and the report lands
        // on the later of the two.
        for (size_t a = 0; a < walls.size(); ++a)
            for (size_t b = 0; b < a; ++b)
                if (Overlap(walls[a], walls[b])) {
                    r.Rule(At("walls", a), "expected walls that meet without overlapping, found it overlapping " +
                                               At("walls", b) + " (" + Show(walls[a]) + " and " + Show(walls[b]) + ")");
                    break;
                }
        for (size_t a = 0; a < m.rooms.size(); ++a)
            for (size_t b = 0; b < a; ++b)
                if (Overlap(m.rooms[a].area, m.rooms[b].area)) {
                    r.Rule(Sub(At("rooms", a), "area"),
                           "expected rooms that do not overlap, found it overlapping " + At("rooms", b));
                    break;
                }
    }

    // A single rect has to hold the point, and since Inside accepts edges, a point on the seam
    // between two floor rects is on the floor.
    bool OnFloor(LayoutPoint p) const {
        return std::any_of(m.floor.begin(), m.floor.end(), [&](const LayoutRect& f) { return Inside(f, p); });
    }
    // The first wall whose footprint holds p, or -1.
    int WallAt(LayoutPoint p) const {
        for (size_t k = 0; k < walls.size(); ++k)
            if (StrictlyInside(walls[k], p)) return static_cast<int>(k);
        return -1;
    }
    // The first room whose interior holds p, or -1. A point on a room's border belongs to no room
    // here, unlike with Inside on AreaOf.
    int RoomAt(LayoutPoint p) const {
        for (size_t k = 0; k < m.rooms.size(); ++k)
            if (StrictlyInside(m.rooms[k].area, p)) return static_cast<int>(k);
        return -1;
    }
    // The id must already have passed References, or be an index from RoomAt; there is no range
    // check here or in Open.
    const LayoutRect& AreaOf(int32_t room) const { return m.rooms[static_cast<size_t>(room)].area; }
    bool Open(int32_t room) const { return m.rooms[static_cast<size_t>(room)].openAtStart; }

    void RoomsAndBlockers() {
        if (std::none_of(m.rooms.begin(), m.rooms.end(), [](const LayoutRoom& x) { return x.openAtStart; }))
            r.Rule("rooms", "expected at least one room with openAtStart true (the player starts in one)");

        // Every closed room has exactly one blocker; open rooms have none.
        std::vector<int> opener(m.rooms.size(), -1);
        // Fills opener, which maps each closed room to the blocker that opens it, with -1 for
        // none. It has to be complete before the second pass over the blockers, which follows it
        // from room to room.
        for (size_t b = 0; b < m.blockers.size(); ++b) {
            const LayoutBlocker& k = m.blockers[b];
            const std::string p = At("blockers", b);
            if (k.fromRoomID == k.nextRoomID)
                r.Rule(Sub(p, "fromRoomID"), "expected another room than the one it opens, found " +
                                                 std::to_string(k.fromRoomID) + " for both");
            // A blocker leading into an open room is not entered in opener, so open rooms keep -1
            // and the walk back below ends at them.
            if (Open(k.nextRoomID)) {
                r.Rule(Sub(p, "nextRoomID"), "expected a room closed at the start, found " +
                                                 std::to_string(k.nextRoomID) + " (open from the start)");
                continue;
            }
            // When two blockers open the same room, the first keeps the slot and the second is
            // reported, so the walk back has a single way to go.
            int& o = opener[static_cast<size_t>(k.nextRoomID)];
            if (o >= 0)
                r.Rule(Sub(p, "nextRoomID"), "expected one blocker per room, found " + At("rooms", k.nextRoomID) +
                                                 " opened by " + At("blockers", static_cast<size_t>(o)) + " as well");
            else o = static_cast<int>(b);
        }
        for (size_t i = 0; i < m.rooms.size(); ++i)
            if (!m.rooms[i].openAtStart && opener[i] < 0)
                r.Rule(At("rooms", i), "expected a blocker that opens it (it is closed at the start), found none");

        for (size_t b = 0; b < m.blockers.size(); ++b) {
            const LayoutBlocker& k = m.blockers[b];
            const std::string p = At("blockers", b);
            // The room it is entered from opens in turn through rooms that open before it.
            int32_t room = k.fromRoomID;
            size_t steps = 0;
            while (!Open(room) && opener[static_cast<size_t>(room)] >= 0 && steps++ <= m.rooms.size())
                room = m.blockers[static_cast<size_t>(opener[static_cast<size_t>(room)])].fromRoomID;
            // Still at a closed room that has a blocker means the steps ran out. A walk that ended
            // at a closed room without one is not repeated here, as the loop over the rooms has
            // already named that room.
            if (!Open(room) && opener[static_cast<size_t>(room)] >= 0)
                r.Rule(Sub(p, "fromRoomID"),
                       "expected a room that can be opened from the rooms open at the start, "
                       "found " +
                           std::to_string(k.fromRoomID) + ", whose blockers go round in a circle");

            // The size is a full extent, while Box wants halves. The zone has to reach into both
            // rooms, so one that merely touches an area's edge is reported for that side.
            const LayoutRect zone = Box(k.position, {k.size.x / 2.0f, k.size.z / 2.0f});
            for (const int32_t side : {k.fromRoomID, k.nextRoomID})
                if (!Overlap(zone, AreaOf(side)))
                    r.Rule(Sub(p, "position"), "expected it on the doorway between " + At("rooms", k.fromRoomID) +
                                                   " and " + At("rooms", k.nextRoomID) + ", overlapping both, found " +
                                                   Show(zone) + " clear of " + At("rooms", side));
            // Only the middle point is tested, so the zone may still cover the ends of the walls
            // beside the doorway.
            if (const int w = WallAt(k.position); w >= 0)
                r.Rule(Sub(p, "position"), "expected it in a doorway, found " + Show(k.position) + " inside " +
                                               At("walls", static_cast<size_t>(w)));

            std::vector<int32_t> seen;
            for (size_t j = 0; j < k.nextRoomBarrier.size(); ++j) {
                const int32_t id = k.nextRoomBarrier[j];
                const std::string at = RecordReader::At(Sub(p, "nextRoomBarrier"), j);
                // Safe to index, because References has checked every id in nextRoomBarrier.
                const int32_t room2 = m.barriers[static_cast<size_t>(id)].roomID;
                if (room2 != k.nextRoomID)
                    r.Rule(at, "expected a barrier of " + At("rooms", k.nextRoomID) + " (the room it opens), found " +
                                   At("barriers", id) + " of " + At("rooms", room2));
                if (std::find(seen.begin(), seen.end(), id) != seen.end())
                    r.Rule(at, "expected each barrier once, found " + At("barriers", id) + " again");
                seen.push_back(id);
            }
        }

        // A barrier of a closed room joins the spawn list only through its room's blocker.
        for (size_t x = 0; x < m.barriers.size(); ++x) {
            const int32_t room = m.barriers[x].roomID;
            const int o = opener[static_cast<size_t>(room)];
            // Barriers of open rooms need no blocker to list them. A closed room without a blocker
            // has been reported already and has no list to search.
            if (Open(room) || o < 0) continue;
            const auto& list = m.blockers[static_cast<size_t>(o)].nextRoomBarrier;
            if (std::find(list.begin(), list.end(), static_cast<int32_t>(x)) == list.end())
                r.Rule(At("barriers", x), "expected it in the nextRoomBarrier of " +
                                              At("blockers", static_cast<size_t>(o)) + ", which opens " +
                                              At("rooms", room) + " (else zombies never come through it)");
        }
        if (std::none_of(m.barriers.begin(), m.barriers.end(), [&](const LayoutBarrier& x) { return Open(x.roomID); }))
            r.Rule("barriers",
                   "expected at least one barrier of a room open at the start (the first level's zombies "
                   "come through it)");
    }

    // The wall indices are -1 when nothing was found on that side, and lowEnd and highEnd mean
    // something only when the matching index is set. The ends are coordinates along the wall's
    // line, not distances from the barrier.
    struct Gap {
        int inside = -1;  // the wall holding the barrier
        int low = -1, high = -1;
        float lowEnd = 0.0f, highEnd = 0.0f;
    };

    // The wall ends on either side of p along the line the barrier's wall runs on.
    Gap GapAt(LayoutPoint p, bool lineAlongX) const {
        Gap g;
        g.inside = WallAt(p);
        const float along = lineAlongX ? p.x : p.z;
        const float across = lineAlongX ? p.z : p.x;
        for (size_t k = 0; k < m.walls.size(); ++k) {
            const LayoutWall& w = m.walls[k];
            if (AlongX(w) != lineAlongX) continue;
            const float line = lineAlongX ? w.from.z : w.from.x;
            // A wall belongs to the line when p lies within its thickness, so two pieces that are
            // slightly offset or differ in thickness can still frame one gap.
            if (std::fabs(across - line) > w.thickness / 2.0f + EPS) continue;
            const float lo = lineAlongX ? walls[k].min.x : walls[k].min.z;
            const float hi = lineAlongX ? walls[k].max.x : walls[k].max.z;
            // A wall that spans p matches neither branch and sets no end; that case is caught by
            // the inside field, which Barriers looks at first.
            if (hi <= along + EPS && (g.low < 0 || hi > g.lowEnd)) {
                g.low = static_cast<int>(k);
                g.lowEnd = hi;
            } else if (lo >= along - EPS && (g.high < 0 || lo < g.highEnd)) {
                g.high = static_cast<int>(k);
                g.highEnd = lo;
            }
        }
        return g;
    }

    void Barriers() {
        for (size_t x = 0; x < m.barriers.size(); ++x) {
            const LayoutBarrier& b = m.barriers[x];
            const std::string p = At("barriers", x);
            const LayoutPoint f = MapLayoutData::Direction(b.facing);
            // A barrier faces across its wall, so one facing along z closes a gap in a wall that
            // runs along x. Direction is expected to give exactly 0 on the other axis.
            const bool lineAlongX = f.x == 0.0f;
            const char* axis = lineAlongX ? "x" : "z";
            const Gap g = GapAt(b.position, lineAlongX);
            // Stays 0 when no gap is found, so the facing test further down still runs, with
            // points just one cell from the barrier's middle.
            float depth = 0.0f;
            if (g.inside >= 0) {
                r.Rule(Sub(p, "position"), "expected a gap in a wall, found " + Show(b.position) + " inside " +
                                               At("walls", static_cast<size_t>(g.inside)));
            } else if (g.low < 0 || g.high < 0) {
                r.Rule(Sub(p, "position"), std::string("expected it between two wall ends on one line along ") + axis +
                                               " (a gap in a wall), found " + Show(b.position) +
                                               " with no wall end on the " +
                                               (g.low < 0 && g.high < 0 ? "either"
                                                : g.low < 0             ? "-"
                                                                        : "+") +
                                               (g.low < 0 && g.high < 0 ? "" : axis) + " side");
            } else {
                const float gap = g.highEnd - g.lowEnd;
                // The thicker neighbour decides how far a zombie is held from the barrier's
                // middle.
                depth = std::max(m.walls[static_cast<size_t>(g.low)].thickness,
                                 m.walls[static_cast<size_t>(g.high)].thickness);
                if (b.width < gap - EPS)
                    r.Rule(Sub(p, "width"), "expected at least " + Num(gap) + " to close the gap between " +
                                                At("walls", static_cast<size_t>(g.low)) + " and " +
                                                At("walls", static_cast<size_t>(g.high)) + ", found " + Num(b.width));
                // Clearance is kept from both wall ends, so an agent of radius 0.5 needs a gap of
                // at least 1 m to pass.
                if (gap < 2.0f * clearance)
                    r.Rule(Sub(p, "position"), "expected a gap wide enough for a zombie when the barrier is down (" +
                                                   Num(2.0f * clearance) + " m, twice the agent radius), found " +
                                                   Num(gap) + " m");
                // A zombie stops where the baked surface ends in front of the standing barrier.
                const float stand = depth / 2.0f + clearance + voxel;
                if (e.attackRange > 0.0f && stand > e.attackRange + EPS)
                    r.Rule(p, "expected a barrier a zombie can strike: one standing in front of it is up to " +
                                  Num(stand) + " m from its middle (half the wall's " + Num(depth) +
                                  " m, the agent radius and a voxel), beyond the shortest attackRange (" +
                                  Num(e.attackRange) + ", " + e.attackRangeOf + ")");
            }

            // Facing: from inside its room out of the base.
            const float d = depth / 2.0f + CELL;
            const LayoutPoint in{b.position.x - f.x * d, b.position.z - f.z * d};
            const LayoutPoint out{b.position.x + f.x * d, b.position.z + f.z * d};
            if (!Inside(AreaOf(b.roomID), in) || RoomAt(out) >= 0)
                r.Rule(Sub(p, "facing"), "expected it on an outer edge of " + At("rooms", b.roomID) +
                                             "'s area, facing out of the base, found " + Show(b.position) + " facing " +
                                             FacingName(b.facing));

            const std::string sp = Sub(p, "spawnBox");
            const LayoutRect box = Box(b.spawnBox.center, b.spawnBox.halfSize);
            // The box centre's signed distance from the barrier along its facing. A barrier at
            // [10, 5] facing +x with a centre at [13, 6] gives 3 * 1 + 1 * 0 = 3; a sideways
            // offset does not count, and 0 or less means level with the barrier or behind it.
            const float ahead = (b.spawnBox.center.x - b.position.x) * f.x + (b.spawnBox.center.z - b.position.z) * f.z;
            if (ahead <= 0.0f)
                r.Rule(Sub(sp, "center"), std::string("expected it on the side the barrier faces (") +
                                              FacingName(b.facing) + "), found " + Show(b.spawnBox.center));
            // Only the first wall is named, and likewise only the first room below, so one
            // misplaced box does not flood the report.
            for (size_t k = 0; k < walls.size(); ++k)
                if (Overlap(box, walls[k])) {
                    r.Rule(sp, "expected it clear of walls, found " + Show(box) + " overlapping " + At("walls", k));
                    break;
                }
            for (size_t k = 0; k < m.rooms.size(); ++k)
                if (Overlap(box, m.rooms[k].area)) {
                    r.Rule(sp, "expected it outside the base, found " + Show(box) + " overlapping " + At("rooms", k));
                    break;
                }
        }
    }

    static const char* FacingName(LayoutFacing facing) {
        switch (facing) {
            case LayoutFacing::PlusX: return "+x";
            case LayoutFacing::MinusX: return "-x";
            case LayoutFacing::PlusZ: return "+z";
            case LayoutFacing::MinusZ: return "-z";
        }
        // Reached only by a value outside the enum. The switch has no default, so compilers that
        // warn about unhandled enumerators can point out a facing added later.
        return "?";
    }

    // The tests form a chain, so a point gives at most one line, for the first rule it breaks. The
    // room's own edge is allowed, but the inside of a wall is not.
    void Place(LayoutPoint at, int32_t room, const std::string& path) {
        const std::string p = Sub(path, "position");
        if (!OnFloor(at)) r.Rule(p, "expected a point on the floor, found " + Show(at));
        else if (!Inside(AreaOf(room), at))
            r.Rule(p, "expected a point in " + At("rooms", room) + " " + Show(AreaOf(room)) + ", found " + Show(at));
        else if (const int w = WallAt(at); w >= 0)
            r.Rule(p, "expected a point clear of walls, found " + Show(at) + " inside " +
                          At("walls", static_cast<size_t>(w)));
    }

    template <typename T>
    void PlacesOf(const std::vector<T>& list, const char* name) {
        for (size_t i = 0; i < list.size(); ++i) Place(list[i].position, list[i].roomID, At(name, i));
    }

    void Places() {
        PlacesOf(m.stations, "stations");
        PlacesOf(m.guardPosts, "guardPosts");
        PlacesOf(m.traps, "traps");
        PlacesOf(m.chests, "chests");
        PlacesOf(m.teleportPads, "teleportPads");
        PlacesOf(m.weaponPedestals, "weaponPedestals");
        // Partners must name each other. With pads 0 to 1, 1 to 2 and 2 to 1, pad 0 is reported
        // because its partner points to 2, while pads 1 and 2 pass. A pad naming itself would
        // point back correctly, so that is tested first.
        for (size_t i = 0; i < m.teleportPads.size(); ++i) {
            const int32_t partner = m.teleportPads[i].partner;
            const int32_t back = m.teleportPads[static_cast<size_t>(partner)].partner;
            const std::string p = Sub(At("teleportPads", i), "partner");
            if (partner == static_cast<int32_t>(i)) r.Rule(p, "expected another pad, found its own id");
            else if (back != static_cast<int32_t>(i))
                r.Rule(p, "expected a pad whose partner is this one, found " + std::to_string(partner) +
                              " (whose partner is " + std::to_string(back) + ")");
        }
        // Other chest types may leave both amounts at 0; for a currency chest that would mean an
        // empty reward.
        for (size_t i = 0; i < m.chests.size(); ++i) {
            const LayoutChest& c = m.chests[i];
            if (c.chestType == ChestType::CurrencyChest && c.goldRewardAmount == 0 && c.diamondRewardAmount == 0)
                r.Rule(At("chests", i),
                       "expected a currency chest to give gold or diamonds (goldRewardAmount, "
                       "diamondRewardAmount), found neither");
        }
    }

    // A prop stands on the floor, wholly in its room or wholly outside the base, clear of
    // walls, spawn boxes and of the places the player and the zombies use.
    void Props() {
        // Each point is kept with its JSON path, so that a message can name what the prop stands
        // too close to.
        std::vector<std::pair<LayoutPoint, std::string>> places;
        const auto add = [&](const auto& list, const char* name) {
            for (size_t i = 0; i < list.size(); ++i) places.emplace_back(list[i].position, At(name, i));
        };
        add(m.stations, "stations");
        add(m.guardPosts, "guardPosts");
        add(m.traps, "traps");
        add(m.chests, "chests");
        add(m.teleportPads, "teleportPads");
        add(m.weaponPedestals, "weaponPedestals");
        add(m.blockers, "blockers");
        add(m.barriers, "barriers");
        places.emplace_back(m.playerStart, "playerStart");
        for (size_t i = 0; i < m.props.size(); ++i) {
            const LayoutProp& q = m.props[i];
            const std::string p = At("props", i);
            const LayoutRect f = Box(q.position, {q.size.x / 2.0f, q.size.z / 2.0f});
            // Each corner may rest on a different floor rect, so a prop can stand across a seam.
            // One that fails here is skipped for the remaining rules.
            const LayoutPoint corners[4] = {f.min, f.max, {f.min.x, f.max.z}, {f.max.x, f.min.z}};
            if (!std::all_of(std::begin(corners), std::end(corners), [&](LayoutPoint c) { return OnFloor(c); })) {
                r.Rule(Sub(p, "position"), "expected a footprint on the floor, found " + Show(f));
                continue;
            }
            if (q.roomID >= 0) {
                const LayoutRect& area = AreaOf(q.roomID);
                // For a rect along the axes, having min and max inside the area puts all four
                // corners inside.
                if (!Inside(area, f.min) || !Inside(area, f.max))
                    r.Rule(Sub(p, "position"), "expected a footprint in " + At("rooms", q.roomID) + " " + Show(area) +
                                                   ", found " + Show(f));
            } else {
                // With no room given, the footprint may touch a room's edge but not reach into it.
                for (size_t k = 0; k < m.rooms.size(); ++k)
                    if (Overlap(f, m.rooms[k].area)) {
                        r.Rule(Sub(p, "roomID"), "expected a room id for a prop in the base, found -1 (outside) for " +
                                                     Show(f) + " overlapping " + At("rooms", k));
                        break;
                    }
            }
            for (size_t k = 0; k < walls.size(); ++k)
                if (Overlap(f, walls[k])) {
                    r.Rule(Sub(p, "position"),
                           "expected it clear of walls, found " + Show(f) + " overlapping " + At("walls", k));
                    break;
                }
            for (size_t k = 0; k < m.barriers.size(); ++k)
                if (Overlap(f, Box(m.barriers[k].spawnBox.center, m.barriers[k].spawnBox.halfSize))) {
                    r.Rule(Sub(p, "position"), "expected it clear of spawn boxes, found " + Show(f) + " overlapping " +
                                                   Sub(At("barriers", k), "spawnBox"));
                    break;
                }
            // The footprint grown by the clearance on every side: a prop 1 m wide at x = 5 with a
            // clearance of 0.5 would keep 4 to 6 free. It grows as a rect, so the distance off a
            // corner is measured per axis and not as a radius. A point exactly at the clearance
            // passes.
            const LayoutRect kept = Box(q.position, {q.size.x / 2.0f + MapLayoutCheck::PROP_CLEARANCE,
                                                     q.size.z / 2.0f + MapLayoutCheck::PROP_CLEARANCE});
            for (const auto& [at, name] : places)
                if (StrictlyInside(kept, at)) {
                    r.Rule(Sub(p, "position"), "expected it " + Num(MapLayoutCheck::PROP_CLEARANCE) + " m clear of " +
                                                   name + " at " + Show(at) + ", found " + Show(f));
                    break;
                }
        }
    }

    // Returns whether Walk may run. RoomAt counts only interiors, so a start on the border between
    // two rooms is reported as outside every room.
    bool PlayerStart() {
        const LayoutPoint s = m.playerStart;
        if (!OnFloor(s)) {
            r.Rule("playerStart", "expected a point on the floor, found " + Show(s));
            return false;
        }
        const int room = RoomAt(s);
        if (room >= 0 && Open(room)) return true;
        r.Rule("playerStart",
               "expected a point inside a room open at the start, found " + Show(s) +
                   (room < 0 ? " outside every room"
                             : " in " + At("rooms", static_cast<size_t>(room)) + ", closed at the start"));
        return false;
    }

    // With every room open and every barrier down, zombies walk from each spawn box to the
    // player start, and the player reaches every blocker.
    void Walk() {
        // Blockers and barriers are left out of the solid rects, which is what opens every room
        // and takes every barrier down for this test. Props are added because they stand in the
        // way like walls.
        std::vector<LayoutRect> solid = walls;
        for (const LayoutProp& q : m.props) solid.push_back(Box(q.position, {q.size.x / 2.0f, q.size.z / 2.0f}));
        WalkGrid grid(m.floor, solid, clearance);
        const std::string clear = Num(clearance) + " m clear of walls and of the floor's edge";
        int si, sk;
        grid.CellOf(m.playerStart, si, sk);
        // Without a walkable start the flood would reach nothing, and every spawn box and blocker
        // would be reported for this one cause.
        if (!grid.Walkable(si, sk)) {
            r.Rule("playerStart", "expected a point with room to walk (" + clear + "), found " + Show(m.playerStart));
            return;
        }
        grid.FloodFrom(si, sk);

        // Calls each for the cells of an area until it returns false; the visitor decides whether
        // one bad cell is enough or all of them are needed.
        const auto cellsOf = [&](const LayoutRect& area, auto&& each) {
            int i0, i1, k0, k1;
            grid.CellsIn(area, i0, i1, k0, k1);
            for (int k = k0; k <= k1; ++k)
                for (int i = i0; i <= i1; ++i)
                    if (!each(i, k)) return;
        };
        for (size_t i = 0; i < m.rooms.size(); ++i) {
            bool onFloor = true;
            // The assignment is also the return value, so the scan stops at the first cell off the
            // floor. Cells beyond the grid count as off it.
            cellsOf(m.rooms[i].area, [&](int a, int b) { return onFloor = grid.OnFloor(a, b); });
            if (!onFloor) r.Rule(Sub(At("rooms", i), "area"), "expected it on the floor, found part of it off");
        }
        for (size_t x = 0; x < m.barriers.size(); ++x) {
            const std::string p = Sub(At("barriers", x), "spawnBox");
            const LayoutSpawnBox& s = m.barriers[x].spawnBox;
            const LayoutRect box = Box(s.center, s.halfSize);
            bool onFloor = true, any = false;
            LayoutPoint cut{};
            bool cutOff = false;
            // Looks at the whole box and so returns true throughout. Cells too close to a wall or
            // edge are passed over, but each walkable one must be reached, since a box may have
            // one part connected and another cut off; the first cut-off cell is kept for the
            // message.
            cellsOf(box, [&](int a, int b) {
                onFloor = onFloor && grid.OnFloor(a, b);
                if (!grid.Walkable(a, b)) return true;
                any = true;
                if (!grid.Reached(a, b) && !cutOff) {
                    cutOff = true;
                    cut = grid.Centre(a, b);
                }
                return true;
            });
            // Reported in order of cause: a box off the floor often has no walkable cell either,
            // and without one there is no path to judge.
            if (!onFloor) r.Rule(p, "expected it on the floor, found part of " + Show(box) + " off it");
            else if (!any) r.Rule(p, "expected room for a zombie to stand (" + clear + "), found none in " + Show(box));
            else if (cutOff)
                r.Rule(p,
                       "expected a walking path to the player start with every room open and every barrier down, "
                       "found none from " +
                           Show(cut));
        }
        for (size_t b = 0; b < m.blockers.size(); ++b) {
            int i, k;
            // A position outside the grid or too close to a wall is not reached either, so it
            // gives the same message as one that is cut off.
            grid.CellOf(m.blockers[b].position, i, k);
            if (!grid.Reached(i, k))
                r.Rule(Sub(At("blockers", b), "position"),
                       "expected a place the player walks to from the player start (" + clear +
                           ", with every room open), found " + Show(m.blockers[b].position));
        }
    }

    RecordReader& r;
    const MapLayoutData& m;
    const MapLayoutExpectation& e;
    // Both starting values are replaced in the constructor by those of NavBuildSettings.
    float clearance = 0.5f;
    float voxel = 0.25f;
    std::vector<LayoutRect> walls;  // footprints, by wall
};

}  // namespace

// Returns nothing: the outcome is whatever was reported to r, so the caller has to ask the reader
// whether the layout passed.
void MapLayoutCheck::Run(RecordReader& r, const MapLayoutData& layout, const MapLayoutExpectation& expected) {
    Checker(r, layout, expected).Run();
}
