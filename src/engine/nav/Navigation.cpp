#include "engine/nav/Navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSource.h"
#include "engine/nav/NavSurface.h"

namespace engine {
namespace {

constexpr float WORLD_HALF_SIZE = 4096.0f;  // the one tile spans this square around the origin
constexpr int MAX_POLYS = 1 << 20;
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

// The avoidance presets, Low to High: divisions, rings, depth.
constexpr unsigned char AVOIDANCE_PRESETS[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

float NavRandom() { return static_cast<float>(Engine::Current().GetRandom().NextU32() >> 8) * (1.0f / 16777216.0f); }

const float* Ptr(const glm::vec3& v) { return &v.x; }
glm::vec3 Vec(const float* p) { return {p[0], p[1], p[2]}; }

bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float WrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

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

}  // namespace

struct Navigation::Impl {
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    dtTileRef tile = 0;
    const NavSurface* owner = nullptr;
    int polygons = 0;
    uint32_t bakes = 0;
    // Agents that meet each other, and agents no other agent sees (a character steered
    // by code that zombies must be able to reach).
    struct Crowd {
        dtCrowd* crowd = nullptr;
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

    Impl() {
        nav = dtAllocNavMesh();
        dtNavMeshParams params{};
        params.orig[0] = -WORLD_HALF_SIZE;
        params.orig[2] = -WORLD_HALF_SIZE;
        params.tileWidth = params.tileHeight = 2.0f * WORLD_HALF_SIZE;
        params.maxTiles = 1;
        params.maxPolys = MAX_POLYS;
        nav->init(&params);
        query = dtAllocNavMeshQuery();
        query->init(nav, MAX_QUERY_NODES);
    }

    ~Impl() {
        for (Crowd& c : crowds) {
            for (NavAgent* a : c.agents)
                if (a) a->crowdIndex = -1;
            dtFreeCrowd(c.crowd);
        }
        for (NavSource* s : sources) s->slot = -1;
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
    }

    Crowd& CrowdOf(const NavAgent& a) { return crowds[a.crowdSet]; }
    const Crowd& CrowdOf(const NavAgent& a) const { return crowds[a.crowdSet]; }
    dtCrowdAgent* AgentOf(const NavAgent& a) { return CrowdOf(a).crowd->getEditableAgent(a.crowdIndex); }
    const dtCrowdAgent* AgentOf(const NavAgent& a) const { return CrowdOf(a).crowd->getAgent(a.crowdIndex); }

    dtCrowd* NewCrowd(int size) const {
        dtCrowd* c = dtAllocCrowd();
        c->init(size, MAX_AGENT_RADIUS, nav);
        dtObstacleAvoidanceParams params = *c->getObstacleAvoidanceParams(0);
        for (int i = 0; i < 4; ++i) {
            params.velBias = 0.5f;
            params.adaptiveDivs = AVOIDANCE_PRESETS[i][0];
            params.adaptiveRings = AVOIDANCE_PRESETS[i][1];
            params.adaptiveDepth = AVOIDANCE_PRESETS[i][2];
            c->setObstacleAvoidanceParams(i, &params);
        }
        return c;
    }

    static dtCrowdAgentParams ParamsOf(const NavAgent& a) {
        dtCrowdAgentParams p{};
        p.radius = std::clamp(a.radius, 0.01f, MAX_AGENT_RADIUS);
        p.height = std::max(a.height, 0.01f);
        p.maxAcceleration = std::max(a.acceleration, 0.0f);
        p.maxSpeed = (a.stopped || a.arrived) ? 0.0f : std::max(a.speed, 0.0f);
        p.collisionQueryRange = p.radius * 4.0f;
        p.pathOptimizationRange = p.radius * 15.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
        if (a.avoidance != NavAgent::Avoidance::None && !a.lastStretch) {
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(a.avoidance) - 1);
        }
        return p;
    }

