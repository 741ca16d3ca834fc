/*
 * Drives the physics step and checks which enter and exit callbacks reach which objects. The
 * fixture puts a static trigger zone at the origin and a kinematic walker outside it; a typical
 * test moves the walker, steps, and takes the recorded calls from both sides. Callbacks arrive
 * during steps, so the lists are compared after stepping and emptied before the next phase. A pair
 * that ends because shapes separate or pairing rules change reports an exit, while one lost to a
 * disabled, inactive or destroyed collider vanishes without any.
 */
#include <functional>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestWorld;

namespace {

// Members are public because the lambdas in the Way table reach them through a PhysicsWorldTest
// reference, which protected access would not allow from a test class derived from it.
class PhysicsWorldTest : public TestWorld {
public:
    void SetUp() override {
        TestWorld::SetUp();
        player = Layer("Player", 8);
        enemies = Layer("Enemies", 9);
        // Spans -1 to 1 on x, so the walker with its radius of 0.5 overlaps while its centre is
        // within 1.5 of the origin. It starts clear of the zone at 5.
        zoneObject = Box("zone", {0, 0, 0}, {2, 1, 2}, true);
        zone = zoneObject->AddComponent<Recorder>();
        walkerObject = Ball("walker", {5, 0, 0}, 0.5f);
        walkerObject->SetLayer(player);
        walker = walkerObject->AddComponent<Recorder>();
    }
    void MoveWalker(float x) { walkerObject->GetTransform().SetPosition({x, 0, 0}); }

    int player = 0, enemies = 0;
    GameObject* zoneObject = nullptr;
    GameObject* walkerObject = nullptr;
    Recorder* zone = nullptr;
    Recorder* walker = nullptr;
};

}  // namespace

TEST_F(PhysicsWorldTest, TriggerEnterAndExitArriveOnceEachOnBothSides) {
    auto* second = zoneObject->AddComponent<Recorder>();
    Step(3);
    EXPECT_TRUE(zone->calls.empty());

    MoveWalker(0.0f);  // moved by code: the collider follows before the step
    Step();
    EXPECT_EQ(zone->Take(), (Calls{"enter:walker"}));
    EXPECT_EQ(second->Take(), (Calls{"enter:walker"})) << "every component of the object hears it";
    EXPECT_EQ(walker->Take(), (Calls{"enter:zone"}));

    Step(30);
    EXPECT_TRUE(zone->calls.empty()) << "staying inside reports nothing more";

    // The walker's near edge is at 1.4 - 0.5 = 0.9, still inside the zone's face at 1. At 1.6 it
    // is at 1.1, which ends the overlap.
    MoveWalker(1.4f);  // still overlapping by its radius
    Step();
    EXPECT_TRUE(zone->calls.empty());

    MoveWalker(1.6f);
    Step();
    EXPECT_EQ(zone->Take(), (Calls{"exit:walker"}));
    EXPECT_EQ(walker->Take(), (Calls{"exit:zone"}));
    Step(10);
    EXPECT_TRUE(zone->calls.empty());
    EXPECT_TRUE(walker->calls.empty());
}

TEST_F(PhysicsWorldTest, LayerChangeAppliesFromTheNextStep) {
    const int ghost = Layer("Ghost", 11);
    // The zone is never given a layer, so it sits on layer 0, which ghost must not touch.
    Physics::IgnoreLayerCollision(ghost, 0);
    walkerObject->SetLayer(enemies);
    MoveWalker(0.0f);
    Step();
    EXPECT_EQ(zone->Take(), (Calls{"enter:walker"}));

    // The shapes still overlap. The layer rule alone ends the pair, and that does deliver an exit,
    // but not before the next step.
    walkerObject->SetLayer(ghost);
    EXPECT_TRUE(zone->calls.empty());
    Step();
    EXPECT_EQ(zone->Take(), (Calls{"exit:walker"}));
    // The walker's list was not taken after the first step, so it still holds the enter.
    EXPECT_EQ(walker->Take(), (Calls{"enter:zone", "exit:zone"}));
    Step(5);
    EXPECT_TRUE(zone->calls.empty());

    walkerObject->SetLayer(enemies);
    Step();
    EXPECT_EQ(zone->Take(), (Calls{"enter:walker"}));

    // Changing the matrix itself works the same way.
    Physics::IgnoreLayerCollision(enemies, 0);
    // The arguments are swapped on purpose: the rule must hold in both orders.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, enemies));
    Step();
    EXPECT_EQ(zone->Take(), (Calls{"exit:walker"}));
    Physics::IgnoreLayerCollision(enemies, 0, false);
    Step();
    EXPECT_EQ(zone->Take(), (Calls{"enter:walker"}));
    // Bit 0 alone is cleared for ghost, so changing the rule for enemies left ghost's mask as it
    // was.
    EXPECT_EQ(Physics::GetLayerCollisionMask(ghost), ~1u);
}

