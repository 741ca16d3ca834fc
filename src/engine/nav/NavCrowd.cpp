#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourLocalBoundary.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {
namespace {

constexpr int MAX_WALLS = 8;  // what one local boundary holds
// A step plans paths until it has spent this many search iterations (at least one path).
constexpr int PLAN_BUDGET = 4000;
constexpr int PLAN_SLICE = 1024;
// A partial path is planned again every second once its end is this few polygons away:
// the way may have opened.
constexpr float REPLAN_INTERVAL = 1.0f;
constexpr int REPLAN_LOOKAHEAD = 10;
constexpr float TOPOLOGY_INTERVAL = 0.5f;  // how often an agent's corridor is shortened, one agent a step
// Corners are found again once the agent went this far from where they were found: avoidance
// and pushes may have taken it somewhere the first corner is no longer the way.
constexpr float CORNER_REFRESH = 0.5f;
// And every few steps whatever happened: one pressed still against another goes nowhere new.
constexpr int CORNER_MAX_AGE = 8;
// Pushed by others or held by walls farther than this in all since they were found, an agent
// finds its corners again: it stands where its own walk toward the first corner did not take it.
constexpr float CORNER_DRIFT = 0.02f;
constexpr float NEAR_CORNER = 0.01f;   // a corner this close to the agent is behind it
constexpr float FLAT_POLYGON = 0.01f;  // metres of height across a polygon still taken as flat
constexpr float WALLS_REFRESH = 0.25f;  // of the query range: walls are gathered again this far off
// Overlapping bodies are pushed apart in rounds, each removing this share of every overlap;
// the moved slide along the surface, then the bodies still overlapping take more rounds. At
// 30 Hz bodies close twice as far between steps as at 60: with the later rounds a crowd in a
// doorway keeps as far apart as it did stepping at 60 Hz.
constexpr int COLLISION_ROUNDS = 4;
constexpr int LATER_COLLISION_ROUNDS = 8;
constexpr float COLLISION_SHARE = 0.7f;
constexpr float SETTLED_PUSH = 5e-4f;  // a body pushed less than this in a round is left where it is
constexpr float SLOW_DOWN_RADII = 2.0f;  // an agent slows down this many radii from its path's end
constexpr float STILL_SPEED = 1e-4f;

float Dist2Sqr(const float* a, const float* b) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return dx * dx + dz * dz;
}

dtObstacleAvoidanceParams AvoidancePreset(unsigned char divs, unsigned char rings, unsigned char depth) {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = divs;
    p.adaptiveRings = rings;
    p.adaptiveDepth = depth;
    return p;
}

}  // namespace

NavCrowd::NavCrowd()
    : avoidanceParams{AvoidancePreset(5, 2, 1), AvoidancePreset(5, 2, 2), AvoidancePreset(7, 2, 3),
                      AvoidancePreset(7, 3, 3)} {}

NavCrowd::~NavCrowd() { dtFreeObstacleAvoidanceQuery(avoidance); }

bool NavCrowd::Init(int size, dtNavMeshQuery* navQuery, const dtQueryFilter* queryFilter) {
    capacity = std::max(size, 1);
    query = navQuery;
    filter = queryFilter;
    agents.reset(new (std::nothrow) Agent[static_cast<size_t>(capacity)]);
    walls.reset(new (std::nothrow) dtLocalBoundary[static_cast<size_t>(capacity)]);
    if (!agents || !walls) return false;
    for (int i = 0; i < capacity; ++i)
        if (!agents[i].corridor.init(MAX_PATH)) return false;
    if (!avoidance) avoidance = dtAllocObstacleAvoidanceQuery();
    if (!avoidance || !avoidance->init(MAX_NEIGHBOURS, MAX_WALLS)) return false;
    const size_t n = static_cast<size_t>(capacity);
    requests.assign(n, 0);
    requestHead = requestCount = 0;
    optimiseNext = 0;
    path.assign(MAX_PATH, 0);
    bodies.assign(n, Body{});
    cellLimit = std::max<size_t>(4096, n * 8);
    cellStart.assign(cellLimit + 1, 0);
    cellAgents.assign(n, 0);
    agentCell.assign(n, 0);
    push.assign(n * 2, 0.0f);
    touching.assign(n, 0);
    return true;
}

int NavCrowd::Add(const float* position, const Params& params) {
    for (int i = 0; i < capacity; ++i) {
        Agent& a = agents[i];
        if (a.active) continue;
        a.active = true;
        a.params = params;
        dtVset(a.velocity, 0, 0, 0);
        Place(i, 0, position, false);
        return i;
    }
    return -1;
}

