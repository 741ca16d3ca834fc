// The surface refreshed tile by tile against full bakes, agents' paths across refreshes, and
// how the crowd walks a crowded doorway.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSource.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Navigation.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

float Planar(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A 40 x 24 m base over 5 x 4 tiles, split at z = 0 by a wall with three doorways closed by
// barriers, a turned crate, a pad's fence that sinks under the floor, a post, and a room east
// of the base behind a gate.
class NavRefreshTest : public TestWorld {
protected:
    struct State {
        bool barrier[3];
        bool roomOpen;
        bool fenceUp;
        float crateYaw;
        glm::vec3 crateAt;
        float roomZ = 0.0f;  // the room's floor and walls moved along the base's east wall
    };

    void SetUp() override {
        TestWorld::SetUp();
        Box("floor", NavSource::Kind::Walkable, {0, -0.1f, 0}, {40, 0.2f, 24});
        const float doors[3] = {-12.0f, 0.0f, 12.0f};
        float from = -20.0f;
        for (int i = 0; i < 3; ++i) {
            Wall({(from + doors[i] - 1.0f) * 0.5f, 1, 0}, {doors[i] - 1.0f - from, 2, 0.5f});
            barrier[i] = Box("barrier", NavSource::Kind::Obstacle, {doors[i], 1, 0}, {2, 2, 0.4f}, true);
            from = doors[i] + 1.0f;
        }
        Wall({(from + 20.0f) * 0.5f, 1, 0}, {20.0f - from, 2, 0.5f});
        Wall({20, 1, -6.5f}, {0.5f, 2, 11});
        Wall({20, 1, 6.5f}, {0.5f, 2, 11});
        gate = Box("gate", NavSource::Kind::Obstacle, {20, 1, 0}, {0.4f, 2, 2}, true);
        crate = Box("crate", NavSource::Kind::Obstacle, {6, 0.5f, 6}, {2.5f, 1, 0.6f}, true);
        fence = Box("fence", NavSource::Kind::Obstacle, {-6, 0.1f, 6}, {1.6f, 0.4f, 1.6f}, true);
        // Carved in a tile that the room's opening rebuilds: it must survive the new layers.
        Box("post", NavSource::Kind::Obstacle, {17, 0.5f, 5}, {1, 1, 1}, true);
        room = GameObject::Create("room");
        Box("room floor", NavSource::Kind::Walkable, {25, -0.1f, 0}, {10, 0.2f, 8}, false, room);
        Box("room north", NavSource::Kind::Obstacle, {25, 1, 4}, {10, 2, 0.5f}, false, room);
        Box("room south", NavSource::Kind::Obstacle, {25, 1, -4}, {10, 2, 0.5f}, false, room);
        Box("room east", NavSource::Kind::Obstacle, {30, 1, 0}, {0.5f, 2, 8}, false, room);
        surface = GameObject::Create("map")->AddComponent<NavSurface>();
    }

    GameObject* Box(const char* name, NavSource::Kind kind, glm::vec3 at, glm::vec3 size, bool carving = false,
                    GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
        o->GetTransform().SetPosition(at);
        sources.push_back(o);
        auto* s = o->AddComponent<NavSource>();
        s->kind = kind;
        s->size = size;
        s->carving = carving;
        return o;
    }
    void Wall(glm::vec3 at, glm::vec3 size) { Box("wall", NavSource::Kind::Obstacle, at, size); }

    void Apply(const State& s) {
        for (int i = 0; i < 3; ++i) barrier[i]->SetActive(s.barrier[i]);
        room->SetActive(s.roomOpen);
        gate->SetActive(!s.roomOpen);
        room->GetTransform().SetPosition({0, 0, s.roomZ});
        fence->GetTransform().SetPosition({-6, s.fenceUp ? 0.1f : -0.45f, 6});
        crate->GetTransform().SetPosition(s.crateAt);
        crate->GetTransform().SetEulerAngles({0, s.crateYaw, 0});
    }

    // Whether each pair of test points is joined, and the length of the shortest way: Dijkstra
    // over the points and a point off each corner of every box, joined where the surface lets a
    // straight walk through. The polygons' own A* may pick another way round an obstacle when
    // the polygons differ, so its corners are not compared.
    struct Way {
        NavPathStatus status;
        float length;
    };
    std::vector<Way> Ways() const {
        static const glm::vec3 points[] = {{-16, 0, -8}, {-6, 0, -8}, {4, 0, -10}, {16, 0, -8}, {-16, 0, 8},
                                           {-4, 0, 9},   {8, 0, 9},   {16, 0, 4},   {25, 0, 0},  {-6, 0, 3.5f}};
        constexpr size_t POINTS = std::size(points);
        std::vector<glm::vec3> nodes(std::begin(points), std::end(points));
        for (GameObject* o : sources) {
            const NavSource* b = o->GetComponent<NavSource>();
            if (b->kind != NavSource::Kind::Obstacle) continue;
            const Transform& t = b->GetTransform();
            const glm::vec3 h = b->size * 0.5f;
            for (float sx : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) {
                    const float off = 0.75f;  // the agent radius and a cell
                    nodes.push_back(t.TransformPoint({sx * (h.x + off), 0, sz * (h.z + off)}));
                }
        }
        // On this surface: snapped, or dropped.
        std::vector<bool> on(nodes.size(), false);
        NavMeshHit hit;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (NavMesh::SamplePosition({nodes[i].x, 0, nodes[i].z}, hit, 0.3f)) {
                nodes[i] = hit.position;
                on[i] = true;
            }
        auto sees = [](const glm::vec3& a, const glm::vec3& b) {
            glm::vec3 r;
            return NavMesh::MoveAlongSurface(a, b, r) && Planar(r, b) < 0.02f;
        };
        const size_t n = nodes.size();
        std::vector<float> edge(n * n, INFINITY);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                if (on[i] && on[j] && sees(nodes[i], nodes[j]) && sees(nodes[j], nodes[i]))
                    edge[i * n + j] = edge[j * n + i] = Planar(nodes[i], nodes[j]);
        std::vector<Way> ways;
        glm::vec3 corners[64];
        for (size_t a = 0; a < POINTS; ++a) {
            std::vector<float> dist(n, INFINITY);
            std::vector<bool> done(n, false);
            dist[a] = on[a] ? 0.0f : INFINITY;
            for (size_t k = 0; k < n; ++k) {
                size_t u = n;
                for (size_t v = 0; v < n; ++v)
                    if (!done[v] && std::isfinite(dist[v]) && (u == n || dist[v] < dist[u])) u = v;
                if (u == n) break;
                done[u] = true;
                for (size_t v = 0; v < n; ++v) dist[v] = std::min(dist[v], dist[u] + edge[u * n + v]);
            }
            for (size_t b = a + 1; b < POINTS; ++b) {
                Way w{NavPathStatus::Invalid, dist[b]};
                NavMesh::CalculatePath(points[a], points[b], corners, 64, &w.status);
                ways.push_back(w);
            }
        }
        return ways;
    }

    // How far each point of a grid over the base lies from the surface (1 m at most).
    std::vector<float> Distances() const {
        std::vector<float> d;
        NavMeshHit hit;
        for (float z = -11.9f; z < 12.0f; z += 0.25f)
            for (float x = -19.9f; x < 30.0f; x += 0.25f)
                d.push_back(NavMesh::SamplePosition({x, 0, z}, hit, 1.0f) ? Planar(hit.position, {x, 0, z}) : 1.0f);
        return d;
    }

    std::vector<GameObject*> sources;
    GameObject* barrier[3] = {};
    GameObject* gate = nullptr;
    GameObject* crate = nullptr;
    GameObject* fence = nullptr;
    GameObject* room = nullptr;
    NavSurface* surface = nullptr;
};

}  // namespace