TEST_F(PhysicsWorldTest, LeavingByDisableDeactivateOrDestroyReportsNoExit) {
    struct Way {
        const char* name;
        std::function<void(PhysicsWorldTest&)> leave;
        std::function<void(PhysicsWorldTest&)> back;  // empty when there is no way back
    };
    const Way ways[] = {
        {"collider disabled",
         [](PhysicsWorldTest& t) { t.walkerObject->GetComponent<SphereCollider>()->SetEnabled(false); },
         [](PhysicsWorldTest& t) { t.walkerObject->GetComponent<SphereCollider>()->SetEnabled(true); }},
        {"object deactivated", [](PhysicsWorldTest& t) { t.walkerObject->SetActive(false); },
         [](PhysicsWorldTest& t) { t.walkerObject->SetActive(true); }},
        {"zone deactivated", [](PhysicsWorldTest& t) { t.zoneObject->SetActive(false); },
         [](PhysicsWorldTest& t) { t.zoneObject->SetActive(true); }},
        {"object destroyed", [](PhysicsWorldTest& t) { Destroy(t.walkerObject); }, nullptr},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // A way of leaving alters the objects, so every row starts from a new world. SetUp
        // reassigns the fixture's pointers; none taken in an earlier row may be used afterwards.
        TearDown();
        SetUp();
        MoveWalker(0.0f);
        Step();
        ASSERT_EQ(zone->Take(), (Calls{"enter:walker"}));
        // Drops the walker's own enter, so that the check after leaving sees only what leaving
        // caused.
        walker->Take();

        way.leave(*this);
        Step(3);
        EXPECT_TRUE(zone->calls.empty()) << "the pair is forgotten, not exited";
        // The walker and its Recorder are destroyed in this row and must not be read again, so the
        // count of touching pairs is checked instead.
        if (!way.back) {
            EXPECT_EQ(E().GetSubsystem<PhysicsWorld>().TouchingPairCount(), 0u);
            continue;
        }
        EXPECT_TRUE(walker->calls.empty());
        way.back(*this);
        Step();
        EXPECT_EQ(zone->Take(), (Calls{"enter:walker"})) << "enabled again inside: a new enter";
        EXPECT_EQ(walker->Take(), (Calls{"enter:zone"}));
    }
}

TEST_F(PhysicsWorldTest, ACallbackThatDeactivatesItsObjectEndsThePairSilently) {
    // A projectile disposes of itself on its first hit.
    struct Dispose : Component {
        int hits = 0;
        void OnTriggerEnter(Collider&) override {
            ++hits;
            // Switches the object off while the step still has another enter to deliver for it.
            GetGameObject().SetActive(false);
        }
    };
    auto* dispose = walkerObject->AddComponent<Dispose>();
    Box("second zone", {0, 0, 0}, {1, 1, 1}, true);  // two enters in the same step
    MoveWalker(0.0f);
    Step();
    EXPECT_EQ(dispose->hits, 1) << "the second enter of a disposed collider is not delivered";
    EXPECT_FALSE(walkerObject->ActiveSelf());
    // The zone hears its enter even though the walker switches itself off in that same step.
    EXPECT_EQ(zone->Take(), (Calls{"enter:walker"}));
    Step(3);
    EXPECT_TRUE(zone->calls.empty());
    EXPECT_EQ(E().GetSubsystem<PhysicsWorld>().TouchingPairCount(), 0u);
}

TEST_F(PhysicsWorldTest, NothingIsReportedWhileGameTimeStands) {
    E().GetClock().SetTimeScale(0.0f);
    MoveWalker(0.0f);
    Step(10);
    EXPECT_TRUE(zone->calls.empty());
    // A null buffer is acceptable with a capacity of 0, and nothing is counted.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f, nullptr, 0), 0);
    Collider* found[4];
    // The zone covers this point too, so the mask is what keeps the count at 1.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f, found, 4, 1u << player), 1) << "queries still see the move";

    E().GetClock().SetTimeScale(1.0f);
    // The overlap has existed since time stood still, and the first running step reports it as a
    // normal enter.
    Step();
    EXPECT_EQ(zone->Take(), (Calls{"enter:walker"}));
}