    // Puts an agent on the surface near `pos`, without a path. False when no surface is near.
    bool Place(dtCrowdAgent* ag, const float* pos, bool keepVelocity) {
        dtPolyRef ref = 0;
        float nearest[3];
        dtVcopy(nearest, pos);
        if (tile) query->findNearestPoly(pos, PLACE_EXTENTS, &filter, &ref, nearest);
        if (!ref) dtVcopy(nearest, pos);
        ag->corridor.reset(ref, nearest);
        ag->boundary.reset();
        ag->partial = false;
        ag->topologyOptTime = 0.0f;
        ag->targetReplanTime = 0.0f;
        ag->nneis = 0;
        ag->ncorners = 0;
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->disp, 0, 0, 0);
        if (!keepVelocity || !ref) {
            dtVset(ag->nvel, 0, 0, 0);
            dtVset(ag->vel, 0, 0, 0);
        }
        dtVcopy(ag->npos, nearest);
        ag->desiredSpeed = 0.0f;
        ag->state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
        ag->targetState = DT_CROWDAGENT_TARGET_NONE;
        ag->targetRef = 0;
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
        return ref != 0;
    }

    // Plans the whole path now, as the crowd would over several frames.
    void PlanNow(NavAgent& a) {
        Crowd& c = CrowdOf(a);
        const int idx = a.crowdIndex;
        dtCrowdAgent* ag = c.crowd->getEditableAgent(idx);
        if (!a.hasDestination || ag->state != DT_CROWDAGENT_STATE_WALKING) return;
        dtPolyRef endRef = 0;
        float target[3];
        dtVcopy(target, Ptr(a.destination));
        query->findNearestPoly(Ptr(a.destination), TARGET_EXTENTS, &filter, &endRef, target);
        if (!endRef) {
            c.crowd->requestMoveTarget(idx, 0, Ptr(a.destination));  // marks the request failed
            return;
        }
        int count = 0;
        const dtStatus status =
            query->findPath(ag->corridor.getFirstPoly(), endRef, ag->npos, target, &filter, path, &count, MAX_PATH);
        if (dtStatusFailed(status) || count == 0) {
            c.crowd->requestMoveTarget(idx, endRef, target);
            return;
        }
        float end[3];
        dtVcopy(end, target);
        const bool partial = path[count - 1] != endRef;
        if (partial) query->closestPointOnPoly(path[count - 1], target, end, nullptr);
        ag->corridor.setCorridor(end, path, count);
        ag->boundary.reset();
        ag->partial = partial;
        ag->targetRef = endRef;
        dtVcopy(ag->targetPos, target);
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
        ag->targetReplanTime = 0.0f;
    }

    bool Request(NavAgent& a) {
        dtCrowd* agentCrowd = CrowdOf(a).crowd;
        const int idx = a.crowdIndex;
        dtCrowdAgent* ag = agentCrowd->getEditableAgent(idx);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
        if (a.arrived) {
            a.arrived = false;
            Push(a);
        }
        dtPolyRef ref = 0;
        float target[3];
        dtVcopy(target, Ptr(a.destination));
        query->findNearestPoly(Ptr(a.destination), TARGET_EXTENTS, &filter, &ref, target);
        if (!ref) {
            agentCrowd->resetMoveTarget(idx);
            return false;
        }
        // Chasing a moving point: slide the end of a good path rather than plan again.
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial &&
            dtVdist(ag->targetPos, target) < RETARGET_DISTANCE &&
            ag->corridor.moveTargetPosition(target, query, &filter) &&
            dtVdist2DSqr(ag->corridor.getTarget(), target) < 1e-6f) {
            dtVcopy(ag->targetPos, target);
            ag->targetRef = ag->corridor.getLastPoly();
            return true;
        }
        return agentCrowd->requestMoveTarget(idx, ref, target);
    }

    void Push(const NavAgent& a) {
        if (a.crowdIndex < 0) return;
        const dtCrowdAgentParams p = ParamsOf(a);
        CrowdOf(a).crowd->updateAgentParameters(a.crowdIndex, &p);
    }

