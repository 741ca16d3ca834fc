/*
 * Checks overlap and ray queries against colliders placed directly in a test world. The tests
 * build objects with Box and Ball, assign layers and query without running a simulation step, so
 * the answers must follow the current transforms, layers and enabled flags. Expected numbers are
 * worked out on the ground plane: colliders count as footprints in x and z, and height does not
 * decide a hit, although a ray's distance is still measured in 3-D. Results go into buffers or a
 * RaycastHit that the test owns.
 */
#include <array>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestWorld;

namespace {

class PhysicsQueryTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        enemies = Layer("Enemies", 9);
        obstacles = Layer("Obstacles", 10);
    }
    // Masks are built from these fields rather than from 9 and 10, because Layer returns the
    // existing number when a name is already registered.
    int enemies = 0, obstacles = 0;
};

}  // namespace

TEST_F(PhysicsQueryTest, OverlapFillsAtMostTheBufferNearestFirst) {
    // Created far to near, so creation order and distance order disagree.
    for (int i = 30; i >= 1; --i)
        Ball(("zombie" + std::to_string(i)).c_str(), {float(i), 0, 0}, 0.25f)->SetLayer(enemies);
    Box("crate", {0.5f, 0, 0}, {0.5f, 1, 0.5f});                            // Default layer: filtered out
    Box("sensor", {1.0f, 0, 0}, {0.5f, 1, 0.5f}, true)->SetLayer(enemies);  // a trigger at distance 0.75

    constexpr int MAX_COLLIDERS = 20;
    // One slot beyond the stated capacity holds a marker. The array's own address cannot be that
    // of a real collider, and it is only compared, never dereferenced.
    std::array<Collider*, MAX_COLLIDERS + 1> hits{};
    Collider* sentinel = reinterpret_cast<Collider*>(&hits);
    hits[MAX_COLLIDERS] = sentinel;
    // 31 colliders match, 30 balls and the sensor, so the buffer fills and the farthest 11 are
    // dropped.
    const int n = Physics::OverlapSphere({0, 0, 0}, 100.0f, hits.data(), MAX_COLLIDERS, 1u << enemies);
    ASSERT_EQ(n, MAX_COLLIDERS);
    EXPECT_EQ(hits[MAX_COLLIDERS], sentinel) << "nothing written past the capacity";
    EXPECT_EQ(hits[0]->GetGameObject().Name(), "zombie1") << "distance to the footprint: 0.75 each, ties by order";
    EXPECT_EQ(hits[1]->GetGameObject().Name(), "sensor");
    // The sensor takes slot 1, so from slot 2 on the ball number equals the index: zombie2 at
    // distance 1.75 up to zombie19 at 18.75.
    for (int i = 2; i < n; ++i) EXPECT_EQ(hits[size_t(i)]->GetGameObject().Name(), "zombie" + std::to_string(i));

    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, hits.data(), MAX_COLLIDERS, 1u << enemies, QueryTriggers::Ignore),
              1);
    EXPECT_EQ(hits[0]->GetGameObject().Name(), "zombie1");
    // The crate's near face is at 0.5 - 0.25 = 0.25, while zombie1 and the sensor at 0.75 stay
    // outside the radius of 0.7.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.7f, hits.data(), MAX_COLLIDERS, Physics::ALL_LAYERS), 1)
        << "the crate";
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 100.0f, std::span<Collider*>(hits).first(0)), 0);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, -1.0f, hits.data(), MAX_COLLIDERS), 0);
}

TEST_F(PhysicsQueryTest, QueriesSeeMovesAndLayerChangesAtOnce) {
    GameObject* z = Ball("zombie", {0, 0, 0}, 0.5f);
    z->SetLayer(enemies);
    Collider* hits[4];
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, hits, 4, 1u << enemies), 1);
    z->SetLayer(0);  // dies: the explosion that follows must not find it
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, hits, 4, 1u << enemies), 0);
    z->SetLayer(enemies);
    // The near edge is now at 5 - 0.5 = 4.5, outside a radius of 1 around the origin.
    z->GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, hits, 4, 1u << enemies), 0);
    EXPECT_EQ(Physics::OverlapSphere({5, 3, 0}, 1.0f, hits, 4, 1u << enemies), 1) << "height plays no part";
    z->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 1.0f, hits, 4), 0);
}

