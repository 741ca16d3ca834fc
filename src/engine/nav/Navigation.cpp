#include "engine/nav/Navigation.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavSource.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavTileCache.h"

namespace engine {
namespace {

constexpr int MAX_QUERY_NODES = 4096;
constexpr int MAX_PATH = 256;  // the crowd's corridor length
constexpr int MAX_CORNERS = 64;
constexpr int MAX_VISITED = 64;
constexpr float MAX_AGENT_RADIUS = 1.0f;
constexpr int INITIAL_CAPACITY = 128;
constexpr float PLACE_EXTENTS[3] = {2.0f, 4.0f, 2.0f};   // how far an agent is snapped onto the surface
constexpr float TARGET_EXTENTS[3] = {4.0f, 4.0f, 4.0f};  // destinations may sit inside an obstacle
constexpr float RETARGET_DISTANCE = 1.0f;                // a destination this close to the last one slides the path end
constexpr int RANDOM_TRIES = 16;
constexpr float MOVED_EPSILON = 1e-4f;
// A move of at least this much that got less than this share of the way counts as stuck.
constexpr float STUCK_MIN_MOVE = 1e-3f;
constexpr float STUCK_SHARE = 0.25f;
constexpr float STUCK_NUDGE = 0.01f;  // metres into its polygon a stuck start steps
// The crowd steps at 30 Hz and transforms are drawn between its last two places: half the
// crowd's cost at 60 frames a second for one step (33 ms) of lag.
constexpr float CROWD_STEP = 1.0f / 30.0f;
constexpr float CROWD_STEP_SLACK = 1e-4f;  // 1/60 + 1/60 in floats is a hair under 1/30
constexpr float MAX_CROWD_STEP = 0.1f;     // a long frame moves the crowd no further than this
constexpr float PI = 3.14159265358979f;
constexpr float THREAT_MARGIN = 1.25f;  // of two radii: a neighbour passing this close is avoided

float NavRandom() { return static_cast<float>(Engine::Current().GetRandom().NextU32() >> 8) * (1.0f / 16777216.0f); }

const float* Ptr(const glm::vec3& v) { return &v.x; }
glm::vec3 Vec(const float* p) { return {p[0], p[1], p[2]}; }

NavBox BoxOf(const NavSource& source) {
    const Transform& t = source.GetTransform();
    const glm::vec3 h = source.size * 0.5f;
    const glm::vec3 c = source.center;
    NavBox box;
    const float sx[4] = {-1, 1, 1, -1};
    const float sz[4] = {-1, -1, 1, 1};
    box.minY = std::numeric_limits<float>::max();
    box.maxY = -box.minY;
    for (int i = 0; i < 4; ++i) {
        box.top[i] = t.TransformPoint(c + glm::vec3(sx[i] * h.x, h.y, sz[i] * h.z));
        const glm::vec3 bottom = t.TransformPoint(c + glm::vec3(sx[i] * h.x, -h.y, sz[i] * h.z));
        box.minY = std::min({box.minY, box.top[i].y, bottom.y});
        box.maxY = std::max({box.maxY, box.top[i].y, bottom.y});
    }
    return box;
}

bool SameSettings(const NavBuildSettings& a, const NavBuildSettings& b) {
    return a.cellSize == b.cellSize && a.cellHeight == b.cellHeight && a.agentRadius == b.agentRadius &&
           a.agentHeight == b.agentHeight && a.agentClimb == b.agentClimb && a.agentMaxSlope == b.agentMaxSlope &&
           a.maxSimplificationError == b.maxSimplificationError && a.carveObstacles == b.carveObstacles;
}

}  // namespace

struct Navigation::Impl {
    NavTileCache tiles;
    dtNavMesh* empty = nullptr;  // what queries and crowds see while no surface is baked
    dtNavMesh* nav = nullptr;    // the surface now: the tiles' mesh or `empty`
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    bool surface = false;
    const NavSurface* owner = nullptr;
    NavBuildSettings settings;  // of the surface now
    int polygons = 0;
    uint32_t bakes = 0;
    uint32_t updates = 0;
    uint32_t replans = 0;
    // What each source put into the surface now: a box in the layers, or a carve.
    struct Baked {
        NavBox box;
        NavSource::Kind kind = NavSource::Kind::Walkable;
        bool carving = false;  // asked to be carved
        uint32_t carve = 0;    // its carve in the tiles
        bool inLayers = true;  // baked into the layers (a carve the tiles refused is too)
        bool seen = false;
    };
    std::unordered_map<const NavSource*, Baked> baked;
    // Agents that meet each other, and agents no other agent sees (a character steered
    // by code that zombies must be able to reach).
    struct Crowd {
        std::unique_ptr<NavCrowd> crowd;
        std::vector<NavAgent*> agents;  // by crowd index
        int capacity = 0;
        size_t count = 0;
    };
    Crowd crowds[2];
    std::vector<NavSource*> sources;
    // Query scratch; the crowd and the queries run on the main thread only.
    mutable dtPolyRef path[MAX_PATH];
    mutable float corners[MAX_CORNERS * 3];
    mutable unsigned char cornerFlags[MAX_CORNERS];
    mutable dtPolyRef cornerRefs[MAX_CORNERS];
    mutable dtPolyRef visited[MAX_VISITED];
    float sinceStep = CROWD_STEP * 0.5f;  // game time since the crowd last stepped; the first 60 Hz frame steps