    float CorridorDistance(const dtCrowdAgent* ag) const {
        int n = 0;
        const float* target = ag->corridor.getTarget();
        query->findStraightPath(ag->npos, target, ag->corridor.getPath(), ag->corridor.getPathCount(), corners,
                                cornerFlags, cornerRefs, &n, MAX_CORNERS, 0);
        if (n == 0) return dtVdist(ag->npos, target);
        float sum = dtVdist(ag->npos, corners);
        for (int i = 1; i < n; ++i) sum += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
        if (!(cornerFlags[n - 1] & DT_STRAIGHTPATH_END)) sum += dtVdist(&corners[(n - 1) * 3], target);
        return sum;
    }

    void Grow(Crowd& c) {
        const int size = c.capacity ? c.capacity * 2 : (&c == &crowds[0] ? INITIAL_CAPACITY : 8);
        dtCrowd* bigger = NewCrowd(size);
        std::vector<NavAgent*> moved(static_cast<size_t>(size), nullptr);
        for (int i = 0; i < c.capacity; ++i) {
            NavAgent* a = c.agents[static_cast<size_t>(i)];
            if (!a) continue;
            const dtCrowdAgent* old = c.crowd->getAgent(i);
            const dtCrowdAgentParams p = ParamsOf(*a);
            const int j = bigger->addAgent(old->npos, &p);
            dtVcopy(bigger->getEditableAgent(j)->vel, old->vel);
            moved[static_cast<size_t>(j)] = a;
            a->crowdIndex = j;
        }
        dtFreeCrowd(c.crowd);
        c.crowd = bigger;
        c.agents.swap(moved);
        c.capacity = size;
        for (NavAgent* a : c.agents)
            if (a) PlanNow(*a);
    }

    // Adds to the crowd its collision flag names; places it and asks for its destination.
    bool Join(NavAgent& a, const glm::vec3& pos) {
        a.crowdSet = a.collideWithAgents ? 0 : 1;
        Crowd& c = CrowdOf(a);
        const dtCrowdAgentParams params = ParamsOf(a);
        int idx = c.crowd ? c.crowd->addAgent(Ptr(pos), &params) : -1;
        if (idx < 0) {
            Grow(c);
            idx = c.crowd->addAgent(Ptr(pos), &params);
        }
        if (idx < 0) return false;
        a.crowdIndex = idx;
        c.agents[static_cast<size_t>(idx)] = &a;
        ++c.count;
        if (Place(c.crowd->getEditableAgent(idx), Ptr(pos), false) && a.hasDestination) Request(a);
        return true;
    }

    void Leave(NavAgent& a) {
        Crowd& c = CrowdOf(a);
        c.crowd->removeAgent(a.crowdIndex);
        c.agents[static_cast<size_t>(a.crowdIndex)] = nullptr;
        --c.count;
        a.crowdIndex = -1;
    }

    void FollowTransform(NavAgent& a) {
        const glm::vec3 p = a.GetTransform().Position();
        if (glm::all(glm::lessThan(glm::abs(p - a.lastWritten), glm::vec3(MOVED_EPSILON)))) return;
        dtCrowdAgent* ag = AgentOf(a);
        if (ag->state == DT_CROWDAGENT_STATE_WALKING &&
            std::hypot(p.x - ag->npos[0], p.z - ag->npos[2]) <= NavAgent::WARP_DISTANCE) {
            ag->corridor.movePosition(Ptr(p), query, &filter);
            dtVcopy(ag->npos, ag->corridor.getPos());
        } else if (Place(ag, Ptr(p), false)) {
            PlanNow(a);
        }
        a.lastWritten = p;
    }