void NavCrowd::Remove(int index) {
    Agent& a = agents[index];
    a.active = false;
    a.walking = false;
    a.target = Target::None;
}

void NavCrowd::Place(int index, dtPolyRef ref, const float* position, bool keepVelocity) {
    Agent& a = agents[index];
    a.corridor.reset(ref, position);
    a.corridorBehind = false;
    walls[index].reset();
    a.walking = ref != 0;
    a.partial = false;
    a.target = Target::None;
    a.targetRef = 0;
    a.replanTime = a.topologyTime = 0.0f;
    a.neighbourCount = 0;
    a.cornerCount = 0;
    a.cornersStale = true;
    dtVcopy(a.position, position);
    dtVset(a.desiredVelocity, 0, 0, 0);
    a.desiredSpeed = 0.0f;
    if (!keepVelocity || !ref) {
        dtVset(a.velocity, 0, 0, 0);
        dtVset(a.plannedVelocity, 0, 0, 0);
    }
}

void NavCrowd::RequestMoveTarget(int index, dtPolyRef ref, const float* position) {
    Agent& a = agents[index];
    if (!ref) {
        a.target = Target::Failed;
        return;
    }
    a.target = Target::Requesting;
    a.targetRef = ref;
    dtVcopy(a.targetPosition, position);
    if (a.queued) return;
    a.queued = true;
    requests[static_cast<size_t>((requestHead + requestCount) % capacity)] = index;
    ++requestCount;
}

bool NavCrowd::PlanNow(int index, dtPolyRef ref, const float* position) {
    Agent& a = agents[index];
    a.targetRef = ref;
    dtVcopy(a.targetPosition, position);
    return Plan(index, nullptr);
}

void NavCrowd::ResetMoveTarget(int index) {
    Agent& a = agents[index];
    a.target = Target::None;
    a.targetRef = 0;
    a.partial = false;
    a.corridor.reset(a.corridor.getFirstPoly(), a.position);
    a.corridorBehind = false;
    a.cornerCount = 0;
    a.cornersStale = true;
    dtVset(a.desiredVelocity, 0, 0, 0);
    a.desiredSpeed = 0.0f;
}

void NavCrowd::Settle(int index) {
    Agent& a = agents[index];
    if (!a.corridorBehind) return;
    a.corridor.movePosition(a.lastInside, query, filter);
    a.corridorBehind = false;
}

void NavCrowd::ForgetWalls() {
    for (int i = 0; i < capacity; ++i) walls[i].reset();
}

// A whole path from where the agent stands to its target; a partial one ends as near as the
// search came.
bool NavCrowd::Plan(int index, int* iterations) {
    Agent& a = agents[index];
    dtStatus status = query->initSlicedFindPath(a.corridor.getFirstPoly(), a.targetRef, a.position,
                                                a.targetPosition, filter);
    while (dtStatusInProgress(status)) {
        int done = 0;
        status = query->updateSlicedFindPath(PLAN_SLICE, &done);
        if (iterations) *iterations += done;
    }
    int count = 0;
    if (dtStatusSucceed(status)) status = query->finalizeSlicedFindPath(path.data(), &count, MAX_PATH);
    if (dtStatusFailed(status) || count == 0) {
        a.target = Target::Failed;
        return false;
    }
    float end[3];
    dtVcopy(end, a.targetPosition);
    a.partial = path[static_cast<size_t>(count - 1)] != a.targetRef;
    if (a.partial) query->closestPointOnPoly(path[static_cast<size_t>(count - 1)], a.targetPosition, end, nullptr);
    a.corridor.setCorridor(end, path.data(), count);
    walls[index].reset();
    a.target = Target::Valid;
    a.replanTime = 0.0f;
    a.cornersStale = true;
    return true;
}

void NavCrowd::PlanRequests() {
    for (int i = 0; i < capacity; ++i) {
        const Agent& a = agents[i];
        if (a.active && a.walking && a.target == Target::Valid && a.partial && a.replanTime > REPLAN_INTERVAL &&
            a.corridor.getPathCount() < REPLAN_LOOKAHEAD)
            RequestMoveTarget(i, a.targetRef, a.targetPosition);
    }
    int budget = PLAN_BUDGET;
    while (requestCount > 0 && budget > 0) {
        const int i = requests[static_cast<size_t>(requestHead)];
        requestHead = (requestHead + 1) % capacity;
        --requestCount;
        Agent& a = agents[i];
        a.queued = false;
        if (!a.active || !a.walking || a.target != Target::Requesting) continue;
        int spent = 0;
        Plan(i, &spent);
        budget -= std::max(spent, 1);
    }
}