    Impl() {
        empty = dtAllocNavMesh();
        dtNavMeshParams params{};
        params.tileWidth = params.tileHeight = NavTileCache::TILE_METRES;
        params.maxTiles = 1;
        params.maxPolys = 1;
        empty->init(&params);
        nav = empty;
        query = dtAllocNavMeshQuery();
        query->init(nav, MAX_QUERY_NODES);
    }

    ~Impl() {
        for (Crowd& c : crowds) {
            for (NavAgent* a : c.agents)
                if (a) a->crowdIndex = -1;
            c.crowd.reset();
        }
        for (NavSource* s : sources) s->slot = -1;
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(empty);
    }

    Crowd& CrowdOf(const NavAgent& a) { return crowds[a.crowdSet]; }
    const Crowd& CrowdOf(const NavAgent& a) const { return crowds[a.crowdSet]; }
    NavCrowd::Agent& AgentOf(const NavAgent& a) { return CrowdOf(a).crowd->Get(a.crowdIndex); }
    const NavCrowd::Agent& AgentOf(const NavAgent& a) const { return CrowdOf(a).crowd->Get(a.crowdIndex); }

    static NavCrowd::Params ParamsOf(const NavAgent& a) {
        NavCrowd::Params p;
        p.radius = std::clamp(a.radius, 0.01f, MAX_AGENT_RADIUS);
        p.height = std::max(a.height, 0.01f);
        p.maxAcceleration = std::max(a.acceleration, 0.0f);
        p.maxSpeed = (a.stopped || a.arrived) ? 0.0f : std::max(a.speed, 0.0f);
        // Neighbours within three and a half radii: at 30 Hz three or fewer let bodies in a
        // crowded doorway press farther into each other than they did at 60 Hz.
        p.collisionQueryRange = p.radius * 3.5f;
        // One held still (stopped, or arrived) has no velocity to choose either.
        if (a.avoidance != NavAgent::Avoidance::None && !a.lastStretch && !a.clearWay && p.maxSpeed > 0.0f)
            p.avoidanceType = static_cast<int>(a.avoidance) - 1;
        return p;
    }

    // Puts an agent on the surface near `pos`, without a path. False when no surface is near.
    bool Place(NavAgent& a, const float* pos, bool keepVelocity) {
        dtPolyRef ref = 0;
        float nearest[3];
        dtVcopy(nearest, pos);
        if (surface) query->findNearestPoly(pos, PLACE_EXTENTS, &filter, &ref, nearest);
        if (!ref) dtVcopy(nearest, pos);
        CrowdOf(a).crowd->Place(a.crowdIndex, ref, nearest, keepVelocity);
        a.fromPos = Vec(nearest);
        return ref != 0;
    }

    // Plans the whole path now, as the crowd would at its next step.
    void PlanNow(NavAgent& a) {
        NavCrowd& c = *CrowdOf(a).crowd;
        const int idx = a.crowdIndex;
        if (!a.hasDestination || !c.Get(idx).walking) return;
        dtPolyRef endRef = 0;
        float target[3];
        dtVcopy(target, Ptr(a.destination));
        query->findNearestPoly(Ptr(a.destination), TARGET_EXTENTS, &filter, &endRef, target);
        if (!endRef) c.RequestMoveTarget(idx, 0, Ptr(a.destination));  // marks the request failed
        else c.PlanNow(idx, endRef, target);
    }

    bool Request(NavAgent& a) {
        NavCrowd& c = *CrowdOf(a).crowd;
        const int idx = a.crowdIndex;
        NavCrowd::Agent& ag = c.Get(idx);
        if (!ag.walking) return false;
        if (a.arrived) {
            a.arrived = false;
            Push(a);
        }
        dtPolyRef ref = 0;
        float target[3];
        dtVcopy(target, Ptr(a.destination));
        query->findNearestPoly(Ptr(a.destination), TARGET_EXTENTS, &filter, &ref, target);
        if (!ref) {
            c.ResetMoveTarget(idx);
            return false;
        }
        // Chasing a moving point: slide the end of a good path rather than plan again.
        if (ag.target == NavCrowd::Target::Valid && !ag.partial &&
            dtVdist(ag.targetPosition, target) < RETARGET_DISTANCE &&
            ag.corridor.moveTargetPosition(target, query, &filter) &&
            dtVdist2DSqr(ag.corridor.getTarget(), target) < 1e-6f) {
            dtVcopy(ag.targetPosition, target);
            ag.targetRef = ag.corridor.getLastPoly();
            ag.cornersStale = true;
            return true;
        }
        c.RequestMoveTarget(idx, ref, target);
        return true;
    }