    void UpdateSteering(NavAgent& a) {
        const dtCrowdAgent* ag = AgentOf(a);
        bool arrived = false;
        if (a.hasDestination && a.stoppingDistance > 0.0f && ag->state == DT_CROWDAGENT_STATE_WALKING &&
            ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial) {
            // The straight line is never longer than the path: only measure the path when near.
            arrived = dtVdist(ag->npos, ag->corridor.getTarget()) <= a.stoppingDistance &&
                      CorridorDistance(ag) <= a.stoppingDistance;
        }
        const bool lastStretch = ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END);
        if (arrived == a.arrived && lastStretch == a.lastStretch) return;
        a.arrived = arrived;
        a.lastStretch = lastStretch;
        Push(a);
    }

    static void WriteTransform(const dtCrowdAgent* ag, NavAgent& a, float dt) {
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;
        Transform& t = a.GetTransform();
        // Turn first, while the cached pose is still fresh.
        const float vx = ag->vel[0], vz = ag->vel[2];
        if (a.updateRotation && a.angularSpeed > 0.0f && vx * vx + vz * vz >= 1e-4f) {
            const glm::vec3 f = t.Forward();
            const float current = glm::degrees(std::atan2(f.x, f.z));
            const float step = a.angularSpeed * dt;
            const float turn = std::clamp(WrapDegrees(glm::degrees(std::atan2(vx, vz)) - current), -step, step);
            if (std::fabs(turn) > 1e-3f)
                t.SetRotation(glm::angleAxis(glm::radians(current + turn), glm::vec3(0.0f, 1.0f, 0.0f)));
        }
        if (!a.updatePosition) return;
        const glm::vec3 p = Vec(ag->npos);
        if (p == a.lastWritten) return;
        t.SetPosition(p);
        a.lastWritten = t.GetParent() ? t.Position() : p;
    }

    void Update(float dt) {
        for (Crowd& c : crowds) {
            if (c.count == 0) continue;
            for (NavAgent* a : c.agents) {
                if (!a) continue;
                if (a->updatePosition) FollowTransform(*a);
                UpdateSteering(*a);
            }
            c.crowd->update(dt, nullptr);
            for (NavAgent* a : c.agents)
                if (a) WriteTransform(AgentOf(*a), *a, dt);
        }
    }

    void ReplaceAllAgents() {
        for (Crowd& c : crowds) {
            for (NavAgent* a : c.agents) {
                if (!a) continue;
                dtCrowdAgent* ag = AgentOf(*a);
                const glm::vec3 at =
                    ag->state == DT_CROWDAGENT_STATE_WALKING ? Vec(ag->npos) : a->GetTransform().Position();
                if (Place(ag, Ptr(at), true)) PlanNow(*a);
            }
        }
    }

    bool Nearest(const glm::vec3& p, const float* extents, dtPolyRef& ref, float* out) const {
        ref = 0;
        if (!tile) return false;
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
    std::vector<NavBox> walkables, obstacles;
    for (const NavSource* s : impl->sources)
        (s->kind == NavSource::Kind::Walkable ? walkables : obstacles).push_back(BoxOf(*s));
    NavTileData data;
    std::string error;
    bool ok = NavMeshBuilder::Build(settings, walkables, obstacles, data, error);
    if (impl->tile) impl->nav->removeTile(impl->tile, nullptr, nullptr);
    impl->tile = 0;
    impl->polygons = 0;
    impl->owner = owner;
    ++impl->bakes;
    if (ok && dtStatusFailed(impl->nav->addTile(data.data, data.size, DT_TILE_FREE_DATA, 0, &impl->tile))) {
        dtFree(data.data);
        impl->tile = 0;
        ok = false;
        error = "the tile did not fit the navigation mesh";
    }
    if (ok) {
        impl->polygons = data.polygons;
    } else {
        const std::string name = owner ? "'" + owner->GetGameObject().Name() + "'" : "the scene";
        Log::Error("Navigation bake of " + name + " made no surface: " + error +
                   ". Agents stand still until a bake with an active walkable NavSource succeeds.");
    }
    // Agents keep their places and destinations on the new surface.
    impl->ReplaceAllAgents();
    return ok;
}