TEST_F(NavRefreshTest, RefreshedTileByTileTheSurfaceMatchesAFullBake) {
    // Barriers break and are repaired, the room opens, closes and moves, the fence sinks and rises, the crate
    // turns and moves.
    const State states[] = {
        {{true, true, true}, false, true, 30.0f, {6, 0.5f, 6}},
        {{true, false, true}, false, true, 30.0f, {6, 0.5f, 6}},
        {{false, false, true}, false, true, 30.0f, {6, 0.5f, 6}},
        {{false, true, true}, false, true, 30.0f, {6, 0.5f, 6}},
        {{false, true, true}, true, true, 30.0f, {6, 0.5f, 6}},
        {{false, true, true}, true, false, 30.0f, {6, 0.5f, 6}},
        {{false, true, false}, true, false, 75.0f, {9.5f, 0.5f, 5}},
        {{true, true, true}, true, true, 90.0f, {9.5f, 0.5f, 5}},
        // The room closes and opens moved: its floor's old cells must not come back.
        {{true, true, true}, false, true, 90.0f, {9.5f, 0.5f, 5}},
        {{true, true, true}, true, true, 90.0f, {9.5f, 0.5f, 5}, 0.6f},
        {{true, true, true}, true, true, 90.0f, {9.5f, 0.5f, 5}, -0.35f},
    };
    auto& nav = E().GetSubsystem<Navigation>();
    Apply(states[0]);
    ASSERT_TRUE(surface->BuildNavMesh());
    std::vector<std::vector<Way>> refreshed;
    std::vector<std::vector<float>> cover;
    for (const State& s : states) {
        Apply(s);
        ASSERT_TRUE(surface->UpdateNavMesh());
        refreshed.push_back(Ways());
        cover.push_back(Distances());
    }
    EXPECT_EQ(nav.UpdateCount(), std::size(states)) << "each change refreshed, none baked anew";

    surface->settings.carveObstacles = false;  // the reference: everything in the layers, baked whole
    for (size_t k = 0; k < std::size(states); ++k) {
        Apply(states[k]);
        ASSERT_TRUE(surface->BuildNavMesh());
        const std::vector<Way> baked = Ways();
        ASSERT_EQ(baked.size(), refreshed[k].size());
        int joined = 0;
        for (size_t i = 0; i < baked.size(); ++i) {
            const Way& a = refreshed[k][i];
            const Way& b = baked[i];
            EXPECT_EQ(a.status, b.status) << "state " << k << ", pair " << i;
            EXPECT_EQ(std::isfinite(a.length), std::isfinite(b.length)) << "state " << k << ", pair " << i;
            if (!std::isfinite(a.length) || !std::isfinite(b.length)) continue;
            ++joined;
            EXPECT_NEAR(a.length, b.length, surface->settings.cellSize) << "state " << k << ", pair " << i;
        }
        EXPECT_GT(joined, 0) << "state " << k;
        // The same ground: where one surface is, the other is within a cell.
        const std::vector<float> d = Distances();
        int apart = 0;
        for (size_t i = 0; i < d.size(); ++i) {
            const float on = 0.02f, cell = surface->settings.cellSize + 0.05f;
            apart += (cover[k][i] < on && d[i] > cell) || (d[i] < on && cover[k][i] > cell);
        }
        EXPECT_EQ(apart, 0) << "state " << k;
    }
}