    void Push(const NavAgent& a) {
        if (a.crowdIndex < 0) return;
        CrowdOf(a).crowd->SetParams(a.crowdIndex, ParamsOf(a));
    }

    float CorridorDistance(const NavCrowd::Agent& ag) const {
        int n = 0;
        const float* target = ag.corridor.getTarget();
        query->findStraightPath(ag.position, target, ag.corridor.getPath(), ag.corridor.getPathCount(), corners,
                                cornerFlags, cornerRefs, &n, MAX_CORNERS, 0);
        if (n == 0) return dtVdist(ag.position, target);
        float sum = dtVdist(ag.position, corners);
        for (int i = 1; i < n; ++i) sum += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
        if (!(cornerFlags[n - 1] & DT_STRAIGHTPATH_END)) sum += dtVdist(&corners[(n - 1) * 3], target);
        return sum;
    }

    // A crowd twice as large (or a first one), with the agents where they stand, planned again.
    void Grow(Crowd& c) {
        const int size = c.capacity ? c.capacity * 2 : (&c == &crowds[0] ? INITIAL_CAPACITY : 8);
        auto bigger = std::make_unique<NavCrowd>();
        if (!bigger->Init(size, query, &filter)) return;
        std::vector<NavAgent*> moved(static_cast<size_t>(size), nullptr);
        std::unique_ptr<NavCrowd> old = std::move(c.crowd);
        c.crowd = std::move(bigger);
        for (int i = 0; i < c.capacity; ++i) {
            NavAgent* a = c.agents[static_cast<size_t>(i)];
            if (!a) continue;
            const NavCrowd::Agent& was = old->Get(i);
            const int j = c.crowd->Add(was.position, ParamsOf(*a));
            moved[static_cast<size_t>(j)] = a;
            a->crowdIndex = j;
            const glm::vec3 from = a->fromPos;
            if (was.walking && Place(*a, was.position, true)) {
                dtVcopy(c.crowd->Get(j).velocity, was.velocity);
                PlanNow(*a);
            }
            a->fromPos = from;
        }
        c.agents.swap(moved);
        c.capacity = size;
    }

    // Adds to the crowd its collision flag names; places it and asks for its destination.
    bool Join(NavAgent& a, const glm::vec3& pos) {
        a.crowdSet = a.collideWithAgents ? 0 : 1;
        Crowd& c = CrowdOf(a);
        const NavCrowd::Params params = ParamsOf(a);
        int idx = c.crowd ? c.crowd->Add(Ptr(pos), params) : -1;
        if (idx < 0) {
            Grow(c);
            idx = c.crowd ? c.crowd->Add(Ptr(pos), params) : -1;
        }
        if (idx < 0) return false;
        a.crowdIndex = idx;
        c.agents[static_cast<size_t>(idx)] = &a;
        ++c.count;
        if (Place(a, Ptr(pos), false) && a.hasDestination) Request(a);
        return true;
    }

    void Leave(NavAgent& a) {
        Crowd& c = CrowdOf(a);
        c.crowd->Remove(a.crowdIndex);
        c.agents[static_cast<size_t>(a.crowdIndex)] = nullptr;
        --c.count;
        a.crowdIndex = -1;
    }

    // Moves the corridor's start toward `p` along the surface. A start that lies on its
    // polygon's wall edge, pushed along that edge, may not move at all (the walk over the
    // surface finds the wall at its first step): then it steps a centimetre into its polygon
    // and goes on from there, as a body sliding along the wall would.
    void SlideTo(dtPathCorridor& corridor, const float* p) const {
        float start[3];
        dtVcopy(start, corridor.getPos());
        corridor.movePosition(p, query, &filter);
        const float wanted = dtVdist2D(start, p);
        if (wanted < STUCK_MIN_MOVE || dtVdist2D(start, corridor.getPos()) >= wanted * STUCK_SHARE) return;
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(nav->getTileAndPolyByRef(corridor.getFirstPoly(), &tile, &poly)) || poly->vertCount == 0)
            return;
        float centre[3] = {0, 0, 0};
        for (int i = 0; i < poly->vertCount; ++i) dtVadd(centre, centre, &tile->verts[poly->verts[i] * 3]);
        dtVscale(centre, centre, 1.0f / static_cast<float>(poly->vertCount));
        const float* at = corridor.getPos();
        const float away = dtVdist2D(at, centre);
        if (away < 1e-6f) return;
        float inside[3];
        dtVlerp(inside, at, centre, std::min(1.0f, STUCK_NUDGE / away));
        inside[1] = at[1];
        corridor.movePosition(inside, query, &filter);
        corridor.movePosition(p, query, &filter);
    }