void Navigation::Clear(const NavSurface* owner) {
    if (impl->owner != owner || !impl->tile) return;
    impl->nav->removeTile(impl->tile, nullptr, nullptr);
    impl->tile = 0;
    impl->polygons = 0;
    impl->owner = nullptr;
    impl->ReplaceAllAgents();
}

bool Navigation::HasNavMesh() const { return impl->tile != 0; }

bool Navigation::HasNavMesh(const NavSurface* owner) const { return impl->tile != 0 && impl->owner == owner; }

int Navigation::PolygonCount() const { return impl->polygons; }

uint32_t Navigation::BakeCount() const { return impl->bakes; }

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
    if (!impl->Join(a, pos))
        Log::Error("NavAgent on '" + a.GetGameObject().Name() + "' could not join the crowd; it will not move.");
}

void Navigation::RemoveAgent(NavAgent& a) {
    if (a.crowdIndex >= 0) impl->Leave(a);
}

void Navigation::OnCollisionFlagChanged(NavAgent& a) {
    if (a.crowdIndex < 0 || a.crowdSet == (a.collideWithAgents ? 0 : 1)) return;
    const glm::vec3 at = Vec(impl->AgentOf(a)->npos);
    impl->Leave(a);
    if (impl->Join(a, at)) impl->PlanNow(a);
}

size_t Navigation::AgentCount() const { return impl->crowds[0].count + impl->crowds[1].count; }

bool Navigation::RequestDestination(NavAgent& a) { return a.crowdIndex >= 0 && impl->Request(a); }

void Navigation::ResetPath(NavAgent& a) {
    if (a.crowdIndex < 0) return;
    impl->CrowdOf(a).crowd->resetMoveTarget(a.crowdIndex);
    impl->Push(a);
}

void Navigation::PushParameters(NavAgent& a) { impl->Push(a); }

void Navigation::HaltAgent(NavAgent& a) {
    if (a.crowdIndex < 0) return;
    impl->Push(a);
    dtCrowdAgent* ag = impl->AgentOf(a);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
}

bool Navigation::Warp(NavAgent& a, const glm::vec3& position) {
    if (a.crowdIndex < 0 || !impl->Place(impl->AgentOf(a), Ptr(position), false)) return false;
    impl->PlanNow(a);
    const dtCrowdAgent* ag = impl->AgentOf(a);
    if (a.updatePosition) {
        a.GetTransform().SetPosition(Vec(ag->npos));
        a.lastWritten = a.GetTransform().Position();
    }
    return true;
}

glm::vec3 Navigation::AgentVelocity(const NavAgent& a, bool desired) const {
    if (a.crowdIndex < 0) return glm::vec3(0.0f);
    const dtCrowdAgent* ag = impl->AgentOf(a);
    return Vec(desired ? ag->dvel : ag->vel);
}

float Navigation::RemainingDistance(const NavAgent& a) const {
    if (a.crowdIndex < 0 || !a.hasDestination) return 0.0f;
    const dtCrowdAgent* ag = impl->AgentOf(a);
    if (Pending(ag->targetState)) return std::numeric_limits<float>::infinity();
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->state != DT_CROWDAGENT_STATE_WALKING) return 0.0f;
    return impl->CorridorDistance(ag);
}

bool Navigation::PathPending(const NavAgent& a) const {
    return a.crowdIndex >= 0 && Pending(impl->AgentOf(a)->targetState);
}

bool Navigation::HasPath(const NavAgent& a) const {
    return a.crowdIndex >= 0 && impl->AgentOf(a)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

NavPathStatus Navigation::PathStatus(const NavAgent& a) const {
    if (!HasPath(a)) return NavPathStatus::Invalid;
    return impl->AgentOf(a)->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

bool Navigation::IsOnNavMesh(const NavAgent& a) const {
    return a.crowdIndex >= 0 && impl->AgentOf(a)->state == DT_CROWDAGENT_STATE_WALKING;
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