TEST_F(NavRefreshTest, OnlyAgentsWhoseWayCrossedTheChangePlanAgain) {
    Apply({{true, true, true}, false, true, 30.0f, {6, 0.5f, 6}});
    ASSERT_TRUE(surface->BuildNavMesh());
    auto agent = [](const char* name, glm::vec3 at, glm::vec3 to) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        auto* a = o->AddComponent<NavAgent>();
        a->SetRadius(0.4f);
        a->SetSpeed(3.0f);
        a->SetDestination(to);
        return a;
    };
    // Far from the west doorway: along the south edge, and along the wall east of the middle one.
    NavAgent* far = agent("far", {-18, 0, -11}, {18, 0, -11});
    NavAgent* middle = agent("middle", {10, 0, -3}, {4, 0, -6});
    // Waiting at the west barrier for a way north.
    NavAgent* waiting = agent("waiting", {-12, 0, -4}, {-12, 0, 6});
    StepSeconds(1.5f);
    ASSERT_EQ(waiting->PathStatus(), NavPathStatus::Partial);
    ASSERT_EQ(far->PathStatus(), NavPathStatus::Complete);

    auto& nav = E().GetSubsystem<Navigation>();
    const uint32_t replans = nav.ReplanCount();
    barrier[0]->SetActive(false);
    ASSERT_TRUE(surface->UpdateNavMesh());
    EXPECT_EQ(nav.ReplanCount(), replans + 1) << "the waiting agent alone";
    EXPECT_EQ(waiting->PathStatus(), NavPathStatus::Complete) << "through the broken barrier at once";
    EXPECT_EQ(far->PathStatus(), NavPathStatus::Complete);
    EXPECT_FALSE(far->PathPending());

    // Repaired while one walks through: it stays on the surface, on its side, and waits.
    StepSeconds(1.0f);
    barrier[0]->SetActive(true);
    ASSERT_TRUE(surface->UpdateNavMesh());
    EXPECT_EQ(nav.ReplanCount(), replans + 2) << "only the agent crossing the doorway";
    StepSeconds(10.0f);
    for (NavAgent* a : {far, middle, waiting}) EXPECT_TRUE(a->IsOnNavMesh());
    EXPECT_LT(Planar(far->GetTransform().Position(), {18, 0, -11}), 0.5f);
    EXPECT_LT(Planar(middle->GetTransform().Position(), {4, 0, -6}), 0.5f);
}