    void FollowTransform(NavAgent& a) {
        const Transform& t = a.GetTransform();
        // Untouched since the agent wrote or followed it: no world pose to rebuild and compare
        // (under a parent the version may stay while the parent moves, so it is compared).
        if (!t.GetParent() && t.PoseVersion() == a.writtenPose) return;
        const glm::vec3 p = t.Position();
        a.writtenPose = t.PoseVersion();
        if (glm::all(glm::lessThan(glm::abs(p - a.lastWritten), glm::vec3(MOVED_EPSILON)))) return;
        NavCrowd::Agent& ag = AgentOf(a);
        if (ag.walking && std::hypot(p.x - ag.position[0], p.z - ag.position[2]) <= NavAgent::WARP_DISTANCE) {
            CrowdOf(a).crowd->Settle(a.crowdIndex);
            SlideTo(ag.corridor, Ptr(p));
            dtVcopy(ag.position, ag.corridor.getPos());
            ag.cornersStale = true;
            a.fromPos = Vec(ag.position);
        } else if (Place(a, Ptr(p), false)) {
            PlanNow(a);
        }
        a.lastWritten = p;
    }

    void UpdateSteering(NavAgent& a) {
        const NavCrowd::Agent& ag = AgentOf(a);
        bool arrived = false;
        if (a.hasDestination && a.stoppingDistance > 0.0f && ag.walking && ag.target == NavCrowd::Target::Valid &&
            !ag.partial) {
            // The straight line is never longer than the path: only measure the path when near.
            arrived = dtVdist(ag.position, ag.corridor.getTarget()) <= a.stoppingDistance &&
                      CorridorDistance(ag) <= a.stoppingDistance;
        }
        const bool lastStretch = ag.cornerCount == 1 && (ag.cornerFlags[0] & DT_STRAIGHTPATH_END);
        // Avoidance samples velocities against neighbours and walls; the corridor already keeps
        // an agent off the walls, so with no neighbour in its way the sampling changes nothing.
        const bool clearWay = !Threatened(CrowdOf(a), ag, a.avoidance);
        if (arrived == a.arrived && lastStretch == a.lastStretch && clearWay == a.clearWay) return;
        a.arrived = arrived;
        a.lastStretch = lastStretch;
        a.clearWay = clearWay;
        Push(a);
    }

    // Whether a neighbour of the last step would come within reach inside the avoidance's
    // horizon, both keeping their velocities and the agent walking at the one it wants: the
    // avoidance's own sweep (each of a pair taking half the way out), on the velocity it keeps
    // when nothing is hit.
    static bool Threatened(const Crowd& c, const NavCrowd::Agent& ag, NavAgent::Avoidance avoidance) {
        if (ag.neighbourCount == 0 || avoidance == NavAgent::Avoidance::None) return false;
        const float horizon = c.crowd->Avoidance(static_cast<int>(avoidance) - 1).horizTime;
        for (int k = 0; k < ag.neighbourCount; ++k) {
            const NavCrowd::Agent& nei = c.crowd->Get(ag.neighbours[k]);
            const float px = nei.position[0] - ag.position[0], pz = nei.position[2] - ag.position[2];
            const float vx = 2.0f * ag.desiredVelocity[0] - ag.velocity[0] - nei.velocity[0];
            const float vz = 2.0f * ag.desiredVelocity[2] - ag.velocity[2] - nei.velocity[2];
            const float reach = (ag.params.radius + nei.params.radius) * THREAT_MARGIN;
            const float inside = px * px + pz * pz - reach * reach;
            if (inside <= 0.0f) return true;
            const float closing = px * vx + pz * vz;
            if (closing <= 0.0f) continue;  // parting or passing abreast
            const float speed2 = vx * vx + vz * vz;
            const float disc = closing * closing - speed2 * inside;
            if (disc < 0.0f) continue;  // passes wide
            if ((closing - std::sqrt(disc)) < horizon * speed2) return true;
        }
        return false;
    }

