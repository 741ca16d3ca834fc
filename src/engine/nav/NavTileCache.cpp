/*
 * Keeps the surface as a grid of square tiles so that a part can change without a full bake. Bake
 * rasterises the floors and walls near each tile into layers, stores those in Detour's tile cache
 * and has the cache turn them into mesh tiles. RebuildLayers repeats this for the tiles a change
 * reaches, replaying saved spans of floors that stayed the same. Carves are obstacles laid over
 * stored layers: their requests queue up and reach the mesh in a flush. Cell sizes, origin and
 * capacity are fixed by Bake, so a successful bake has to come first.
 */
#include "engine/nav/NavTileCache.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace engine {
namespace {

constexpr unsigned short POLY_WALK = 1;  // Detour's default filter skips polygons without flags
// Also the size of the arrays in RemoveTiles: storing more layers than this at one place would
// leave some behind on removal.
constexpr int MAX_LAYERS_PER_TILE = 32;
constexpr int POLY_BITS = 10;             // polygons per tile: 8 m tiles hold a few dozen
// With 10 polygon bits, 12 remain: at most 4096 tiles.
constexpr int MAX_TILE_BITS = 22 - POLY_BITS;  // Detour keeps at least 10 salt bits of 32
constexpr int MIN_TILES = 256;
constexpr int MAX_OBSTACLES = 1024;
constexpr int REQUESTS_PER_FLUSH = 8;     // 8 obstacles of 8 tiles fill the cache's 64 updates
// Bounds the loop in Flush, should the cache not report itself up to date.
constexpr int MAX_UPDATE_CALLS = 1 << 16;

// Tile memory for one build, reused: Detour frees nothing until the next reset.
class LinearAlloc final : public dtTileCacheAlloc {
public:
    // Grows the buffer to the last build's total, so that a build of the same size then fits
    // without spilling. It may grow here alone: resizing in alloc would move memory already handed
    // out.
    void reset() override {
        for (void* p : spill) std::free(p);
        spill.clear();
        if (high > buffer.size()) buffer.resize(high);
        top = 0;
        high = 0;
    }
    void* alloc(const size_t size) override {
        // Rounded up to 16 bytes to keep offsets aligned: 20 becomes 32. `high` counts spilled
        // requests too, since it measures what the whole build needed.
        const size_t rounded = (size + 15) & ~static_cast<size_t>(15);
        high += rounded;
        if (top + rounded > buffer.size()) {
            void* p = std::malloc(size);
            if (p) spill.push_back(p);
            return p;
        }
        void* p = buffer.data() + top;
        top += rounded;
        return p;
    }
    // Memory goes back in reset, so a single free has nothing to do.
    void free(void*) override {}

private:
    std::vector<unsigned char> buffer = std::vector<unsigned char>(1 << 18);
    std::vector<void*> spill;
    size_t top = 0;
    size_t high = 0;
};

// Layers are kept as they are: a base's layers take a few hundred kilobytes.
class CopyCompressor final : public dtTileCacheCompressor {
public:
    // A copy takes as many bytes as its source, so the cache needs no slack when it sizes the
    // target.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

class WalkFlags final : public dtTileCacheMeshProcess {
public:
    // The cache calls this on each mesh tile before packing it, so flags written here end up in
    // the mesh. Flags set on the finished mesh instead would be lost whenever a carve rebuilds the
    // tile.
    void process(dtNavMeshCreateParams* params, unsigned char* areas, unsigned short* flags) override {
        for (int i = 0; i < params->polyCount; ++i) flags[i] = areas[i] == DT_TILECACHE_WALKABLE_AREA ? POLY_WALK : 0;
    }
};

class QuietContext final : public rcContext {
public:
    QuietContext() : rcContext(false) {}
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR) lastError = msg;
    }
};

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// Smallest power of two not below v: 300 gives 512, and 0 or 1 gives 1.
unsigned int NextPow2(unsigned int v) {
    unsigned int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Whole part of the base-two logarithm, exact for the powers of two passed in: 512 gives 9.
int Log2(unsigned int v) {
    int r = 0;
    while ((1u << (r + 1)) <= v) ++r;
    return r;
}

// Bounds in the ground plane. World z runs along what Detour calls a tile's y.
struct Rect {
    float minX, minZ, maxX, maxZ;
};

// Axis-aligned, so a turned box gets a rectangle larger than its footprint: that may pick a tile
// too many but misses none.
Rect RectOf(const NavBox& b) {
    Rect r{b.top[0].x, b.top[0].z, b.top[0].x, b.top[0].z};
    for (const glm::vec3& p : b.top) {
        r.minX = std::min(r.minX, p.x);
        r.maxX = std::max(r.maxX, p.x);
        r.minZ = std::min(r.minZ, p.z);
        r.maxZ = std::max(r.maxZ, p.z);
    }
    return r;
}

// Edges that merely meet count as overlap, so a box ending on a tile border belongs to both sides.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

}  // namespace