// One agent a step, the one longest waiting, shortens its corridor where a shorter way opened.
void NavCrowd::OptimiseOne() {
    for (int k = 0; k < capacity; ++k) {
        const int i = (optimiseNext + k) % capacity;
        Agent& a = agents[i];
        if (!a.active || !a.walking || a.target != Target::Valid || a.params.maxSpeed <= 0.0f ||
            a.topologyTime < TOPOLOGY_INTERVAL)
            continue;
        Settle(i);
        if (a.corridor.optimizePathTopology(query, filter)) a.cornersStale = true;
        a.topologyTime = 0.0f;
        optimiseNext = (i + 1) % capacity;
        return;
    }
}

void NavCrowd::BuildGrid() {
    float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;
    cellSize = 0.1f;
    bool any = false;
    for (int i = 0; i < capacity; ++i) {
        const Agent& a = agents[i];
        if (!a.walking) continue;
        bodies[static_cast<size_t>(i)] = {a.position[0], a.position[1], a.position[2], a.params.radius,
                                          a.params.height};
        cellSize = std::max(cellSize, a.params.collisionQueryRange);
        if (!any) {
            minX = maxX = a.position[0];
            minZ = maxZ = a.position[2];
            any = true;
        }
        minX = std::min(minX, a.position[0]);
        maxX = std::max(maxX, a.position[0]);
        minZ = std::min(minZ, a.position[2]);
        maxZ = std::max(maxZ, a.position[2]);
    }
    // Agents spread over more than the grid holds share larger cells.
    auto cells = [&](float size) {
        return (static_cast<size_t>((maxX - minX) / size) + 1) * (static_cast<size_t>((maxZ - minZ) / size) + 1);
    };
    while (cells(cellSize) > cellLimit) cellSize *= 2.0f;
    gridX = minX;
    gridZ = minZ;
    gridWidth = static_cast<int>((maxX - minX) / cellSize) + 1;
    gridHeight = static_cast<int>((maxZ - minZ) / cellSize) + 1;
    const size_t count = static_cast<size_t>(gridWidth) * static_cast<size_t>(gridHeight);
    std::fill(cellStart.begin(), cellStart.begin() + static_cast<std::ptrdiff_t>(count) + 1, 0);
    const float inv = 1.0f / cellSize;
    int total = 0;
    for (int i = 0; i < capacity; ++i) {
        if (!agents[i].walking) continue;
        const Body& b = bodies[static_cast<size_t>(i)];
        const int cx = std::min(static_cast<int>((b.x - gridX) * inv), gridWidth - 1);
        const int cz = std::min(static_cast<int>((b.z - gridZ) * inv), gridHeight - 1);
        const int cell = cz * gridWidth + cx;
        agentCell[static_cast<size_t>(i)] = cell;
        ++cellStart[static_cast<size_t>(cell)];
        ++total;
    }
    for (size_t c = 1; c < count; ++c) cellStart[c] += cellStart[c - 1];
    cellStart[count] = total;
    // Counted ends, filled backwards: each cell's start is left where its first agent went.
    for (int i = capacity - 1; i >= 0; --i)
        if (agents[i].walking)
            cellAgents[static_cast<size_t>(--cellStart[static_cast<size_t>(agentCell[static_cast<size_t>(i)])])] = i;
}

