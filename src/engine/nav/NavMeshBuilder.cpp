/*
 * Turns floor and obstacle boxes into the bytes of one Detour tile. The floors' top faces become
 * triangles, Recast rasterises them into columns of cells, obstacles and the agent radius take
 * cells away, and what is left is traced into regions, contours, polygons and a detail mesh that
 * Detour packs. Each stage reads what earlier ones made, so their order is fixed, and the first
 * failure ends the bake with a message. Nothing is kept between calls.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

constexpr unsigned short POLY_WALK = 1;  // Detour's default filter skips polygons without flags
// Detour's own limit for a polygon: tile creation refuses a mesh whose nvp is larger.
constexpr int MAX_VERTS_PER_POLY = 6;

// Keeps the text of the last error Recast reports and drops warnings and progress, so that a
// failed step can say why.
class QuietContext final : public rcContext {
public:
    QuietContext() : rcContext(true) {}
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR) lastError = msg;
    }
};

// These deleters hand Recast's objects back to its own free functions on each early return.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Returns false so that a step can report and leave in one statement, giving for example "erosion
// failed", with Recast's text after a colon when there is one.
bool Fail(std::string& error, const QuietContext& ctx, const char* step) {
    error = std::string(step) + " failed" + (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
    return false;
}

}  // namespace

bool NavMeshBuilder::Build(const NavBuildSettings& s, const std::vector<NavBox>& walkables,
                           const std::vector<NavBox>& obstacles, NavTileData& out, std::string& error) {
    // Clears the fields without freeing: a tile left in `out` by an earlier call stays the
    // caller's to free.
    out = {};
    if (walkables.empty()) {
        error = "no active walkable NavSource";
        return false;
    }
    // Written as negations so that a NaN size is refused along with zero and negative ones; the
    // divisions below rely on it.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || s.agentRadius < 0.0f) {
        error = "cell size, cell height and agent height must be positive and the agent radius not negative";
        return false;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounded so that the agent is not underrated: height and radius up, climb down. With cells of
    // 0.2 m a radius of 0.5 m becomes 3 cells (0.6 m) and a climb of 0.5 m becomes 2 (0.4 m).
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // An area turned into a count of cells: 2 square metres at a cell of 0.25 m give 32. The merge
    // limit below is a fixed count, so the area it covers grows with the cell size.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = MAX_VERTS_PER_POLY;
    cfg.detailSampleDist = cfg.cs * std::max(s.detailSampleDistance, 1.0f);  // 0 loops forever in this Recast
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

    // Floors: two triangles per top face, wound so that Recast sees them facing up.
    std::vector<float> verts;
    std::vector<int> tris;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const NavBox& box : walkables) {
        const int base = static_cast<int>(verts.size() / 3);
        for (const glm::vec3& p : box.top) {
            verts.insert(verts.end(), {p.x, p.y, p.z});
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // A box's corners may run either way round the face. The sign of n.y tells which, and the
        // second index order swaps two corners of each triangle to turn its normal up.
        const glm::vec3 n = glm::cross(box.top[1] - box.top[0], box.top[2] - box.top[0]);
        if (n.y >= 0.0f) tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    const int triCount = static_cast<int>(tris.size() / 3);
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), 0);
    QuietContext ctx;
    // Faces steeper than the slope limit keep area 0: they are still rasterised as solid but
    // cannot be walked on.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                            triCount, areas.data());

    // Two empty cells around the floors keep their rims inside the grid. In height the lowest
    // floor ends up 9.99 cells above the bottom, which rasterises to a top at cell 10.
    const float margin = cfg.cs * 2.0f;
    cfg.bmin[0] = lo.x - margin;
    // Recast tops a flat floor at the next cell boundary above it: put the lowest floor just
    // under a boundary, so that agents stand on it rather than a cell above.
    cfg.bmin[1] = lo.y - (10.0f - 0.01f) * cfg.ch;
    cfg.bmin[2] = lo.z - margin;
    cfg.bmax[0] = hi.x + margin;
    cfg.bmax[1] = hi.y + s.agentHeight + 1.0f;
    cfg.bmax[2] = hi.z + margin;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail(error, ctx, "heightfield");
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                              triCount, *solid, cfg.walkableClimb))
        return Fail(error, ctx, "rasterising floors");
    // The first filter can make a low step walkable again while the other two take cells away, so
    // run after them it could undo their work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail(error, ctx, "compact heightfield");
    solid.reset();

    // Obstacles before erosion, so the agent radius keeps agents off them too. Half a
    // cell of padding makes even a wall thinner than a cell cut the surface.
    const float pad = cfg.cs * 0.5f;
    const float climb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    for (const NavBox& box : obstacles) {
        float poly[12];
        for (int i = 0; i < 4; ++i) {
            // Push each corner out along both of its edges.
            glm::vec3 p = box.top[i];
            // For a rectangle the two pushes move a corner half a cell outward on each axis: with
            // cells of 0.2 m, a wall 0.1 m thick is marked 0.3 m thick. An edge without length is
            // skipped to avoid dividing by zero.
            for (int neighbour : {(i + 1) % 4, (i + 3) % 4}) {
                glm::vec3 d = box.top[i] - box.top[neighbour];
                d.y = 0.0f;
                const float len = glm::length(d);
                if (len > 1e-6f) p += d / len * pad;
            }
            poly[i * 3 + 0] = p.x;
            poly[i * 3 + 1] = box.maxY;
            poly[i * 3 + 2] = p.z;
        }
        // The range starts one climb below the obstacle, so one that begins a small step above a
        // floor still cuts it. Recast ignores the y values in poly and uses these two heights.
        rcMarkConvexPolyArea(&ctx, poly, 4, box.minY - climb, box.maxY, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail(error, ctx, "erosion");
    bool regions = false;
    // Watershed alone needs the distance field first. A value outside the enum leaves `regions`
    // false and ends as a failure.
    switch (s.partition) {
        case NavBuildSettings::Partition::Watershed:
            if (!rcBuildDistanceField(&ctx, *chf)) return Fail(error, ctx, "distance field");
            regions = rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavBuildSettings::Partition::Layers:
            regions = rcBuildLayerRegions(&ctx, *chf, 0, cfg.minRegionArea);
            break;
        case NavBuildSettings::Partition::Monotone:
            regions = rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
    }
    if (!regions) return Fail(error, ctx, "regions");

    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Fail(error, ctx, "contours");
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) return Fail(error, ctx, "polygons");
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return Fail(error, ctx, "detail mesh");
    // Checked before packing because Detour refuses an empty mesh as well, and its plain false
    // would not tell the user why.
    if (mesh->npolys == 0) {
        error = "the walkable sources leave no room for an agent of this radius and height";
        return false;
    }
    for (int i = 0; i < mesh->npolys; ++i) mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? POLY_WALK : 0;

    // Borrows the arrays of mesh and detail, so both must live until dtCreateNavMeshData has
    // copied them into its own block. The agent's sizes go in as world units here, not as the
    // rounded cells used above.
    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        error = "Detour refused the mesh (too many vertices for one tile?)";
        return false;
    }
    out.polygons = mesh->npolys;
    return true;
}

}  // namespace engine