// The cache holds pointers to alloc, compressor and flags, so an Impl must stay at one address
// while its cache lives; the unique_ptr in NavTileCache sees to that. The destructor's body frees
// the cache before these members go.
struct NavTileCache::Impl {
    dtNavMesh* nav = nullptr;
    dtTileCache* cache = nullptr;
    LinearAlloc alloc;
    CopyCompressor compressor;
    WalkFlags flags;
    // Set by Bake and kept: a tile rebuilt later must use the same cells, heights and border to
    // fit the ones left in place.
    rcConfig cfg{};
    float tileWidth = TILE_METRES;
    float pad = 0.0f;      // walls grow half a cell so that one thinner than a cell still cuts
    float widen = 0.0f;    // a carve grows by the eroded radius
    float climb = 0.0f;
    int maxTiles = 0;
    int queued = 0;        // obstacle requests since the last flush
    // Carves by id - 1: the cache's obstacle now (0 when none) and the box it came from.
    struct Carve {
        // Kept so that a rebuild can request the same carve again.
        NavBox box;
        dtObstacleRef ref = 0;
        // False while the slot waits in freeCarves. A live carve can still have ref 0, when the
        // cache refused it on being put back.
        bool live = false;
    };
    std::vector<Carve> carves;
    std::vector<uint32_t> freeCarves;
    // Each floor's spans in each tile as the rasteriser made them (cell, bottom, top, area),
    // replayed when the tile is rebuilt: a room's change re-rasterises only its own floor.
    struct FloorSpans {
        NavBox box;
        // Packed in steps of 16 bits from the low end: cell, smin, smax, area. The cell index fits
        // because Bake keeps a tile's grid within 255 by 255, which is 65025 cells.
        std::vector<uint64_t> spans;
        // Set once a floor of the current pass has claimed the entry, so that two identical floors
        // keep two entries and unclaimed ones can be dropped.
        bool used = false;
    };
    std::unordered_map<int64_t, std::vector<FloorSpans>> floorSpans;

    ~Impl() { Drop(); }

    // Frees both Detour objects, either of which may be null, and empties the tables that depend
    // on them. Saved spans must go too, as they are counted in the old bake's cells from its
    // height origin. Carve ids given out earlier mean nothing afterwards.
    void Drop() {
        dtFreeTileCache(cache);
        dtFreeNavMesh(nav);
        cache = nullptr;
        nav = nullptr;
        carves.clear();
        freeCarves.clear();
        floorSpans.clear();
        queued = 0;
    }

    // World rectangle of a tile, widened by `grow` on each side: with 8 m tiles and no growth, tx
    // 2 covers x from 16 to 24.
    Rect TileRect(int tx, int ty, float grow) const {
        return {cfg.bmin[0] + static_cast<float>(tx) * tileWidth - grow, cfg.bmin[2] + static_cast<float>(ty) * tileWidth - grow,
                cfg.bmin[0] + static_cast<float>(tx + 1) * tileWidth + grow,
                cfg.bmin[2] + static_cast<float>(ty + 1) * tileWidth + grow};
    }

    // Gives inclusive indices. Using floor matters below the origin: x = -0.5 with 8 m tiles lies
    // in tile -1, where a plain cast would give 0.
    void TileRange(const Rect& r, int& x0, int& y0, int& x1, int& y1) const {
        x0 = static_cast<int>(std::floor((r.minX - cfg.bmin[0]) / tileWidth));
        y0 = static_cast<int>(std::floor((r.minZ - cfg.bmin[2]) / tileWidth));
        x1 = static_cast<int>(std::floor((r.maxX - cfg.bmin[0]) / tileWidth));
        y1 = static_cast<int>(std::floor((r.maxZ - cfg.bmin[2]) / tileWidth));
    }