// The nearest agents within the query range, nearest first.
void NavCrowd::FindNeighbours(int index) {
    Agent& a = agents[index];
    const Body& self = bodies[static_cast<size_t>(index)];
    const float range2 = a.params.collisionQueryRange * a.params.collisionQueryRange;
    float dist[MAX_NEIGHBOURS];
    int count = 0;
    const int cell = agentCell[static_cast<size_t>(index)];
    const int cx = cell % gridWidth, cz = cell / gridWidth;
    const int x0 = std::max(cx - 1, 0), x1 = std::min(cx + 1, gridWidth - 1);
    for (int z = std::max(cz - 1, 0), z1 = std::min(cz + 1, gridHeight - 1); z <= z1; ++z) {
        const size_t row = static_cast<size_t>(z) * static_cast<size_t>(gridWidth);
        for (int e = cellStart[row + static_cast<size_t>(x0)], end = cellStart[row + static_cast<size_t>(x1) + 1];
             e < end; ++e) {
            const int j = cellAgents[static_cast<size_t>(e)];
            const Body& n = bodies[static_cast<size_t>(j)];
            const float dx = self.x - n.x, dz = self.z - n.z;
            const float d2 = dx * dx + dz * dz;
            if (d2 > range2 || j == index) continue;
            if (std::fabs(self.y - n.y) >= (self.height + n.height) * 0.5f) continue;
            if (count == MAX_NEIGHBOURS && d2 >= dist[MAX_NEIGHBOURS - 1]) continue;
            int k = std::min(count, MAX_NEIGHBOURS - 1);
            for (; k > 0 && dist[k - 1] > d2; --k) {
                dist[k] = dist[k - 1];
                a.neighbours[k] = a.neighbours[k - 1];
            }
            dist[k] = d2;
            a.neighbours[k] = j;
            count = std::min(count + 1, MAX_NEIGHBOURS);
        }
    }
    a.neighbourCount = count;
}

// The corners of a straight walk from where the agent stands are those found last while it has
// not passed the first of them (crossed the line through the first two) nor gone far since: the
// way from any point it walked through toward the first corner goes on the same.
void NavCrowd::UpdateCorners(int index) {
    Agent& a = agents[index];
    bool keep = !a.cornersStale && a.drift <= CORNER_DRIFT && ++a.cornersAge < CORNER_MAX_AGE;
    // Steered straight at a lone corner (the end), the agent keeps it in sight; before a turn it
    // swings wide of the line to the corner, so that is checked again now and then.
    if (keep && a.cornerCount >= 2) {
        const float* c0 = a.corners;
        const float* c1 = a.corners + 3;
        const float lx = c1[0] - c0[0], lz = c1[2] - c0[2];
        const float was = lx * (a.cornersFrom[2] - c0[2]) - lz * (a.cornersFrom[0] - c0[0]);
        const float now = lx * (a.position[2] - c0[2]) - lz * (a.position[0] - c0[0]);
        keep = was * now > 0.0f && Dist2Sqr(a.position, a.cornersFrom) <= CORNER_REFRESH * CORNER_REFRESH;
    }
    if (keep) return;
    // From where the agent stands (the corridor may lag inside its first polygon); corners
    // within a centimetre of the agent (the start among them) are dropped.
    int count = 0;
    query->findStraightPath(a.position, a.corridor.getTarget(), a.corridor.getPath(), a.corridor.getPathCount(),
                            a.corners, a.cornerFlags, a.cornerPolys, &count, MAX_CORNERS);
    int skip = 0;
    while (skip < count && Dist2Sqr(a.corners + 3 * skip, a.position) <= NEAR_CORNER * NEAR_CORNER) ++skip;
    if (skip > 0) {
        for (int k = skip; k < count; ++k) {
            dtVcopy(a.corners + 3 * (k - skip), a.corners + 3 * k);
            a.cornerFlags[k - skip] = a.cornerFlags[k];
            a.cornerPolys[k - skip] = a.cornerPolys[k];
        }
    }
    a.cornerCount = count - skip;
    dtVcopy(a.cornersFrom, a.position);
    a.cornersStale = false;
    a.cornersAge = 0;
    a.drift = 0.0f;
}

// Toward the first corner, already leaning away from the turn at it so that the agent comes
// round it wide; slowing down near the end of the path.
void NavCrowd::Steer(int index) {
    Agent& a = agents[index];
    a.desiredSpeed = a.params.maxSpeed;
    if (a.cornerCount == 0) {
        dtVset(a.desiredVelocity, 0, 0, 0);
        return;
    }
    const float* c0 = a.corners;
    const float* c1 = a.corners + 3 * std::min(1, a.cornerCount - 1);
    float dx = c0[0] - a.position[0], dz = c0[2] - a.position[2];
    const float len0 = std::sqrt(dx * dx + dz * dz);
    float nx = c1[0] - a.position[0], nz = c1[2] - a.position[2];
    const float len1 = std::sqrt(nx * nx + nz * nz);
    if (len1 > 1e-3f) {
        nx /= len1;
        nz /= len1;
    }
    dx -= nx * len0 * 0.5f;
    dz -= nz * len0 * 0.5f;
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len < 1e-6f) {
        dtVset(a.desiredVelocity, 0, 0, 0);
        return;
    }
    float scale = 1.0f;
    const int last = a.cornerCount - 1;
    if (a.cornerFlags[last] & DT_STRAIGHTPATH_END) {
        const float slow = a.params.radius * SLOW_DOWN_RADII;
        const float toEnd = std::sqrt(Dist2Sqr(a.position, a.corners + 3 * last));
        if (slow > 0.0f) scale = std::min(toEnd, slow) / slow;
    }
    const float speed = a.desiredSpeed * scale / len;
    dtVset(a.desiredVelocity, dx * speed, 0.0f, dz * speed);
}

