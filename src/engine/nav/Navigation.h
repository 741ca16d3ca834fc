#pragma once
// The navigation subsystem: the baked surface (8 m Detour tiles over a tile cache), the query
// object, the crowd of agents and the registry of sources. Runs in the Navigation phase on
// game time (nothing moves while the time scale is 0); the crowd steps at 30 Hz:
//   follow transforms moved by code -> [stopping distances -> crowd step] -> draw transforms
// between the crowd's last two places.
// A frame of the crowd never allocates; bakes, refreshes and a crowd that outgrows its
// capacity do.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Subsystem.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavAgent;
class NavSource;
class NavSurface;

class Navigation final : public Subsystem {
public:
    static constexpr uint32_t STEPS = StepBit(FrameStep::Crowd);

    Navigation();
    ~Navigation() override;

    void OnFrameStep(FrameStep phase) override;
    // One crowd step of `deltaSeconds` (skipped when not positive); used by the frame and benchmarks.
    void Update(float deltaSeconds);

    // Bakes from the active sources and swaps the surface in; agents re-plan at once.
    bool Bake(const NavBuildSettings& settings, const NavSurface* owner);
    // Brings the surface to the active sources by rebuilding only the tiles that changed: carved
    // obstacles come and go in the tiles they touch, other sources rebuild the layers under
    // them. Agents whose way crossed a rebuilt tile (or had no full way) plan again; the rest
    // keep their paths. A full bake when `owner` has no surface yet or the settings changed.
    bool Refresh(const NavBuildSettings& settings, const NavSurface* owner);
    // Drops the surface if `owner` baked it.
    void Clear(const NavSurface* owner);
    bool HasNavMesh() const;
    bool HasNavMesh(const NavSurface* owner) const;
    int PolygonCount() const;
    uint32_t BakeCount() const;    // surfaces made, full or refreshed
    uint32_t UpdateCount() const;  // of them, refreshed by tiles
    uint32_t ReplanCount() const;  // agents that refreshes made plan again
    int TileCount() const;

    void AddSource(NavSource& source);
    void RemoveSource(NavSource& source);
    size_t SourceCount() const;

    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    void OnCollisionFlagChanged(NavAgent& agent);
    size_t AgentCount() const;
    bool RequestDestination(NavAgent& agent);
    void ResetPath(NavAgent& agent);
    void PushParameters(NavAgent& agent);
    void HaltAgent(NavAgent& agent);
    bool Warp(NavAgent& agent, const glm::vec3& position);
    glm::vec3 AgentVelocity(const NavAgent& agent, bool desired) const;
    float RemainingDistance(const NavAgent& agent) const;
    bool PathPending(const NavAgent& agent) const;
    bool HasPath(const NavAgent& agent) const;
    NavPathStatus PathStatus(const NavAgent& agent) const;
    bool IsOnNavMesh(const NavAgent& agent) const;

    bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance) const;
    bool MoveAlongSurface(const glm::vec3& from, const glm::vec3& to, glm::vec3& result) const;
    bool RandomPointInCircle(const glm::vec3& center, float radius, glm::vec3& result) const;
    int CalculatePath(const glm::vec3& from, const glm::vec3& to, glm::vec3* corners, int capacity,
                      NavPathStatus* status) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