    // Rasterises tile (tx, ty) with its border and adds its layers to the cache.
    // The refs of the layers added go to `added` when given.
    bool BuildLayers(int tx, int ty, const std::vector<NavBox>& floors, const std::vector<NavBox>& walls,
                     std::string& error, std::vector<dtCompressedTileRef>* added = nullptr) {
        // The grid reaches past the tile so that floors and walls of its neighbours shape the
        // cells near the edge alike on both sides.
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        const Rect area = TileRect(tx, ty, border);
        // Going through uint32_t stops a negative ty from spreading its sign over the tx half, so
        // each tile has a key of its own.
        const int64_t key = (static_cast<int64_t>(tx) << 32) ^ static_cast<uint32_t>(ty);
        std::vector<FloorSpans>& cached = floorSpans[key];
        for (FloorSpans& f : cached) f.used = false;
        // Differs from the bake's config in the x and z bounds alone. The shared height origin
        // keeps cell heights comparable between neighbouring tiles.
        rcConfig t = cfg;
        t.bmin[0] = area.minX;
        t.bmin[2] = area.minZ;
        t.bmax[0] = area.maxX;
        t.bmax[2] = area.maxZ;
        QuietContext ctx;
        std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid;
        for (const NavBox& box : floors) {
            if (!Overlaps(RectOf(box), area)) continue;
            // Made at the first floor that reaches the tile. Without one, the function ends
            // further down as a success that added no layers.
            if (!solid) {
                solid.reset(rcAllocHeightfield());
                if (!solid || !rcCreateHeightfield(&ctx, *solid, t.width, t.height, t.bmin, t.bmax, t.cs, t.ch))
                    return Fail(error, ctx, "heightfield");
            }
            // Matches the exact box, so a floor that moved at all is rasterised again.
            auto it = std::find_if(cached.begin(), cached.end(),
                                   [&](const FloorSpans& f) { return !f.used && f.box == box; });
            if (it == cached.end()) {
                cached.push_back(FloorSpans{box, {}, false});
                // push_back may have moved the entries, so the iterator is taken anew.
                it = cached.end() - 1;
                if (!Rasterise(ctx, t, box, it->spans)) return Fail(error, ctx, "rasterising floors");
            }
            it->used = true;
            // In the order the rasteriser added them, so merged spans come out as they would.
            for (const uint64_t span : it->spans) {
                // The index unfolds to column and row: in a grid 50 cells wide, cell 120 is column
                // 20 of row 2.
                const int cell = static_cast<int>(span & 0xffff);
                if (!rcAddSpan(&ctx, *solid, cell % t.width, cell / t.width, static_cast<unsigned short>((span >> 16) & 0xffff),
                               static_cast<unsigned short>((span >> 32) & 0xffff), static_cast<unsigned char>(span >> 48),
                               t.walkableClimb))
                    return Fail(error, ctx, "rasterising floors");
            }
        }
        // Forgets floors that no longer reach the tile. Once the key is erased `cached` refers to
        // nothing, so code below must not use it.
        cached.erase(std::remove_if(cached.begin(), cached.end(), [](const FloorSpans& f) { return !f.used; }),
                     cached.end());
        if (cached.empty()) floorSpans.erase(key);
        if (!solid) return true;
        // The order matters: the first filter may turn cells walkable, the next two clear them.
        rcFilterLowHangingWalkableObstacles(&ctx, t.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, t.walkableHeight, t.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, t.walkableHeight, *solid);
        std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&ctx, t.walkableHeight, t.walkableClimb, *solid, *chf))
            return Fail(error, ctx, "compact heightfield");
        solid.reset();
        // Walls before erosion, so the agent radius keeps agents off them too.
        for (const NavBox& box : walls) {
            // Tested against the bordered area, so that a wall just outside the tile still pushes
            // the surface back inside it.
            if (!Overlaps(RectOf(box), area)) continue;
            float poly[12];
            for (int i = 0; i < 4; ++i) {
                // Push each corner out along both of its edges.
                glm::vec3 p = box.top[i];
                for (int neighbour : {(i + 1) % 4, (i + 3) % 4}) {
                    glm::vec3 d = box.top[i] - box.top[neighbour];
                    d.y = 0.0f;
                    const float len = glm::length(d);
                    // An edge without length has no direction and adds no push.
                    if (len > 1e-6f) p += d / len * pad;
                }
                poly[i * 3 + 0] = p.x;
                poly[i * 3 + 1] = box.maxY;
                poly[i * 3 + 2] = p.z;
            }
            // With a climb of 0.4 m, a wall starting at 0.3 m is marked from -0.1 m and so still
            // cuts a floor at 0.
            rcMarkConvexPolyArea(&ctx, poly, 4, box.minY - climb, box.maxY, RC_NULL_AREA, *chf);
        }
        if (!rcErodeWalkableArea(&ctx, t.walkableRadius, *chf)) return Fail(error, ctx, "erosion");
        // Splits the surface into layers that do not overlap in plan, since a cache layer holds
        // one height per cell, and leaves the border out.
        std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> layers(rcAllocHeightfieldLayerSet());
        if (!layers || !rcBuildHeightfieldLayers(&ctx, *chf, t.borderSize, t.walkableHeight, *layers))
            return Fail(error, ctx, "layers");
        for (int i = 0; i < std::min(layers->nlayers, MAX_LAYERS_PER_TILE); ++i) {
            const rcHeightfieldLayer& l = layers->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            // The cache takes one layer for each tx, ty and tlayer and refuses a second, so a
            // rebuild has to call RemoveTiles first.
            header.tx = tx;
            header.ty = ty;
            header.tlayer = i;
            dtVcopy(header.bmin, l.bmin);
            dtVcopy(header.bmax, l.bmax);
            // These header fields are bytes, which is one reason Bake holds the tile size under
            // 256 cells.
            header.width = static_cast<unsigned char>(l.width);
            header.height = static_cast<unsigned char>(l.height);
            header.minx = static_cast<unsigned char>(l.minx);
            header.maxx = static_cast<unsigned char>(l.maxx);
            header.miny = static_cast<unsigned char>(l.miny);
            header.maxy = static_cast<unsigned char>(l.maxy);
            header.hmin = static_cast<unsigned short>(l.hmin);
            header.hmax = static_cast<unsigned short>(l.hmax);
            unsigned char* data = nullptr;
            int size = 0;
            if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, l.heights, l.areas, l.cons, &data, &size))) {
                error = "packing a layer failed";
                return false;
            }
            dtCompressedTileRef ref = 0;
            // On success the cache owns the data and frees it together with the layer. On failure
            // it is still ours to free.
            if (dtStatusFailed(cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, &ref))) {
                dtFree(data);
                error = "the navigation tile cache is full";
                return false;
            }
            if (added) added->push_back(ref);
        }
        return true;
    }

    // One floor's top face alone into a heightfield of tile config `t`; its spans to `out`.
    static bool Rasterise(rcContext& ctx, const rcConfig& t, const NavBox& box, std::vector<uint64_t>& out) {
        // Uses a heightfield of its own over the tile's whole grid, so that the spans depend on
        // this floor alone and can be replayed beside any others. They are appended cell by cell,
        // from the bottom up within a cell.
        float verts[12];
        for (int i = 0; i < 4; ++i) {
            verts[i * 3 + 0] = box.top[i].x;
            verts[i * 3 + 1] = box.top[i].y;
            verts[i * 3 + 2] = box.top[i].z;
        }
        // Two triangles, wound so that Recast sees them facing up.
        const glm::vec3 n = glm::cross(box.top[1] - box.top[0], box.top[2] - box.top[0]);
        const int up[6] = {0, 1, 2, 0, 2, 3};
        const int down[6] = {0, 2, 1, 0, 3, 2};
        const int* tris = n.y >= 0.0f ? up : down;
        unsigned char areas[2] = {0, 0};
        rcMarkWalkableTriangles(&ctx, t.walkableSlopeAngle, verts, 4, tris, 2, areas);
        std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
        if (!hf || !rcCreateHeightfield(&ctx, *hf, t.width, t.height, t.bmin, t.bmax, t.cs, t.ch) ||
            !rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *hf, t.walkableClimb))
            return false;
        for (int cell = 0; cell < t.width * t.height; ++cell)
            for (const rcSpan* sp = hf->spans[cell]; sp; sp = sp->next)
                out.push_back(static_cast<uint64_t>(cell) | static_cast<uint64_t>(sp->smin) << 16 |
                              static_cast<uint64_t>(sp->smax) << 32 | static_cast<uint64_t>(sp->area) << 48);
        return true;
    }

    static bool Fail(std::string& error, const QuietContext& ctx, const char* step) {
        error = std::string(step) + " failed" + (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
        return false;
    }

    // Builds a mesh tile for the layers stored at this place; with none there it succeeds and adds
    // nothing.
    bool BuildTile(int tx, int ty, std::string& error) {
        if (dtStatusSucceed(cache->buildNavMeshTilesAt(tx, ty, nav))) return true;
        error = "tile " + std::to_string(tx) + "," + std::to_string(ty) + " could not be built";
        return false;
    }

    // Clears the place in both stores: taking a layer out of the cache leaves its mesh tile
    // standing, so that is removed separately. With null outputs Detour frees the tile data it
    // owns.
    void RemoveTiles(int tx, int ty) {
        dtCompressedTileRef layers[MAX_LAYERS_PER_TILE];
        const int n = cache->getTilesAt(tx, ty, layers, MAX_LAYERS_PER_TILE);
        for (int i = 0; i < n; ++i) cache->removeTile(layers[i], nullptr, nullptr);
        const dtMeshTile* tiles[MAX_LAYERS_PER_TILE];
        const int m = nav->getTilesAt(tx, ty, tiles, MAX_LAYERS_PER_TILE);
        dtTileRef refs[MAX_LAYERS_PER_TILE];
        for (int i = 0; i < m; ++i) refs[i] = nav->getTileRef(tiles[i]);
        for (int i = 0; i < m; ++i) nav->removeTile(refs[i], nullptr, nullptr);
    }

    // The cache's box for a carve: widened, on the box's own axes (its first edge is its x).
    void Oriented(const NavBox& box, float* center, float* half, float& yaw) const {
        // Corners 1 and 3 are the neighbours of corner 0, so these two edges are the box's axes.
        const glm::vec3 ex = box.top[1] - box.top[0];
        const glm::vec3 ez = box.top[3] - box.top[0];
        const float lx = std::hypot(ex.x, ex.z), lz = std::hypot(ez.x, ez.z);
        glm::vec3 mid(0.0f);
        for (const glm::vec3& p : box.top) mid += p * 0.25f;
        // Starts one climb lower, as walls do: a box from 0 to 2 m with a climb of 0.4 m gets a
        // centre height of 0.8 and a half height of 1.2.
        const float minY = box.minY - climb;
        // The cache tests a cell by its corner: shift the box half a cell to test centres.
        center[0] = mid.x - cfg.cs * 0.5f;
        center[1] = (minY + box.maxY) * 0.5f;
        center[2] = mid.z - cfg.cs * 0.5f;
        // A gate of 4 m by 0.2 m widened by 0.5 m gets half sizes of 2.5 and 0.6.
        half[0] = lx * 0.5f + widen;
        half[1] = (box.maxY - minY) * 0.5f;
        half[2] = lz * 0.5f + widen;
        // A first edge along +x gives 0 and one along -z a quarter turn. An edge without length
        // has no direction and gives 0.
        yaw = lx > 1e-6f ? std::atan2(-ex.z, ex.x) : 0.0f;
    }

    // The square around a carve by which the cache finds its tiles: it holds the box at any turn.
    Rect Reach(const NavBox& box) const {
        float center[3], half[3], yaw;
        Oriented(box, center, half, yaw);
        // 1.41 is nearly the square root of two, so r is about the half diagonal of a square on
        // the longer side: halves of 2.5 and 0.6 give about 3.5.
        const float r = 1.41f * std::max(half[0], half[2]);
        return {center[0] - r, center[2] - r, center[0] + r, center[2] + r};
    }

    // Queues one change for a later flush, and flushes first when the batch is full. The cache
    // hands out the ref at once, before anything is cut, so 0 marks a carve it does not hold.
    // Clearing the ref on removal keeps the same obstacle from being removed twice.
    void Request(bool add, Carve& c) {
        if (queued >= REQUESTS_PER_FLUSH) Flush();
        if (add) {
            float center[3], half[3], yaw;
            Oriented(c.box, center, half, yaw);
            c.ref = 0;
            if (dtStatusFailed(cache->addBoxObstacle(center, half, yaw, &c.ref))) c.ref = 0;
        } else if (c.ref) {
            cache->removeObstacle(c.ref);
            c.ref = 0;
        }
        ++queued;
    }

    void Flush() {
        bool done = false;
        // One update builds at most one tile, so it is repeated until the cache reports that no
        // request or tile is left.
        for (int i = 0; i < MAX_UPDATE_CALLS && !done; ++i) cache->update(0.0f, nav, &done);
        queued = 0;
    }
};