TEST_F(NavRefreshTest, ACrowdSwappingSidesThroughDoorwaysKeepsApartAndOffTheWalls) {
    barrier[0]->SetActive(false);
    barrier[1]->SetActive(false);
    ASSERT_TRUE(surface->BuildNavMesh());
    constexpr float RADIUS = 0.4f;
    std::vector<NavAgent*> agents;
    std::vector<glm::vec3> goals;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 30; ++i) {
            const float z = (side ? 4.0f : -4.0f) + static_cast<float>(i / 10) * (side ? 1.2f : -1.2f);
            const glm::vec3 at{-12.0f + static_cast<float>(i % 10) * 1.3f, 0.0f, z};
            GameObject* o = GameObject::Create("zombie");
            o->GetTransform().SetPosition(at);
            auto* a = o->AddComponent<NavAgent>();
            a->SetRadius(RADIUS);
            a->SetSpeed(3.0f);
            a->SetAcceleration(20.0f);
            a->SetDestination({at.x, 0.0f, -at.z});
            agents.push_back(a);
            goals.push_back({at.x, 0.0f, -at.z});
        }
    float closest = 1e9f;
    int offSurface = 0;
    NavMeshHit hit;
    for (int frame = 0; frame < 60 * 25; ++frame) {
        Step();
        for (size_t i = 0; i < agents.size(); ++i) {
            const glm::vec3 p = agents[i]->GetTransform().Position();
            // The surface keeps half a metre off every wall: a body on it touches none.
            // The surface keeps half a metre off every wall; drawn between two steps a body may
            // cut a corner of that margin, but never by its 0.1 m beyond the body's radius.
            if (!NavMesh::SamplePosition(p, hit, 0.1f)) ++offSurface;
            for (size_t j = i + 1; j < agents.size(); ++j)
                closest = std::min(closest, Planar(p, agents[j]->GetTransform().Position()));
        }
    }
    EXPECT_EQ(offSurface, 0) << "never inside a wall or off the floor";
    // Crowded into a doorway two bodies may press together: stepping at 60 Hz they came to 0.42 m.
    EXPECT_GT(closest, 0.4f) << "bodies press no closer than they did";
    int arrived = 0;
    for (size_t i = 0; i < agents.size(); ++i) arrived += Planar(agents[i]->GetTransform().Position(), goals[i]) < 1.0f;
    EXPECT_GE(arrived, 57) << "as many through the doorways in 25 s as before (60)";
}

TEST_F(NavRefreshTest, WhatTheTilesCannotTakeIsBakedWhole) {
    ASSERT_TRUE(surface->BuildNavMesh());
    auto& nav = E().GetSubsystem<Navigation>();
    const uint32_t bakes = nav.BakeCount(), refreshes = nav.UpdateCount();
    // A floor far above the baked height range, and a carve too long for the cache to cut.
    Box("loft", NavSource::Kind::Walkable, {0, 6, -6}, {6, 0.2f, 4});
    Box("long fence", NavSource::Kind::Obstacle, {0, 1, -8}, {36, 2, 0.4f}, true);
    ASSERT_TRUE(surface->UpdateNavMesh());
    EXPECT_EQ(nav.UpdateCount(), refreshes) << "a full bake";
    EXPECT_EQ(nav.BakeCount(), bakes + 1);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 6.1f, -6}, hit, 0.3f)) << "the loft is walkable";
    glm::vec3 corners[16];
    NavPathStatus status;
    NavMesh::CalculatePath({0, 0, -10}, {0, 0, -4}, corners, 16, &status);
    EXPECT_EQ(status, NavPathStatus::Complete) << "round the fence's ends";
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, -8}, hit, 0.2f)) << "baked into the walls";

    // Settings changed: baked whole too.
    surface->settings.agentRadius = 0.4f;
    ASSERT_TRUE(surface->UpdateNavMesh());
    EXPECT_EQ(nav.BakeCount(), bakes + 2);
    EXPECT_EQ(nav.UpdateCount(), refreshes);
}