    // Turns `t` toward the planar direction (vx, vz) by at most `maxTurn` radians, without atan2:
    // the turn's cosine and sine are kept on the agent for as long as its turn per frame stays.
    static void TurnToward(Transform& t, NavAgent& a, float vx, float vz, float maxTurn) {
        const float rawX = vx, rawZ = vz;
        a.faced = glm::vec2(std::numeric_limits<float>::quiet_NaN());
        const float len = std::sqrt(vx * vx + vz * vz);
        vx /= len;
        vz /= len;
        glm::vec3 f = (t.GetParent() ? t.Rotation() : t.LocalRotation()) * glm::vec3(0.0f, 0.0f, 1.0f);
        const float flen = std::sqrt(f.x * f.x + f.z * f.z);
        if (flen < 1e-6f) f = {0.0f, 0.0f, 1.0f};
        else f /= flen;
        const float c = f.x * vx + f.z * vz;
        const float s = f.z * vx - f.x * vz;  // sine of the turn from f to v about +y
        if (c > 0.0f && std::fabs(s) < 2e-5f) {
            a.faced = glm::vec2(rawX, rawZ);
            return;
        }
        if (a.turnStep != maxTurn) {
            a.turnStep = maxTurn;
            a.turnCos = std::cos(std::min(maxTurn, PI));
            a.turnSin = std::sin(std::min(maxTurn, PI));
        }
        float dx = vx, dz = vz;
        if (c < a.turnCos) {
            const float sn = s >= 0.0f ? a.turnSin : -a.turnSin;
            dx = f.x * a.turnCos + f.z * sn;
            dz = f.z * a.turnCos - f.x * sn;
        } else {
            a.faced = glm::vec2(rawX, rawZ);
        }
        // The yaw quaternion of the direction (dx, dz) from its half-angle identities.
        const float w = std::sqrt(std::max(0.0f, (1.0f + dz) * 0.5f));
        const float y = std::copysign(std::sqrt(std::max(0.0f, (1.0f - dz) * 0.5f)), dx);
        t.SetRotation(glm::quat(w, 0.0f, y, 0.0f));
    }

    // Draws the agent `alpha` of the way from its place before the last crowd step to its place now.
    static void WriteTransform(const NavCrowd::Agent& ag, NavAgent& a, float alpha, float dt) {
        if (!ag.walking) return;
        Transform& t = a.GetTransform();
        // Turn first, while the cached pose is still fresh.
        const float vx = ag.velocity[0], vz = ag.velocity[2];
        // Between crowd steps the velocity stays: once turned to it, an untouched agent stays turned.
        const bool turned = a.faced.x == vx && a.faced.y == vz && t.PoseVersion() == a.writtenPose;
        if (a.updateRotation && a.angularSpeed > 0.0f && vx * vx + vz * vz >= 1e-4f && !turned)
            TurnToward(t, a, vx, vz, glm::radians(a.angularSpeed * dt));
        if (!a.updatePosition) return;
        const glm::vec3 p = a.fromPos + (Vec(ag.position) - a.fromPos) * alpha;
        if (p != a.lastWritten) {
            t.SetPosition(p);
            a.lastWritten = t.GetParent() ? t.Position() : p;
        }
        // Nothing else moves it inside this phase: what it is now is ours.
        a.writtenPose = t.PoseVersion();
    }

    void Update(float dt) {
        sinceStep += dt;
        const bool step = sinceStep >= CROWD_STEP - CROWD_STEP_SLACK;
        const float stepSeconds = std::min(sinceStep, MAX_CROWD_STEP);
        if (step) sinceStep = 0.0f;
        const float alpha = std::min(sinceStep / CROWD_STEP, 1.0f);
        for (Crowd& c : crowds) {
            if (c.count == 0) continue;
            // Every frame: a transform moved by code is followed at once, so the drawing below keeps it.
            for (NavAgent* a : c.agents)
                if (a && a->updatePosition) FollowTransform(*a);
            if (step) {
                for (NavAgent* a : c.agents) {
                    if (!a) continue;
                    UpdateSteering(*a);
                    a->fromPos = Vec(AgentOf(*a).position);
                }
                c.crowd->Step(stepSeconds);
            }
            for (NavAgent* a : c.agents)
                if (a) WriteTransform(AgentOf(*a), *a, alpha, dt);
        }
    }

    void ReplaceAllAgents() {
        for (Crowd& c : crowds) {
            for (NavAgent* a : c.agents) {
                if (!a) continue;
                const NavCrowd::Agent& ag = AgentOf(*a);
                const glm::vec3 at = ag.walking ? Vec(ag.position) : a->GetTransform().Position();
                if (Place(*a, Ptr(at), true)) PlanNow(*a);
            }
        }
    }

    // Queries and crowds follow a new mesh (a bake always makes one, maybe where the old one
    // was); agents keep their places and destinations on it.
    void UseMesh() {
        nav = tiles.HasSurface() ? tiles.Mesh() : empty;
        surface = nav != empty;
        polygons = tiles.PolygonCount();
        query->init(nav, MAX_QUERY_NODES);
        ReplaceAllAgents();
    }