NavTileCache::NavTileCache() : impl(std::make_unique<Impl>()) {}

// Defaulted here because unique_ptr needs the complete Impl to destroy it.
NavTileCache::~NavTileCache() = default;

bool NavTileCache::Bake(const NavBuildSettings& s, const std::vector<NavBox>& floors, const std::vector<NavBox>& walls,
                        std::string& error) {
    Impl& m = *impl;
    // The old surface goes before any check, so a failed bake leaves none and Mesh() returns null.
    // Pointers to the old mesh are dead from here on.
    m.Drop();
    if (floors.empty()) {
        error = "no active walkable NavSource";
        return false;
    }
    // The negated comparisons refuse NaN sizes as well, before the divisions below.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || s.agentRadius < 0.0f) {
        error = "cell size, cell height and agent height must be positive and the agent radius not negative";
        return false;
    }
    rcConfig& cfg = m.cfg;
    cfg = rcConfig{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the surface suits an agent at least as
    // large as the one asked for: 1.9 m at a cell height of 0.2 m needs 10 cells of headroom.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // The border holds what erosion sees (the radius) plus the cell the grid's edge loses as a
    // ledge plus the ring the layers look at for portals: one cell less changes the tiles.
    cfg.borderSize = cfg.walkableRadius + 2;
    // With 8 m tiles, cells of 0.2 m and a radius of 0.5 m this gives 40 cells, a border of 3 + 2
    // = 5 and a grid of 50. The upper limit holds the bordered grid to 255 cells, for the byte
    // fields of a layer and the 16-bit cell index of a saved span.
    cfg.tileSize = std::clamp(static_cast<int>(std::lround(TILE_METRES / cfg.cs)), 8, 255 - 2 * cfg.borderSize);
    cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    // Taken from whole cells rather than TILE_METRES: cells of 0.3 m make an 8 m tile 27 cells, or
    // 8.1 m, wide.
    m.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    m.pad = cfg.cs * 0.5f;
    // The cache marks cells half a cell beyond a box; with the radius less that half cell a
    // carve's edge lands where an eroded wall's does (within a sample of an eighth of a metre).
    m.widen = std::max(0.0f, (static_cast<float>(cfg.walkableRadius) - 0.5f) * cfg.cs);
    m.climb = static_cast<float>(cfg.walkableClimb) * cfg.ch;

    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const NavBox& box : floors)
        for (const glm::vec3& p : box.top) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    // The grid sits on the world's origin so that tiles keep their place as rooms open.
    cfg.bmin[0] = 0.0f;
    cfg.bmin[2] = 0.0f;
    // Recast tops a flat floor at the next cell boundary above it: put the lowest floor just
    // under a boundary, so that agents stand on it rather than a cell above.
    cfg.bmin[1] = lo.y - (10.0f - 0.01f) * cfg.ch;
    // Leaves an agent's height and one metre above the highest floor; FitsHeight lets later floors
    // use the agent's height of it.
    cfg.bmax[1] = hi.y + s.agentHeight + 1.0f;

    int x0, y0, x1, y1;
    // Floors alone decide the tiles, since a wall beyond them has no surface to cut.
    m.TileRange(Rect{lo.x, lo.z, hi.x, hi.z}, x0, y0, x1, y1);
    const unsigned int spanned = static_cast<unsigned int>((x1 - x0 + 1) * (y1 - y0 + 1));
    // Room for the base to grow four times over before a new bake.
    const int tileBits = std::min(Log2(NextPow2(std::max(spanned * 4u, static_cast<unsigned int>(MIN_TILES)))), MAX_TILE_BITS);
    // 70 spanned tiles ask for 280, which rounds up to 512, or 9 bits. 10 tiles ask for 40 and get
    // the minimum of 256. Past 1024 spanned tiles the limit of 12 bits leaves less than fourfold
    // room, and past 4096 the bake is refused.
    m.maxTiles = 1 << tileBits;
    if (spanned > static_cast<unsigned int>(m.maxTiles)) {
        error = "the walkable sources span more tiles than a navigation mesh holds";
        return false;
    }

    // Origin and tile width must agree with the cache's parameters below, or the two would place
    // the same tile differently.
    dtNavMeshParams np{};
    np.orig[0] = cfg.bmin[0];
    np.orig[1] = cfg.bmin[1];
    np.orig[2] = cfg.bmin[2];
    np.tileWidth = np.tileHeight = m.tileWidth;
    np.maxTiles = m.maxTiles;
    np.maxPolys = 1 << POLY_BITS;
    m.nav = dtAllocNavMesh();
    dtTileCacheParams tp{};
    dtVcopy(tp.orig, cfg.bmin);
    tp.cs = cfg.cs;
    tp.ch = cfg.ch;
    // Counted without the border, which the finished layers no longer carry.
    tp.width = tp.height = cfg.tileSize;
    tp.walkableHeight = s.agentHeight;
    tp.walkableRadius = s.agentRadius;
    tp.walkableClimb = s.agentClimb;
    tp.maxSimplificationError = s.maxSimplificationError;
    tp.maxTiles = m.maxTiles;
    tp.maxObstacles = MAX_OBSTACLES;
    m.cache = dtAllocTileCache();
    if (!m.nav || !m.cache || dtStatusFailed(m.nav->init(&np)) ||
        dtStatusFailed(m.cache->init(&tp, &m.alloc, &m.compressor, &m.flags))) {
        m.Drop();
        error = "the navigation mesh could not be set up";
        return false;
    }
    // Stores the layers of the whole grid, then builds the mesh from them. Detour links a mesh
    // tile to the neighbours present when it is added, so the order of tiles within a pass does
    // not matter.
    for (int ty = y0; ty <= y1; ++ty)
        for (int tx = x0; tx <= x1; ++tx)
            if (!m.BuildLayers(tx, ty, floors, walls, error)) {
                m.Drop();
                return false;
            }
    for (int ty = y0; ty <= y1; ++ty)
        for (int tx = x0; tx <= x1; ++tx)
            if (!m.BuildTile(tx, ty, error)) {
                m.Drop();
                return false;
            }
    // Floors narrower than the agent, or covered by walls, build without an error but yield no
    // polygons.
    if (PolygonCount() == 0) {
        m.Drop();
        error = "the walkable sources leave no room for an agent of this radius and height";
        return false;
    }
    return true;
}

