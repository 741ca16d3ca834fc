/*
 * Bakes a small walled floor into a navigation surface and checks how agents, the crowd and the
 * static queries behave on it. The fixture only places the geometry; a test bakes when it is
 * ready, and may then switch the gate or floor and bake again to see what agents keep. Agents are
 * given destinations or moved directly through their transforms, and Step() advances the frames in
 * which they walk or are held to the surface. Expected positions follow from the box sizes plus
 * the margin of roughly half a metre that the surface leaves round obstacles.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/Log.h"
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

// Distance over the ground only. Height is left out because the baked surface may differ a little
// from the floor's true top.
float Planar(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Nothing is baked in SetUp, so a test can add sources or switch the gate off before its first
// BuildNavMesh.
class NavigationTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // A 20 x 20 floor whose top is y = 0, split at z = 0 by a wall with a 2 m doorway
        // at x in [-1, 1]; the doorway has its own gate.
        floor = Source("floor", NavSource::Kind::Walkable, {0, -0.1f, 0}, {20, 0.2f, 20});
        // Nine metres wide about x = -5.5, this covers x from -10 to -1. The east wall mirrors it,
        // and the 2 m gate exactly fills the gap between them.
        Source("wall west", NavSource::Kind::Obstacle, {-5.5f, 1, 0}, {9, 2, 0.5f});
        Source("wall east", NavSource::Kind::Obstacle, {5.5f, 1, 0}, {9, 2, 0.5f});
        gate = Source("gate", NavSource::Kind::Obstacle, {0, 1, 0}, {2, 2, 0.5f});
        gate->GetComponent<NavSource>()->carving = true;
        surface = GameObject::Create("map")->AddComponent<NavSurface>();
    }

    // `position` is the box's centre and `size` its full extent: the floor at y = -0.1, 0.2 high,
    // has its top at 0. A bake must follow before the new box affects agents or queries.
    GameObject* Source(const char* name, NavSource::Kind kind, glm::vec3 position, glm::vec3 size) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(position);
        auto* s = o->AddComponent<NavSource>();
        s->kind = kind;
        s->size = size;
        return o;
    }

    // The agent gets no destination here. With an acceleration of 40 it reaches the default speed
    // of 4 in about 0.1 s, so the tests can estimate walking times as distance over speed.
    NavAgent* Agent(const char* name, glm::vec3 position, float speed = 4.0f) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(position);
        auto* a = o->AddComponent<NavAgent>();
        a->SetSpeed(speed);
        a->SetAcceleration(40.0f);
        a->SetRadius(0.4f);
        return a;
    }

    // Steps up to `seconds`, stopping early once the agent is within `reach` of `target`.
    bool WalkTo(NavAgent* a, glm::vec3 target, float seconds, float reach = 0.3f) {
        // Sixty frames make a second, so 5 s allows 300 steps. The distance is checked after each
        // step, so at least one frame runs even if the agent already stands at the target.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Step();
            if (Planar(a->GetTransform().Position(), target) < reach) return true;
        }
        return false;
    }

    GameObject* floor = nullptr;
    GameObject* gate = nullptr;
    NavSurface* surface = nullptr;
};

}  // namespace

TEST_F(NavigationTest, AgentWalksAroundAWall) {
    gate->SetActive(false);
    // Spans x from -6 to 6 across the straight line to the target, leaving a way round at either
    // end.
    Source("long wall", NavSource::Kind::Obstacle, {0, 1, -4}, {12, 2, 0.5f});
    ASSERT_TRUE(surface->BuildNavMesh());
    NavAgent* a = Agent("zombie", {0, 0, -8});
    const glm::vec3 target{0, 0, -1};
    EXPECT_TRUE(a->SetDestination(target));
    Step();
    EXPECT_EQ(a->PathStatus(), NavPathStatus::Complete);
    // Rounding an end near x = 6.5 takes legs of about 7.6 m and 7.2 m, nearly 15 m in all, so 8
    // clearly tells the detour from the straight line.
    EXPECT_GT(a->RemainingDistance(), 8.0f) << "the way round is much longer than the 7 m straight line";

    float widest = 0.0f, facing = 0.0f;
    // The cap of 600 frames, 10 s, ends the loop if the agent gets stuck; the walk needs about 4 s
    // at 4 m/s.
    for (int i = 0; i < 600 && Planar(a->GetTransform().Position(), target) > 0.3f; ++i) {
        const glm::vec3 p = a->GetTransform().Position();
        Step();
        const glm::vec3 q = a->GetTransform().Position();
        widest = std::max(widest, std::fabs(q.x));
        const glm::vec3 v = a->Velocity();
        // Sampled only at a real walking speed: a velocity near zero has no steady direction, and
        // normalizing a zero vector is undefined. The last sample is the one checked below.
        if (glm::length(v) > 1.0f) facing = glm::dot(a->GetTransform().Forward(), glm::normalize(v));
        // The agent crossed the wall's middle line during this step if z = -4 lies between p and
        // q. That is allowed only past the wall's end at x = 6, plus a quarter metre.
        ASSERT_FALSE((p.z < -4.0f) != (q.z < -4.0f) && std::fabs(q.x) < 6.25f) << "crossed the wall at x " << q.x;
        EXPECT_NEAR(q.y, 0.0f, 0.15f) << "on the floor";
    }
    EXPECT_LT(Planar(a->GetTransform().Position(), target), 0.3f);
    EXPECT_GT(widest, 6.0f) << "went round an end of the wall";
    EXPECT_LT(a->RemainingDistance(), 0.3f);
    EXPECT_GT(facing, 0.9f) << "turned toward where it walked";
}

TEST_F(NavigationTest, AgentWaitsAtAClosedDoorAndGoesThroughOnceARebakeOpensIt) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavAgent* a = Agent("zombie", {0, 0, -6});
    const glm::vec3 target{0, 0, 6};
    a->SetDestination(target);
    StepSeconds(4.0f);
    const glm::vec3 waiting = a->GetTransform().Position();
    EXPECT_EQ(a->PathStatus(), NavPathStatus::Partial);
    // The gate's near face is at z = -0.25 and the surface stops about half a metre short of it,
    // which puts the agent near -0.75, between the two bounds.
    EXPECT_LT(waiting.z, -0.5f);
    EXPECT_GT(waiting.z, -1.5f) << "waits right at the door";
    EXPECT_LT(glm::length(a->Velocity()), 0.1f);

    gate->SetActive(false);  // the barrier breaks
    ASSERT_TRUE(surface->UpdateNavMesh());
    // No step has run since the update, so these checks show that place, destination and new path
    // are all settled inside UpdateNavMesh itself.
    EXPECT_EQ(a->GetTransform().Position(), waiting) << "the rebake keeps the agent's place";
    EXPECT_EQ(a->Destination(), target);
    EXPECT_EQ(a->PathStatus(), NavPathStatus::Complete) << "re-planned at once";
    EXPECT_TRUE(WalkTo(a, target, 5.0f));

    // Rebuilt behind it: coming back is blocked again.
    gate->SetActive(true);
    ASSERT_TRUE(surface->UpdateNavMesh());
    a->SetDestination({0, 0, -6});
    StepSeconds(4.0f);
    // The agent is now on the north side, so being blocked means staying at positive z.
    EXPECT_GT(a->GetTransform().Position().z, 0.5f);
}

TEST_F(NavigationTest, TwoRebakesInOneFrameKeepAgentsAndDestinations) {
    // A barrier dies and another is repaired in the same frame: two requests, two bakes.
    struct Rebaker : Component {
        NavSurface* surface = nullptr;
        GameObject* gate = nullptr;
        int frame = 0;
        bool results[2] = {false, false};
        void Update() override {
            // Acts in the 30th update alone. Working from Update puts both bakes inside a running
            // frame, rather than between frames as in the other tests.
            if (++frame != 30) return;
            gate->SetActive(false);
            results[0] = surface->BuildNavMesh();
            // The second bake has to carry over agents that the first has just moved to a new
            // surface, with no step in between.
            results[1] = surface->BuildNavMesh();
        }
    };
    ASSERT_TRUE(surface->BuildNavMesh());
    NavAgent* walker = Agent("walker", {-8, 0, -6});
    NavAgent* other = Agent("other", {8, 0, -6});
    walker->SetDestination({0, 0, 6});
    other->SetDestination({8, 0, -2});
    auto* rebaker = GameObject::Create("rebaker")->AddComponent<Rebaker>();
    rebaker->surface = surface;
    rebaker->gate = gate;
    auto& nav = E().GetSubsystem<Navigation>();
    // Read after the first bake, so the difference counts only the two made by the component.
    const uint32_t bakes = nav.BakeCount();
    // Just enough frames to reach the rebake, so the path status below is read at the end of that
    // very frame.
    Step(30);
    EXPECT_EQ(nav.BakeCount(), bakes + 2);
    EXPECT_TRUE(rebaker->results[0] && rebaker->results[1]);
    EXPECT_EQ(walker->Destination(), glm::vec3(0, 0, 6));
    EXPECT_EQ(walker->PathStatus(), NavPathStatus::Complete);
    EXPECT_TRUE(WalkTo(walker, {0, 0, 6}, 8.0f));
    // This agent never needed the doorway: its 4 m walk takes about a second and must have gone on
    // undisturbed by the bakes.
    EXPECT_LT(Planar(other->GetTransform().Position(), {8, 0, -2}), 0.3f);
}

TEST_F(NavigationTest, AnAgentMovedByCodeStaysOnTheSurface) {
    ASSERT_TRUE(surface->BuildNavMesh());
    // The player: no destination, pushed north every frame into the closed doorway.
    NavAgent* player = Agent("player", {0, 0, -3});
    player->SetObstacleAvoidance(NavAgent::Avoidance::None);
    // Unblocked, 120 pushes would carry the player 12 m north to z = 9 and 2.4 m east. Only the
    // northward part may be lost, hence x above 2.
    for (int i = 0; i < 120; ++i) {
        player->GetTransform().Translate({0.02f, 0, 0.1f});
        Step();
    }
    const glm::vec3 p = player->GetTransform().Position();
    EXPECT_LT(p.z, -0.7f) << "held off the gate by the agent radius of the surface";
    EXPECT_GT(p.x, 2.0f) << "slides along it";
    EXPECT_NEAR(p.y, 0.0f, 0.15f);

    // The same through the static query.
    glm::vec3 result;
    // At x = -4 the line runs into the west wall, whose near face is at z = -0.25. The call still
    // returns true, so success does not mean that the requested end was reached.
    ASSERT_TRUE(NavMesh::MoveAlongSurface({-4, 0, -3}, {-4, 0, 3}, result));
    EXPECT_LT(result.z, -0.6f);
    EXPECT_GT(result.z, -1.2f);
    EXPECT_NEAR(result.x, -4.0f, 0.25f) << "within a cell of where it met the wall";
    ASSERT_TRUE(NavMesh::MoveAlongSurface({0, 0, -3}, {0, 0, -30}, result));
    EXPECT_GT(result.z, -10.0f) << "stops at the floor's edge";

    // A jump farther than WARP_DISTANCE is a warp: a teleport lands on the other side.
    player->GetTransform().SetPosition({0, 0, 5});
    // The player stood south of the gate, so this jump is over 5 m, while the pushes above moved
    // it about 0.1 m a frame and were held to the surface.
    Step();
    EXPECT_NEAR(player->GetTransform().Position().z, 5.0f, 0.01f);
}

// A player steered along a way's corners stands on the corner where it turns round a jamb; pushed
// from there toward the next corner it must get round, whichever side of the corner it meets.
TEST_F(NavigationTest, AnAgentPushedFromTheCornerItTurnsAtGetsRoundIt) {
    gate->SetActive(false);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavAgent* player = Agent("player", {0, 0, -3});
    player->SetObstacleAvoidance(NavAgent::Avoidance::None);
    const struct {
        glm::vec3 from, to;
    } ways[] = {{{-6, 0, -2}, {-3, 0, 2}}, {{6, 0, -2}, {3, 0, 2}}, {{-6, 0, 2}, {-3, 0, -2}},
                {{6, 0, 2}, {3, 0, -2}},   {{-3, 0, -0.8f}, {-2, 0, 1.5f}}, {{3, 0, 0.8f}, {2, 0, -1.5f}}};
    // Counts the corners tried, so that paths without turns cannot let the loops below pass with
    // nothing checked.
    int turns = 0;
    for (const auto& w : ways) {
        glm::vec3 corners[8];
        NavPathStatus status;
        const int n = NavMesh::CalculatePath(w.from, w.to, corners, 8, &status);
        ASSERT_EQ(status, NavPathStatus::Complete);
        // Every corner the way turns at, stood on within a few millimetres (where sliding along
        // a wall leaves one) and pushed toward the next, give or take a few degrees.
        for (int i = 1; i + 1 < n; ++i, ++turns) {
            const glm::vec3 next = corners[i + 1];
            const glm::vec3 ahead = glm::normalize(next - corners[i]);
            for (int k = 0; k < 8; ++k) {
                // Eight starts, an eighth of a turn apart, ring the corner, so it is met from
                // every side.
                const float around = static_cast<float>(k) * 0.785398f;
                for (const float skew : {-0.1f, 0.0f, 0.1f}) {
                    const glm::vec3 start = corners[i] + glm::vec3(std::cos(around), 0, std::sin(around)) * 0.003f;
                    // Each trial warps back to its own start, so none inherits the position where
                    // the last one ended.
                    ASSERT_TRUE(player->Warp(start));
                    // Turns the direction by `skew` radians in the ground plane, 0.1 being nearly
                    // 6 degrees, and scales it to one frame's travel at 4 m/s, about 0.067 m.
                    const glm::vec3 step =
                        glm::vec3(ahead.x * std::cos(skew) - ahead.z * std::sin(skew), 0,
                                  ahead.x * std::sin(skew) + ahead.z * std::cos(skew)) * (4.0f / 60.0f);
                    // At most 2 m of pushing. Stopping within 0.2 m of the next corner keeps the
                    // player from being pushed past it.
                    for (int f = 0; f < 30 && Planar(player->GetTransform().Position(), next) > 0.2f; ++f) {
                        player->GetTransform().Translate(step);
                        Step();
                    }
                    // At least 40 percent of the leg must be covered. A relative bound suits short
                    // and long legs alike; a player caught on the corner stays near the full
                    // distance.
                    EXPECT_LT(Planar(player->GetTransform().Position(), next), Planar(corners[i], next) * 0.6f)
                        << "stuck at corner (" << corners[i].x << ", " << corners[i].z << ") heading for ("
                        << next.x << ", " << next.z << ") from " << k << " skew " << skew;
                }
            }
        }
    }
    EXPECT_GE(turns, 6) << "the ways turn at the jambs";

    // Where it was met: a crate's corner on the grid's tile edge, stood on 3 mm off, pushed a
    // little into the crate's face on the way round.
    Source("yard", NavSource::Kind::Walkable, {-19, -0.1f, -15}, {12, 0.2f, 14});
    // Covers x from -19.6 to -18.4 and z from -20 to -14 on a yard that lies apart from the main
    // floor. The start below is just outside its north-west corner.
    Source("crate", NavSource::Kind::Obstacle, {-19, 1.3f, -17}, {1.2f, 2.6f, 6});
    ASSERT_TRUE(surface->BuildNavMesh());
    ASSERT_TRUE(player->Warp({-20.0025f, 0, -13.5248f}));
    // Progress is measured from where the warp actually put the player, not from the point asked
    // for.
    const glm::vec3 from = player->GetTransform().Position();
    for (int f = 0; f < 30; ++f) {
        // Each push is about 0.063 m, mostly east and slightly south into the crate's north face.
        // Thirty of them make 1.9 m, so gaining over 1 m shows the player was not caught.
        player->GetTransform().Translate(glm::vec3(0.995f, 0, -0.0995f) * (3.8f / 60.0f));
        Step();
    }
    EXPECT_GT(player->GetTransform().Position().x - from.x, 1.0f) << "round the crate's corner " << player->GetTransform().Position().x << "," << player->GetTransform().Position().z << " from " << from.x << "," << from.z;
}

TEST_F(NavigationTest, ZombiesReachAPlayerNoAgentSees) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavAgent* player = Agent("player", {0, 0, -5});
    NavAgent* zombie = Agent("zombie", {-6, 0, -5});
    // Returns the smallest distance seen during the chase. It starts afresh on each call, so the
    // second result owes nothing to the first.
    auto chase = [&](float seconds) {
        float closest = 1e9f;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            zombie->SetDestination(player->GetTransform().Position());  // every frame, as Seeking does
            Step();
            closest = std::min(closest, Planar(zombie->GetTransform().Position(), player->GetTransform().Position()));
        }
        return closest;
    };
    // Two radii of 0.4 make 0.8 m between centres; the bound leaves 5 cm for bodies pressing
    // together.
    EXPECT_GT(chase(3.0f), 0.75f) << "two agents of radius 0.4 keep apart";
    EXPECT_NE(player->GetTransform().Position(), glm::vec3(0, 0, -5)) << "and push each other";

    player->SetCollidesWithAgents(false);
    EXPECT_TRUE(player->IsOnNavMesh());
    // Taken after the first chase, because the player was pushed off its starting point there.
    const glm::vec3 held = player->GetTransform().Position();
    EXPECT_LT(chase(2.0f), 0.3f) << "within a zombie's attack range";
    EXPECT_LT(glm::distance(player->GetTransform().Position(), held), 0.01f) << "nobody pushes the player";
    EXPECT_FALSE(zombie->PathPending()) << "a chased point slides the end of the path";
}

TEST_F(NavigationTest, SurfaceQueries) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({3, 1, 3}, hit, 2.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_NEAR(hit.distance, 1.0f, 0.15f);
    ASSERT_TRUE(NavMesh::SamplePosition({4, 0, 0}, hit, 2.0f)) << "inside a wall: the nearest edge";
    // Either side of the wall may be the nearest, so only the distance from its middle line
    // counts: 0.25 m of wall plus the surface's margin.
    EXPECT_GT(std::fabs(hit.position.z), 0.7f);
    EXPECT_FALSE(NavMesh::SamplePosition({40, 0, 0}, hit, 2.0f));

    for (int i = 0; i < 50; ++i) {
        glm::vec3 p;
        ASSERT_TRUE(NavMesh::RandomPointInCircle({5, 0, -5}, 3.0f, p));
        EXPECT_LE(Planar(p, {5, 0, -5}), 3.0f);
        EXPECT_LT(p.z, -0.7f) << "reachable from the centre, so never beyond the wall";
        ASSERT_TRUE(NavMesh::SamplePosition(p, hit, 0.2f));
    }

    glm::vec3 corners[16];
    NavPathStatus status;
    const int n = NavMesh::CalculatePath({-8, 0, -5}, {8, 0, -5}, corners, 16, &status);
    ASSERT_GE(n, 2);
    EXPECT_EQ(status, NavPathStatus::Complete);
    EXPECT_NEAR(corners[n - 1].x, 8.0f, 0.01f);
    // A blocked path still returns corners, leading as far as the agent can get. Callers must read
    // the status to learn whether the goal is reached.
    EXPECT_GT(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, corners, 16, &status), 0);
    EXPECT_EQ(status, NavPathStatus::Partial) << "the gate is shut";

    // Left to the end, since every query above needs the surface.
    surface->SetEnabled(false);
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 3}, hit, 2.0f)) << "a disabled surface is gone";
}

TEST_F(NavigationTest, StopResumeWarpAndStoppingDistance) {
    NavAgent* a = Agent("zombie", {-8, 0, -8});
    // A destination set before any surface exists is kept for when there is one.
    EXPECT_FALSE(a->SetDestination({8, 0, -8}));
    EXPECT_FALSE(a->IsOnNavMesh());
    Step(10);
    EXPECT_EQ(a->GetTransform().Position(), glm::vec3(-8, 0, -8));
    // The destination is not set again: the bake itself must place the waiting agent and take up
    // the point it was given earlier.
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(a->IsOnNavMesh());
    StepSeconds(1.0f);
    const float x = a->GetTransform().Position().x;
    EXPECT_GT(x, -6.2f) << "drawn a crowd step behind";

    a->Stop();
    Step(30);
    EXPECT_NEAR(a->GetTransform().Position().x, x, 0.2f) << "stops at once";
    // Time is halted before Resume, so the frames that follow show that resuming alone moves
    // nothing.
    E().GetClock().SetTimeScale(0.0f);
    a->Resume();
    Step(30);
    EXPECT_NEAR(a->GetTransform().Position().x, x, 0.2f) << "nothing moves while game time stands";
    E().GetClock().SetTimeScale(1.0f);
    Step(30);
    // Half a second at 4 m/s gives up to 2 m, of which half is asked for.
    EXPECT_GT(a->GetTransform().Position().x, x + 1.0f);

    ASSERT_TRUE(a->Warp({-8, 0, -4}));
    EXPECT_LT(glm::distance(a->GetTransform().Position(), glm::vec3(-8, 0, -4)), 0.1f);
    // A warp changes the place only; the agent walks on to its old destination from there.
    EXPECT_EQ(a->Destination(), glm::vec3(8, 0, -8));
    a->SetStoppingDistance(3.0f);
    // The goal is about 16.5 m away, so halting 3 m short takes roughly 3.5 s, well within the
    // six.
    StepSeconds(6.0f);
    const float left = Planar(a->GetTransform().Position(), {8, 0, -8});
    EXPECT_GT(left, 2.5f);
    EXPECT_LT(left, 3.2f) << "halts about the stopping distance short";

    // Disabling drops the path and the stopped flag, as a pooled zombie expects.
    a->Stop();
    a->SetEnabled(false);
    EXPECT_FALSE(a->HasDestination());
    a->SetEnabled(true);
    EXPECT_FALSE(a->IsStopped());
    EXPECT_FALSE(a->HasPath());
    // Coming back must register the agent once: neither lost from the crowd nor counted twice.
    EXPECT_EQ(E().GetSubsystem<Navigation>().AgentCount(), 1u);
}

TEST_F(NavigationTest, ABakeWithoutFloorsReportsAndLeavesAgentsStanding) {
    NavAgent* a = Agent("zombie", {-8, 0, -8});
    ASSERT_TRUE(surface->BuildNavMesh());
    a->SetDestination({8, 0, -8});
    Step(10);
    floor->SetActive(false);
    // The capture has to exist before the bake that logs the error.
    Log::Capture capture;
    EXPECT_FALSE(surface->BuildNavMesh());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no active walkable NavSource"));
    const glm::vec3 p = a->GetTransform().Position();
    Step(10);
    EXPECT_EQ(a->GetTransform().Position(), p);
    // A failed bake does not leave the previous surface in use: the agent is off the mesh and
    // stands still until a later bake succeeds.
    EXPECT_FALSE(a->IsOnNavMesh());

    floor->SetActive(true);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(WalkTo(a, {8, 0, -8}, 6.0f)) << "the destination survived the empty bake";
}

TEST_F(NavigationTest, TheCrowdGrowsPastItsFirstCapacity) {
    ASSERT_TRUE(surface->BuildNavMesh());
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 150; ++i) {
        // Fifteen columns by ten rows, from z = -9 to -1.8, keep all 150 agents south of the wall
        // and on the floor.
        NavAgent* a = Agent("z", {-9.0f + float(i % 15) * 1.2f, 0, -9.0f + float(i / 15) * 0.8f});
        a->SetDestination({a->GetTransform().Position().x, 0, -8.5f});
        agents.push_back(a);
    }
    Step();
    EXPECT_EQ(E().GetSubsystem<Navigation>().AgentCount(), 150u);
    for (NavAgent* a : agents) EXPECT_TRUE(a->IsOnNavMesh());
    // The first agent joined before the crowd had to grow, so its destination shows that growing
    // keeps what was already there.
    EXPECT_EQ(agents.front()->Destination().z, -8.5f);
}

TEST_F(NavigationTest, AnAgentWalkingUpARampKeepsToItsSlope) {
    gate->SetActive(false);
    // A 10 degree ramp from the floor's south part up to a landing 1.2 m high.
    GameObject* ramp = Source("ramp", NavSource::Kind::Walkable, {0, 0.5f, -5.0f}, {4, 0.2f, 7});
    // A negative pitch raises the end toward positive z. The ramp then climbs from about floor
    // level near z = -8.45 to about 1.2 m near z = -1.55, where it meets the landing.
    ramp->GetTransform().SetEulerAngles({-10.0f, 0, 0});
    Source("landing", NavSource::Kind::Walkable, {0, 1.1f, -1.0f}, {4, 0.2f, 2});
    ASSERT_TRUE(surface->BuildNavMesh());
    const float slope = std::tan(glm::radians(10.0f));
    // The ramp's centre is at y = 0.5 and half its thickness adds 0.1. At z = -7.5 this gives
    // about 0.16, at z = -2.5 about 1.04.
    auto rampTop = [&](float z) { return 0.6f + (z + 5.0f) * slope; };  // the ramp's top at z
    NavAgent* a = Agent("zombie", {0, rampTop(-7.5f), -7.5f}, 2.0f);
    a->SetDestination({0, rampTop(-2.5f), -2.5f});
    float worst = 0.0f, climbed = 0.0f;
    NavMeshHit hit;
    // Three seconds at 2 m/s cover the 5 m walk with half a second to spare.
    for (int i = 0; i < 60 * 3; ++i) {
        Step();
        const glm::vec3 p = a->GetTransform().Position();
        climbed = std::max(climbed, p.y);
        if (NavMesh::SamplePosition(p, hit, 1.0f)) worst = std::max(worst, std::fabs(p.y - hit.position.y));
    }
    EXPECT_LT(Planar(a->GetTransform().Position(), {0, 0, -2.5f}), 0.3f);
    // The planar check above ignores height, so this one shows that the agent really climbed, past
    // about 0.95 m.
    EXPECT_GT(climbed, rampTop(-3.0f));
    EXPECT_LT(worst, 0.03f) << "on the ramp's surface all the way up";
}

TEST_F(NavigationTest, ManyDestinationsSetAtOnceAreAllPlannedSoon) {
    ASSERT_TRUE(surface->BuildNavMesh());
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 300; ++i) {
        NavAgent* a = Agent("z", {-9.0f + float(i % 20) * 0.9f, 0, -9.0f + float(i / 20) * 0.5f});
        agents.push_back(a);
    }
    // Lets the agents run one frame in the crowd before the destinations arrive all together.
    Step();
    // Some leave before their turn to plan, and come back wanting another point.
    for (int i = 0; i < 300; ++i) agents[static_cast<size_t>(i)]->SetDestination({float(i % 19) - 9.0f, 0, 8.0f});
    for (int i = 0; i < 300; i += 7) agents[static_cast<size_t>(i)]->SetEnabled(false);
    for (int i = 0; i < 300; i += 14) {
        agents[static_cast<size_t>(i)]->SetEnabled(true);
        // Disabling dropped the earlier destination, so a returning agent has to be given one
        // again.
        agents[static_cast<size_t>(i)]->SetDestination({0, 0, 6.0f});
    }
    StepSeconds(1.0f);
    int enabled = 0, planned = 0, pending = 0;
    for (const NavAgent* a : agents) {
        if (!a->IsEnabled()) continue;
        ++enabled;
        // The gate is shut and the goals lie beyond it, so a path that ends at the wall counts as
        // a plan too.
        planned += a->HasPath();
        pending += a->PathPending();
    }
    // Every 7th of 300 is 43 agents switched off, and every 14th, 22 of those, comes back: 279
    // remain.
    EXPECT_EQ(enabled, 300 - 43 + 22);
    EXPECT_EQ(pending, 0);
    EXPECT_EQ(planned, enabled) << "every agent still in the crowd has its way";
}