    // After tiles changed: only agents whose way touched them plan again (and those that had
    // no full way, which may have one now).
    void ReplanCrossing() {
        for (Crowd& c : crowds) {
            for (NavAgent* a : c.agents) {
                if (!a) continue;
                const NavCrowd::Agent& ag = AgentOf(*a);
                bool crossed = !ag.walking || ag.partial || (ag.targetRef && !nav->isValidPolyRef(ag.targetRef));
                const dtPolyRef* way = ag.corridor.getPath();
                for (int i = 0, n = ag.corridor.getPathCount(); i < n && !crossed; ++i)
                    crossed = !nav->isValidPolyRef(way[i]);
                if (!crossed) continue;
                ++replans;
                const glm::vec3 at = ag.walking ? Vec(ag.position) : a->GetTransform().Position();
                if (Place(*a, Ptr(at), true)) PlanNow(*a);
            }
        }
    }

    bool Carved(const NavSource& s, const NavBuildSettings& with) const {
        return s.kind == NavSource::Kind::Obstacle && s.carving && with.carveObstacles;
    }

    // The boxes of the layers now: floors and every obstacle not carved.
    void FixedBoxes(std::vector<NavBox>& floors, std::vector<NavBox>& walls) const {
        for (const auto& [source, b] : baked)
            if (b.inLayers) (b.kind == NavSource::Kind::Walkable ? floors : walls).push_back(b.box);
    }

    bool Bake(const NavBuildSettings& with, std::string& error) {
        settings = with;
        baked.clear();
        for (const NavSource* s : sources) {
            const bool carving = Carved(*s, with);
            baked[s] = Baked{BoxOf(*s), s->kind, carving, 0, !carving, false};
        }
        std::vector<NavBox> floors, walls;
        FixedBoxes(floors, walls);
        if (!tiles.Bake(with, floors, walls, error)) return false;
        std::vector<NavBox> refused;
        for (auto& [source, b] : baked)
            if (b.carving && !(b.carve = tiles.AddCarve(b.box))) {
                b.inLayers = true;
                refused.push_back(b.box);
            }
        tiles.Flush();
        if (refused.empty()) return true;
        // Too many or too long to carve: baked into the walls instead.
        floors.clear();
        walls.clear();
        FixedBoxes(floors, walls);
        return tiles.RebuildLayers(refused, floors, walls, error);
    }

    // Brings the surface to the sources of now by the tiles they touch. False when only a full
    // bake can (the fixed height range or the cache's size).
    bool Refresh(std::string& error) {
        std::vector<NavBox> changed;
        auto drop = [&](Baked& b) {
            if (b.inLayers) changed.push_back(b.box);
            else tiles.RemoveCarve(b.carve);
        };
        for (auto& [source, b] : baked) b.seen = false;
        for (const NavSource* s : sources) {
            const NavBox box = BoxOf(*s);
            const bool carving = Carved(*s, settings);
            auto it = baked.find(s);
            if (it != baked.end()) {
                Baked& b = it->second;
                if (b.kind == s->kind && b.carving == carving && b.box == box) {
                    b.seen = true;
                    continue;
                }
                drop(b);
            }
            const uint32_t carve = carving ? tiles.AddCarve(box) : 0u;
            const Baked now{box, s->kind, carving, carve, carve == 0, true};
            if (now.inLayers) changed.push_back(box);
            baked[s] = now;
        }
        for (auto it = baked.begin(); it != baked.end();) {
            if (it->second.seen) {
                ++it;
                continue;
            }
            drop(it->second);
            it = baked.erase(it);
        }
        if (!changed.empty()) {
            std::vector<NavBox> floors, walls;
            FixedBoxes(floors, walls);
            if (!tiles.RebuildLayers(changed, floors, walls, error)) return false;
        }
        tiles.Flush();
        return tiles.HasSurface();
    }

    bool Nearest(const glm::vec3& p, const float* extents, dtPolyRef& ref, float* out) const {
        ref = 0;
        if (!surface) return false;
        dtVcopy(out, Ptr(p));
        query->findNearestPoly(Ptr(p), extents, &filter, &ref, out);
        return ref != 0;
    }
};

Navigation::Navigation() : impl(std::make_unique<Impl>()) {}

Navigation::~Navigation() = default;

void Navigation::OnFrameStep(FrameStep step) {
    if (step == FrameStep::Crowd) Update(Engine::Current().GetClock().DeltaTime());
}

void Navigation::Update(float deltaSeconds) {
    if (!(deltaSeconds > 0.0f) || AgentCount() == 0) return;
    impl->Update(deltaSeconds);
}