// `changed` has to hold a moved source's old box as well as its new one, since tiles out of its
// reach stay as they are. `floors` and `walls` are the full current lists, because a dirty tile is
// made again from them alone.
bool NavTileCache::RebuildLayers(const std::vector<NavBox>& changed, const std::vector<NavBox>& floors,
                                 const std::vector<NavBox>& walls, std::string& error) {
    Impl& m = *impl;
    // The refusals from here to the capacity check leave both the surface and `error` untouched:
    // the change does not fit the grid of the last bake.
    if (!m.cache) return false;
    for (const NavBox& f : floors)
        if (!FitsHeight(f)) return false;
    // Every tile whose rasterised border the change reaches.
    const float border = static_cast<float>(m.cfg.borderSize) * m.cfg.cs;
    std::vector<std::pair<int, int>> dirty;
    for (const NavBox& b : changed) {
        Rect r = RectOf(b);
        // With a border of 1 m and 8 m tiles, a box from x 8.5 to 9 grows to 7.5 to 10 and so
        // dirties tile 0 as well as tile 1.
        r = {r.minX - border, r.minZ - border, r.maxX + border, r.maxZ + border};
        int x0, y0, x1, y1;
        m.TileRange(r, x0, y0, x1, y1);
        for (int ty = y0; ty <= y1; ++ty)
            for (int tx = x0; tx <= x1; ++tx)
                if (std::find(dirty.begin(), dirty.end(), std::make_pair(tx, ty)) == dirty.end()) dirty.emplace_back(tx, ty);
    }
    if (dirty.empty()) return true;
    // Dirty tiles that already exist are counted twice, once as present and once as new.
    if (static_cast<int>(dirty.size()) + TileCount() > m.maxTiles) return false;
    // Carves over those tiles know the old layers only: take them out and put them back after.
    // No flush until the new layers are in, so no tile is built from layers about to go.
    std::vector<uint32_t> readd;
    for (size_t i = 0; i < m.carves.size(); ++i) {
        Impl::Carve& c = m.carves[i];
        if (!c.live || !c.ref) continue;
        const Rect reach = m.Reach(c.box);
        for (const auto& [tx, ty] : dirty)
            if (Overlaps(reach, m.TileRect(tx, ty, 0.0f))) {
                m.Request(false, c);
                readd.push_back(static_cast<uint32_t>(i));
                // One hit is enough: a carve over several dirty tiles is taken out and listed
                // once.
                break;
            }
    }
    std::vector<dtCompressedTileRef> added;
    // A failure in this loop or after it leaves the dirty tiles incomplete, unlike the refusals
    // above.
    for (const auto& [tx, ty] : dirty) {
        m.RemoveTiles(tx, ty);
        if (!m.BuildLayers(tx, ty, floors, walls, error, &added)) return false;
    }
    // The carve gets a new ref, while its id, the index plus one, stays valid for whoever holds
    // it.
    for (uint32_t i : readd) m.Request(true, m.carves[i]);
    m.Flush();
    // The flush built the layers a carve touches; the others are built here.
    std::vector<dtCompressedTileRef> built;
    for (uint32_t i : readd) {
        // `touched` names the layers under the obstacle, which the flush has just meshed with the
        // hole in them; building them again would be wasted work.
        const dtTileCacheObstacle* ob = m.carves[i].ref ? m.cache->getObstacleByRef(m.carves[i].ref) : nullptr;
        if (ob) built.insert(built.end(), ob->touched, ob->touched + ob->ntouched);
    }
    for (const dtCompressedTileRef ref : added) {
        if (std::find(built.begin(), built.end(), ref) != built.end()) continue;
        if (dtStatusFailed(m.cache->buildNavMeshTile(ref, m.nav))) {
            error = "a rebuilt navigation tile could not be built";
            return false;
        }
    }
    return true;
}

