#pragma once
// The crowd's step, built from Detour's pieces (corridors, local walls, velocity sampling): each
// agent walks its corridor toward its first corner, samples a way past neighbours in its way,
// bodies that overlap are pushed apart, and each moved agent slides along the surface.
// It does only the work a step needs: corners are found again only when the corridor changed,
// the agent turned past its first corner, was pushed off its course or went some way since;
// neighbours come from one grid built per step; walls are gathered only by agents that avoid;
// a move inside a flat polygon needs no walk over the surface; agents held still steer nothing.
// Paths are planned at the start of a step, within a budget of search iterations.
// All state lies in arrays sized by the capacity: a step never allocates.
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>

#include <cstdint>
#include <memory>
#include <vector>

class dtLocalBoundary;

namespace engine {

class NavCrowd {
public:
    static constexpr int MAX_NEIGHBOURS = 6;
    static constexpr int MAX_CORNERS = 3;  // with the start, which is dropped
    static constexpr int MAX_PATH = 256;
    static constexpr int AVOIDANCE_TYPES = 4;

    enum class Target : uint8_t { None, Failed, Requesting, Valid };

    struct Params {
        float radius = 0.5f;
        float height = 2.0f;
        float maxAcceleration = 8.0f;
        float maxSpeed = 3.5f;
        float collisionQueryRange = 1.75f;
        int avoidanceType = -1;  // the avoidance preset, or -1 for none
    };

    struct Agent {
        bool active = false;
        bool walking = false;  // on the surface
        Params params;
        dtPathCorridor corridor;
        float position[3] = {0, 0, 0};
        float velocity[3] = {0, 0, 0};
        float desiredVelocity[3] = {0, 0, 0};
        float plannedVelocity[3] = {0, 0, 0};  // after avoidance, what the agent accelerates toward
        float desiredSpeed = 0.0f;
        Target target = Target::None;
        dtPolyRef targetRef = 0;
        float targetPosition[3] = {0, 0, 0};
        bool partial = false;
        bool queued = false;  // in the planning queue (stays with the slot until the queue passes it)
        float replanTime = 0.0f;
        float topologyTime = 0.0f;
        int neighbourCount = 0;
        int neighbours[MAX_NEIGHBOURS] = {};
        int cornerCount = 0;
        float corners[MAX_CORNERS * 3] = {};
        unsigned char cornerFlags[MAX_CORNERS] = {};
        dtPolyRef cornerPolys[MAX_CORNERS] = {};
        float cornersFrom[3] = {0, 0, 0};  // where the corners were found
        bool cornersStale = true;
        int cornersAge = 0;   // steps since the corners were found
        float drift = 0.0f;   // metres off its steered course since then
        // Moves inside the corridor's first polygon (a flat one) leave the corridor where it
        // was: it follows when the agent leaves the polygon (or when asked to settle).
        bool corridorBehind = false;
        float lastInside[3] = {0, 0, 0};
    };

    NavCrowd();
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // False when the arrays could not be made.
    bool Init(int capacity, dtNavMeshQuery* query, const dtQueryFilter* filter);
    int Capacity() const { return capacity; }

    // The index of a new agent at `position` (not yet on the surface: Place it), or -1 when full.
    int Add(const float* position, const Params& params);
    void Remove(int index);
    Agent& Get(int index) { return agents[index]; }
    const Agent& Get(int index) const { return agents[index]; }
    void SetParams(int index, const Params& params) { agents[index].params = params; }

    // Puts the agent on `ref` at `position` (no path); ref 0 leaves it off the surface.
    void Place(int index, dtPolyRef ref, const float* position, bool keepVelocity);
    // A path to `ref` at `position` is planned at the next step; ref 0 marks the request failed.
    void RequestMoveTarget(int index, dtPolyRef ref, const float* position);
    // Plans the whole path now (the agent must be walking). False when no path was found.
    bool PlanNow(int index, dtPolyRef ref, const float* position);
    void ResetMoveTarget(int index);
    // Brings the corridor to where the agent stands.
    void Settle(int index);
    // Walls gathered before the surface changed may be gone.
    void ForgetWalls();

    const dtObstacleAvoidanceParams& Avoidance(int type) const { return avoidanceParams[type]; }
    void Step(float seconds);

private:
    bool Plan(int index, int* iterations);
    void PlanRequests();
    void OptimiseOne();
    void BuildGrid();
    void FindNeighbours(int index);
    void UpdateCorners(int index);
    void Steer(int index);
    void Avoid(int index);
    void Collide(int rounds);
    void Slide();
    bool InFlatFirstPolygon(const Agent& a) const;
    bool PushOut(int index, float& px, float& pz) const;

    int capacity = 0;
    dtNavMeshQuery* query = nullptr;
    const dtQueryFilter* filter = nullptr;
    std::unique_ptr<Agent[]> agents;
    std::unique_ptr<dtLocalBoundary[]> walls;
    dtObstacleAvoidanceQuery* avoidance = nullptr;
    dtObstacleAvoidanceParams avoidanceParams[AVOIDANCE_TYPES];
    // Planning: agents waiting for a path, oldest first (a ring over the capacity).
    std::vector<int> requests;
    int requestHead = 0;
    int requestCount = 0;
    int optimiseNext = 0;
    std::vector<dtPolyRef> path;
    // What the neighbour search and the pushes read, by agent index, close together.
    struct Body {
        float x, y, z;
        float radius;
        float height;
    };
    std::vector<Body> bodies;
    // The neighbour grid over the walking agents' bounds, row by row: a row's three cells
    // around an agent are one run of the sorted agents.
    float cellSize = 1.0f;
    float gridX = 0.0f, gridZ = 0.0f;
    int gridWidth = 0, gridHeight = 0;
    size_t cellLimit = 0;
    std::vector<int> cellStart;  // cellLimit + 1
    std::vector<int> cellAgents;
    std::vector<int> agentCell;
    // Collision scratch.
    std::vector<float> push;
    std::vector<int> touching;
};

}  // namespace engine