// Samples a velocity past the neighbours and the walls near the agent.
void NavCrowd::Avoid(int index) {
    Agent& a = agents[index];
    dtLocalBoundary& w = walls[index];
    const float range = a.params.collisionQueryRange;
    const float refresh = range * WALLS_REFRESH;
    const float* centre = w.getCenter();
    const float cx = a.position[0] - centre[0], cz = a.position[2] - centre[2];
    if (!(cx * cx + cz * cz <= refresh * refresh))
        w.update(a.corridor.getFirstPoly(), a.position, range, query, filter);
    avoidance->reset();
    for (int k = 0; k < a.neighbourCount; ++k) {
        const Agent& n = agents[a.neighbours[k]];
        avoidance->addCircle(n.position, n.params.radius, n.velocity, n.desiredVelocity);
    }
    for (int k = 0; k < w.getSegmentCount(); ++k) {
        const float* s = w.getSegment(k);
        if (dtTriArea2D(a.position, s, s + 3) < 0.0f) continue;  // behind the agent's side of the wall
        avoidance->addSegment(s, s + 3);
    }
    avoidance->sampleVelocityAdaptive(a.position, a.params.radius, a.desiredSpeed, a.velocity, a.desiredVelocity,
                                      a.plannedVelocity, &avoidanceParams[a.params.avoidanceType]);
}

// How far agent `index` is pushed out of the neighbours it overlaps; false when it overlaps none.
bool NavCrowd::PushOut(int index, float& px, float& pz) const {
    const Agent& a = agents[index];
    const Body& self = bodies[static_cast<size_t>(index)];
    float dx = 0.0f, dz = 0.0f;
    int overlaps = 0;
    for (int k = 0; k < a.neighbourCount; ++k) {
        const int j = a.neighbours[k];
        const Body& n = bodies[static_cast<size_t>(j)];
        float ox = self.x - n.x, oz = self.z - n.z;
        const float reach = self.radius + n.radius;
        const float d2 = ox * ox + oz * oz;
        if (d2 > reach * reach) continue;
        const float gap = std::sqrt(d2);
        float d = gap;
        if (gap < 1e-4f) {
            // One on top of the other: the lower index goes one way, the other the other.
            ox = index < j ? 1.0f : -1.0f;
            oz = 0.0f;
            d = 1.0f;
        }
        const float share = (reach - gap) * 0.5f * COLLISION_SHARE / d;
        dx += ox * share;
        dz += oz * share;
        ++overlaps;
    }
    if (overlaps == 0) return false;
    px = dx / static_cast<float>(overlaps);
    pz = dz / static_cast<float>(overlaps);
    return true;
}

// Rounds of pushing apart the bodies that overlap, among the neighbours the step found. Only
// agents still overlapping another take part in the next round.
void NavCrowd::Collide(int rounds) {
    int count = 0;
    for (int i = 0; i < capacity; ++i) {
        const Agent& a = agents[i];
        if (!a.walking) continue;
        Body& b = bodies[static_cast<size_t>(i)];
        b.x = a.position[0];
        b.z = a.position[2];
        if (a.neighbourCount > 0) touching[static_cast<size_t>(count++)] = i;
    }
    for (int round = 0; round < rounds && count > 0; ++round) {
        int kept = 0;
        for (int k = 0; k < count; ++k) {
            const int i = touching[static_cast<size_t>(k)];
            float& px = push[static_cast<size_t>(i) * 2];
            float& pz = push[static_cast<size_t>(i) * 2 + 1];
            if (PushOut(i, px, pz) && px * px + pz * pz > SETTLED_PUSH * SETTLED_PUSH)
                touching[static_cast<size_t>(kept++)] = i;
        }
        count = kept;
        for (int k = 0; k < count; ++k) {
            const size_t i = static_cast<size_t>(touching[static_cast<size_t>(k)]);
            bodies[i].x += push[i * 2];
            bodies[i].z += push[i * 2 + 1];
        }
    }
    for (int i = 0; i < capacity; ++i) {
        Agent& a = agents[i];
        if (!a.walking || a.neighbourCount == 0) continue;
        const Body& b = bodies[static_cast<size_t>(i)];
        const float dx = b.x - a.position[0], dz = b.z - a.position[2];
        a.drift += std::fabs(dx) + std::fabs(dz);
        a.position[0] = b.x;
        a.position[2] = b.z;
    }
}