uint32_t NavTileCache::AddCarve(const NavBox& box) {
    Impl& m = *impl;
    if (!m.cache) return 0;
    int x0, y0, x1, y1;
    m.TileRange(m.Reach(box), x0, y0, x1, y1);
    // The cache records at most this many tiles for an obstacle, which is 8, so a carve whose
    // reach spans 3 by 3 tiles is refused before it takes a slot.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > DT_MAX_TOUCHED_TILES) return 0;
    uint32_t index;
    if (!m.freeCarves.empty()) {
        index = m.freeCarves.back();
        m.freeCarves.pop_back();
    } else {
        index = static_cast<uint32_t>(m.carves.size());
        m.carves.emplace_back();
    }
    // Taken after emplace_back, since growth moves the elements and would leave an earlier
    // reference dangling.
    Impl::Carve& c = m.carves[index];
    c.box = box;
    c.live = true;
    m.Request(true, c);
    // The cache refused it, for instance with MAX_OBSTACLES in use: the slot goes back and the
    // caller gets 0.
    if (!c.ref) {
        c.live = false;
        m.freeCarves.push_back(index);
        return 0;
    }
    // Ids start at 1 so that 0 can mean no carve. The hole is in the mesh after the next flush.
    return index + 1;
}

void NavTileCache::RemoveCarve(uint32_t id) {
    Impl& m = *impl;
    // Ignores 0, ids out of range and, below, slots that are not live, so a slot is not freed
    // twice. An id must not be kept after its removal, because the slot and with it the id pass to
    // a later carve.
    if (!m.cache || id == 0 || id > m.carves.size()) return;
    Impl::Carve& c = m.carves[id - 1];
    if (!c.live) return;
    m.Request(false, c);
    c.live = false;
    m.freeCarves.push_back(id - 1);
}