bool Navigation::Bake(const NavBuildSettings& settings, const NavSurface* owner) {
    std::string error;
    const bool ok = impl->Bake(settings, error);
    impl->owner = owner;
    ++impl->bakes;
    if (!ok) {
        impl->tiles.Clear();
        const std::string name = owner ? "'" + owner->GetGameObject().Name() + "'" : "the scene";
        Log::Error("Navigation bake of " + name + " made no surface: " + error +
                   ". Agents stand still until a bake with an active walkable NavSource succeeds.");
    }
    // Agents keep their places and destinations on the new surface.
    impl->UseMesh();
    return ok;
}

bool Navigation::Refresh(const NavBuildSettings& settings, const NavSurface* owner) {
    if (!impl->surface || impl->owner != owner || !SameSettings(settings, impl->settings)) return Bake(settings, owner);
    std::string error;
    if (!impl->Refresh(error)) return Bake(settings, owner);
    ++impl->bakes;
    ++impl->updates;
    impl->polygons = impl->tiles.PolygonCount();
    for (Impl::Crowd& c : impl->crowds)
        if (c.crowd) c.crowd->ForgetWalls();
    impl->ReplanCrossing();
    return true;
}

void Navigation::Clear(const NavSurface* owner) {
    if (impl->owner != owner || !impl->surface) return;
    impl->tiles.Clear();
    impl->baked.clear();
    impl->owner = nullptr;
    impl->UseMesh();
}

bool Navigation::HasNavMesh() const { return impl->surface; }

bool Navigation::HasNavMesh(const NavSurface* owner) const { return impl->surface && impl->owner == owner; }

int Navigation::PolygonCount() const { return impl->polygons; }

uint32_t Navigation::BakeCount() const { return impl->bakes; }

uint32_t Navigation::UpdateCount() const { return impl->updates; }

uint32_t Navigation::ReplanCount() const { return impl->replans; }

int Navigation::TileCount() const { return impl->tiles.TileCount(); }

void Navigation::AddSource(NavSource& source) {
    if (source.slot >= 0) return;
    source.slot = static_cast<int32_t>(impl->sources.size());
    impl->sources.push_back(&source);
}

void Navigation::RemoveSource(NavSource& source) {
    if (source.slot < 0) return;
    auto& list = impl->sources;
    list.erase(list.begin() + source.slot);
    for (size_t i = static_cast<size_t>(source.slot); i < list.size(); ++i) list[i]->slot = static_cast<int32_t>(i);
    source.slot = -1;
}

size_t Navigation::SourceCount() const { return impl->sources.size(); }

void Navigation::AddAgent(NavAgent& a) {
    if (a.crowdIndex >= 0) return;
    const glm::vec3 pos = a.GetTransform().Position();
    a.lastWritten = pos;
    a.writtenPose = a.GetTransform().PoseVersion();
    if (!impl->Join(a, pos))
        Log::Error("NavAgent on '" + a.GetGameObject().Name() + "' could not join the crowd; it will not move.");
}

void Navigation::RemoveAgent(NavAgent& a) {
    if (a.crowdIndex >= 0) impl->Leave(a);
}

void Navigation::OnCollisionFlagChanged(NavAgent& a) {
    if (a.crowdIndex < 0 || a.crowdSet == (a.collideWithAgents ? 0 : 1)) return;
    // Where it is drawn, so that the change does not show the crowd's step ahead.
    const glm::vec3 at = a.GetTransform().Position();
    impl->Leave(a);
    if (impl->Join(a, at)) impl->PlanNow(a);
}

size_t Navigation::AgentCount() const { return impl->crowds[0].count + impl->crowds[1].count; }

bool Navigation::RequestDestination(NavAgent& a) { return a.crowdIndex >= 0 && impl->Request(a); }

void Navigation::ResetPath(NavAgent& a) {
    if (a.crowdIndex < 0) return;
    impl->CrowdOf(a).crowd->ResetMoveTarget(a.crowdIndex);
    impl->Push(a);
}

void Navigation::PushParameters(NavAgent& a) { impl->Push(a); }

void Navigation::HaltAgent(NavAgent& a) {
    if (a.crowdIndex < 0) return;
    impl->Push(a);
    NavCrowd::Agent& ag = impl->AgentOf(a);
    dtVset(ag.velocity, 0, 0, 0);
    dtVset(ag.plannedVelocity, 0, 0, 0);
    dtVset(ag.desiredVelocity, 0, 0, 0);
}

bool Navigation::Warp(NavAgent& a, const glm::vec3& position) {
    if (a.crowdIndex < 0 || !impl->Place(a, Ptr(position), false)) return false;
    impl->PlanNow(a);
    if (a.updatePosition) {
        a.GetTransform().SetPosition(Vec(impl->AgentOf(a).position));
        a.lastWritten = a.GetTransform().Position();
        a.writtenPose = a.GetTransform().PoseVersion();
    }
    return true;
}