TEST_F(PhysicsWorldTest, TwoStaticCollidersNeverReport) {
    // A trap volume beside a barrier: neither has a body.
    GameObject* barrier = Box("barrier", {0.5f, 0, 0}, {1, 1, 1});
    auto* barrierCalls = barrier->AddComponent<Recorder>();
    Step(3);
    EXPECT_TRUE(zone->calls.empty());
    EXPECT_TRUE(barrierCalls->calls.empty());
}

TEST_F(PhysicsWorldTest, CollidersOfOneBodyMoveTogetherAndNeverTouchEachOther) {
    GameObject* root = GameObject::Create("body");
    root->GetTransform().SetPosition({10, 0, 0});
    root->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* rootCalls = root->AddComponent<Recorder>();
    GameObject* hitbox = Box("hitbox", {10, 0, 0}, {1, 1, 1}, true);
    // The boxes are placed in world space before parenting, and the test relies on SetParent
    // keeping that place: hitbox ends up at the root's position and hull 0.5 beside it.
    hitbox->GetTransform().SetParent(&root->GetTransform());
    auto* hitboxCalls = hitbox->AddComponent<Recorder>();
    GameObject* hull = Box("hull", {10.5f, 0, 0}, {1, 1, 1});
    hull->GetTransform().SetParent(&root->GetTransform());
    Step(3);
    EXPECT_TRUE(rootCalls->calls.empty());
    EXPECT_TRUE(hitboxCalls->calls.empty()) << "self-contacts inside one body are never reported";
    EXPECT_EQ(hitbox->GetComponent<BoxCollider>()->AttachedRigidbody(), root->GetComponent<Rigidbody>());

    // At z = 3 the children's near faces are at 2.5, clear of the zone's face at 1.
    root->GetTransform().SetPosition({0, 0, 3});
    Step();
    EXPECT_TRUE(zone->calls.empty());
    root->GetTransform().SetPosition({0, 0, 0});
    Step();
    // Two triggers report each other, as hitbox and zone do here, and so does a solid collider
    // such as hull against a trigger.
    EXPECT_EQ(zone->Take(), (Calls{"enter:hitbox", "enter:hull"}));
    EXPECT_EQ(hitboxCalls->Take(), (Calls{"enter:zone"}));
    EXPECT_EQ(rootCalls->Take(), (Calls{"enter:zone", "enter:zone"})) << "the body's object hears its colliders";

    // Without their body the children are static colliders, which do not touch the
    // static zone: both pairs end.
    root->GetComponent<Rigidbody>()->SetEnabled(false);
    EXPECT_EQ(hitbox->GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
    Step();
    EXPECT_EQ(zone->Take(), (Calls{"exit:hitbox", "exit:hull"}));
}

TEST_F(PhysicsWorldTest, DynamicBodiesStopAtWallsAndReportContacts) {
    // Placed at z = 5, away from the zone and the walker. The face at 3 - 0.5 = 2.5 stops the
    // ball's centre at 2.0, which it reaches after about half a second at speed 4; unhindered it
    // would get to 4.
    GameObject* wall = Box("wall", {3, 0, 5}, {1, 4, 4});
    auto* wallCalls = wall->AddComponent<Recorder>();
    GameObject* ball = Ball("ball", {0, 1.5f, 5}, 0.5f, false);
    auto* ballCalls = ball->AddComponent<Recorder>();
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetVelocity({4, 0, 0});
    StepSeconds(1.0f);
    EXPECT_EQ(wallCalls->Take(), (Calls{"hit:ball"}));
    EXPECT_EQ(ballCalls->Take(), (Calls{"hit:wall"}));
    EXPECT_NEAR(ballCalls->lastNormal.x, 1.0f, 1e-3f) << "the normal points toward the other side";
    const glm::vec3 p = ball->GetTransform().Position();
    EXPECT_NEAR(p.x, 2.0f, 0.05f) << "stopped by the wall's face";
    EXPECT_FLOAT_EQ(p.y, 1.5f) << "heights are the transform's own";

    body->SetVelocity({-4, 0, 0});
    // Half a second at speed 4 covers 2 units, taking the ball from about 2.0 back to about 0.
    StepSeconds(0.5f);
    EXPECT_EQ(wallCalls->Take(), (Calls{"unhit:ball"}));
    EXPECT_LT(ball->GetTransform().Position().x, 0.5f);
    EXPECT_NEAR(body->Velocity().x, -4.0f, 1e-3f);

    // A kinematic body passes solid colliders without contacts.
    body->SetIsKinematic(true);
    // This is the wall's own centre, so the shapes overlap fully. The wall's list was emptied
    // above, and any new contact would show in it.
    ball->GetTransform().SetPosition({3, 0, 5});
    Step(2);
    EXPECT_TRUE(wallCalls->calls.empty());
}