void NavTileCache::Clear() { impl->Drop(); }

void NavTileCache::Flush() {
    // Impl::Flush uses the cache without a check, so the case before any bake is caught here.
    if (impl->cache) impl->Flush();
}

// Still owned here: the pointer outlasts carves and layer rebuilds and dies with the next Bake or
// Clear.
dtNavMesh* NavTileCache::Mesh() const { return impl->nav; }

bool NavTileCache::HasSurface() const { return impl->nav && PolygonCount() > 0; }

int NavTileCache::PolygonCount() const {
    const dtNavMesh* nav = impl->nav;
    if (!nav) return 0;
    int polygons = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        // The tile array has a fixed length, and a slot without a header is empty.
        if (tile && tile->header) polygons += tile->header->polyCount;
    }
    return polygons;
}

// Counts mesh tiles, so floors stacked above each other can add several for one place in the grid.
int NavTileCache::TileCount() const {
    const dtNavMesh* nav = impl->nav;
    if (!nav) return 0;
    int tiles = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        if (tile && tile->header) ++tiles;
    }
    return tiles;
}

// Tells whether a floor lies within the heights fixed by the last bake. With baked floors from 0
// to 3 m, a cell height of 0.2 m and an agent of 2 m, the grid runs from -1.998 to 6 and corners
// from -0.198 to 5 are accepted: almost a cell below the lowest floor and an agent's height above
// the highest.
bool NavTileCache::FitsHeight(const NavBox& floor) const {
    const rcConfig& cfg = impl->cfg;
    for (const glm::vec3& p : floor.top)
        if (p.y < cfg.bmin[1] + 9.0f * cfg.ch || p.y > cfg.bmax[1] - 1.0f) return false;
    return true;
}


}  // namespace engine