glm::vec3 Navigation::AgentVelocity(const NavAgent& a, bool desired) const {
    if (a.crowdIndex < 0) return glm::vec3(0.0f);
    const NavCrowd::Agent& ag = impl->AgentOf(a);
    return Vec(desired ? ag.desiredVelocity : ag.velocity);
}

float Navigation::RemainingDistance(const NavAgent& a) const {
    if (a.crowdIndex < 0 || !a.hasDestination) return 0.0f;
    const NavCrowd::Agent& ag = impl->AgentOf(a);
    if (ag.target == NavCrowd::Target::Requesting) return std::numeric_limits<float>::infinity();
    if (ag.target != NavCrowd::Target::Valid || !ag.walking) return 0.0f;
    return impl->CorridorDistance(ag);
}

bool Navigation::PathPending(const NavAgent& a) const {
    return a.crowdIndex >= 0 && impl->AgentOf(a).target == NavCrowd::Target::Requesting;
}

bool Navigation::HasPath(const NavAgent& a) const {
    return a.crowdIndex >= 0 && impl->AgentOf(a).target == NavCrowd::Target::Valid;
}

NavPathStatus Navigation::PathStatus(const NavAgent& a) const {
    if (!HasPath(a)) return NavPathStatus::Invalid;
    return impl->AgentOf(a).partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

bool Navigation::IsOnNavMesh(const NavAgent& a) const {
    return a.crowdIndex >= 0 && impl->AgentOf(a).walking;
}

bool Navigation::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance) const {
    if (!(maxDistance >= 0.0f)) return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref;
    float p[3];
    if (!impl->Nearest(source, extents, ref, p)) return false;
    const float d = dtVdist(p, Ptr(source));
    if (d > maxDistance + 1e-4f) return false;
    hit.position = Vec(p);
    hit.distance = d;
    return true;
}

bool Navigation::MoveAlongSurface(const glm::vec3& from, const glm::vec3& to, glm::vec3& result) const {
    dtPolyRef ref;
    float start[3];
    if (!impl->Nearest(from, PLACE_EXTENTS, ref, start)) return false;
    float out[3];
    int count = 0;
    if (dtStatusFailed(
            impl->query->moveAlongSurface(ref, start, Ptr(to), &impl->filter, out, impl->visited, &count, MAX_VISITED)))
        return false;
    float h = out[1];
    if (count > 0 && dtStatusSucceed(impl->query->getPolyHeight(impl->visited[count - 1], out, &h))) out[1] = h;
    result = Vec(out);
    return true;
}

bool Navigation::RandomPointInCircle(const glm::vec3& center, float radius, glm::vec3& result) const {
    if (!(radius >= 0.0f)) return false;
    dtPolyRef ref;
    float start[3];
    if (!impl->Nearest(center, PLACE_EXTENTS, ref, start)) return false;
    // Detour may pick a point a little outside the circle; draw again then.
    for (int i = 0; i < RANDOM_TRIES; ++i) {
        dtPolyRef found = 0;
        float p[3];
        if (dtStatusSucceed(
                impl->query->findRandomPointAroundCircle(ref, start, radius, &impl->filter, NavRandom, &found, p)) &&
            std::hypot(p[0] - center.x, p[2] - center.z) <= radius) {
            result = Vec(p);
            return true;
        }
    }
    if (std::hypot(start[0] - center.x, start[2] - center.z) > radius) return false;
    result = Vec(start);
    return true;
}

int Navigation::CalculatePath(const glm::vec3& from, const glm::vec3& to, glm::vec3* out, int capacity,
                              NavPathStatus* status) const {
    if (status) *status = NavPathStatus::Invalid;
    if (!out || capacity <= 0) return 0;
    dtPolyRef startRef, endRef;
    float start[3], end[3];
    if (!impl->Nearest(from, PLACE_EXTENTS, startRef, start) || !impl->Nearest(to, TARGET_EXTENTS, endRef, end))
        return 0;
    int count = 0;
    const dtStatus found =
        impl->query->findPath(startRef, endRef, start, end, &impl->filter, impl->path, &count, MAX_PATH);
    if (dtStatusFailed(found) || count == 0) return 0;
    const bool partial = impl->path[count - 1] != endRef || dtStatusDetail(found, DT_PARTIAL_RESULT);
    if (impl->path[count - 1] != endRef) impl->query->closestPointOnPoly(impl->path[count - 1], end, end, nullptr);
    int n = 0;
    impl->query->findStraightPath(start, end, impl->path, count, impl->corners, impl->cornerFlags, impl->cornerRefs, &n,
                                  std::min(capacity, MAX_CORNERS), 0);
    for (int i = 0; i < n; ++i) out[i] = Vec(&impl->corners[i * 3]);
    if (status) *status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return n;
}

}  // namespace engine