TEST_F(PhysicsQueryTest, RayIsBlockedOnlyByTheMasksLayers) {
    Box("wall", {0, 0, 5}, {4, 3, 1})->SetLayer(obstacles);
    Box("crate", {0, 0, 2}, {1, 1, 1});  // Default
    Ball("zombie", {0, 0, 10}, 0.5f)->SetLayer(enemies);
    const glm::vec3 origin{0, 1, 0};
    const glm::vec3 toZombie{0, 0, 1};

    struct Case {
        uint32_t mask;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const uint32_t all = Physics::ALL_LAYERS;
    // Distances run to the near face, such as 5 - 0.5 = 4.5 for the wall. The ray travels at y =
    // 1, above the tops of the crate and the ball at 0.5, and is still expected to hit them.
    const Case cases[] = {
        {1u << obstacles, "wall", 4.5f},
        {1u << enemies, "zombie", 9.5f},
        {all & ~(1u << obstacles), "crate", 1.5f},
        {(1u << obstacles) | (1u << enemies), "wall", 4.5f},
        {1u << 20, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : "none");
        RaycastHit hit;
        const bool found = Physics::Raycast(origin, toZombie, 20.0f, hit, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->GetGameObject().Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_FLOAT_EQ(hit.point.y, 1.0f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    }
    // A line of sight shorter than the obstacle's distance is clear; so is a ray from inside it.
    EXPECT_FALSE(Physics::Raycast(origin, toZombie, 4.0f, 1u << obstacles));
    EXPECT_FALSE(Physics::Raycast({0, 0, 5}, toZombie, 3.0f, 1u << obstacles));
    EXPECT_FALSE(Physics::Raycast(origin, {0, 1, 0}, 20.0f)) << "straight up meets nothing";
    // The 3-D distance counts along a slanted ray.
    RaycastHit hit;
    // While covering 4.5 along z the ray also rises 4.5, which makes about 6.36. The direction is
    // not of unit length, so the distance is in world units and not in multiples of that vector.
    ASSERT_TRUE(Physics::Raycast(origin, {0, 1, 1}, 20.0f, hit, 1u << obstacles));
    EXPECT_NEAR(hit.distance, 4.5f * std::sqrt(2.0f), 1e-3f);
}

TEST_F(PhysicsQueryTest, FootprintsFollowYawAndScale) {
    // A 4 x 1 box turned a quarter to the right lies along z.
    GameObject* box = Box("long", {0, 0, 0}, {4, 1, 1});
    box->GetTransform().SetEulerAngles({0, 90, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10.0f, hit));
    // The turned box spans -2 to 2 on z and -0.5 to 0.5 on x, giving 5 - 2 = 3 here and 5 - 0.5 =
    // 4.5 for the ray along x.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 10.0f, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    box->GetTransform().SetLocalScale({1, 1, 2});  // local z doubles: now 2 wide along world x
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 10.0f, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);

    // A capsule lying along its local z: a stadium 3 long, 1 wide.
    GameObject* capsule = GameObject::Create("capsule");
    capsule->GetTransform().SetPosition({10, 0, 0});
    auto* cap = capsule->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(3.0f);
    cap->SetDirection(CapsuleCollider::Axis::Z);
    ASSERT_TRUE(Physics::Raycast({10, 0, -5}, {0, 0, 1}, 10.0f, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    // The rounded end is centred at z = -1. At 0.4 off the axis it reaches sqrt(0.25 - 0.16) = 0.3
    // further, to z = -1.3, so the distance is about 3.7.
    ASSERT_TRUE(Physics::Raycast({10.4f, 0, -5}, {0, 0, 1}, 10.0f, hit)) << "near the rounded end";
    EXPECT_GT(hit.distance, 3.5f);
    Collider* hits[2];
    // The tip at z = 1.5 is 0.4 from the query's centre. The buffer has room for two, so a
    // collider reported twice would raise the count.
    EXPECT_EQ(Physics::OverlapSphere({10, 0, 1.9f}, 0.5f, hits, 2), 1) << "one collider even with three parts";
}