// Whether the agent stands inside the first polygon of its corridor, a flat one: a move that
// stays there meets no wall and keeps its height.
bool NavCrowd::InFlatFirstPolygon(const Agent& a) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(query->getAttachedNavMesh()->getTileAndPolyByRef(a.corridor.getFirstPoly(), &tile, &poly)) ||
        poly->getType() != DT_POLYTYPE_GROUND)
        return false;
    // Convex and wound one way: inside when on the same side of every edge.
    const int n = poly->vertCount;
    const float* v = tile->verts;
    const float* last = &v[poly->verts[n - 1] * 3];
    float low = last[1], high = last[1];
    bool above = false, below = false;
    for (int i = 0; i < n; ++i) {
        const float* p = &v[poly->verts[i] * 3];
        low = std::min(low, p[1]);
        high = std::max(high, p[1]);
        const float side = (p[0] - last[0]) * (a.position[2] - last[2]) - (p[2] - last[2]) * (a.position[0] - last[0]);
        above |= side > 0.0f;
        below |= side < 0.0f;
        last = p;
    }
    return high - low <= FLAT_POLYGON && !(above && below);
}

// Each moved agent slides to its new place along the surface.
void NavCrowd::Slide() {
    for (int i = 0; i < capacity; ++i) {
        Agent& a = agents[i];
        if (!a.walking) continue;
        const float* from = a.corridorBehind ? a.lastInside : a.corridor.getPos();
        if (from[0] == a.position[0] && from[2] == a.position[2]) continue;
        if (InFlatFirstPolygon(a)) {
            a.position[1] = from[1];
            dtVcopy(a.lastInside, a.position);
            a.corridorBehind = true;
            continue;
        }
        Settle(i);
        a.corridor.movePosition(a.position, query, filter);
        const float* now = a.corridor.getPos();
        a.drift += std::fabs(now[0] - a.position[0]) + std::fabs(now[2] - a.position[2]);
        dtVcopy(a.position, now);
    }
}

void NavCrowd::Step(float seconds) {
    if (!(seconds > 0.0f) || !agents) return;
    PlanRequests();
    OptimiseOne();
    BuildGrid();
    for (int i = 0; i < capacity; ++i) {
        Agent& a = agents[i];
        if (!a.walking) continue;
        FindNeighbours(i);
        const bool going = (a.target == Target::Valid || a.target == Target::Requesting) && a.params.maxSpeed > 0.0f;
        if (going) {
            UpdateCorners(i);
            Steer(i);
        } else {
            dtVset(a.desiredVelocity, 0, 0, 0);
            a.desiredSpeed = 0.0f;
        }
    }
    // Every desired velocity is known before any agent samples against its neighbours'.
    for (int i = 0; i < capacity; ++i) {
        Agent& a = agents[i];
        if (!a.walking) continue;
        if (a.params.avoidanceType >= 0 && a.desiredSpeed > 0.0f) Avoid(i);
        else dtVcopy(a.plannedVelocity, a.desiredVelocity);
    }
    for (int i = 0; i < capacity; ++i) {
        Agent& a = agents[i];
        if (!a.walking) continue;
        float dv[3];
        dtVsub(dv, a.plannedVelocity, a.velocity);
        const float change = dtVlen(dv);
        const float most = a.params.maxAcceleration * seconds;
        if (change > most) dtVscale(dv, dv, most / change);
        dtVadd(a.velocity, a.velocity, dv);
        if (dtVlenSqr(a.velocity) > STILL_SPEED * STILL_SPEED) dtVmad(a.position, a.position, a.velocity, seconds);
        else dtVset(a.velocity, 0, 0, 0);
    }
    Collide(COLLISION_ROUNDS);
    Slide();
    Collide(LATER_COLLISION_ROUNDS);
    Slide();
    for (int i = 0; i < capacity; ++i) {
        Agent& a = agents[i];
        if (a.walking && a.target == Target::Valid) {
            a.replanTime += seconds;
            a.topologyTime += seconds;
        }
    }
}

}  // namespace engine
