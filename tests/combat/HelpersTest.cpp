/*
 * Runs the small helper components one group at a time in a live world: spinners, position and
 * rotation locks, followers, billboards, hit boxes, physics relays and limb joining. Each test
 * builds bare objects, steps the world, and compares transforms or recorded events with values
 * worked out by hand. Order matters in several of them, because components take their reference
 * position or offset when they wake, so what they measure must be in place by then.
 */
#include <vector>

#include "CombatWorld.h"
#include "combat/AutoJoin.h"
#include "combat/AutoRotateDeltaTime.h"
#include "combat/AutoRotateUnscaledTime.h"
#include "combat/Billboard.h"
#include "combat/BoneJoins.h"
#include "combat/FixPosition.h"
#include "combat/FixRotation.h"
#include "combat/Hitbox3D.h"
#include "combat/MoveWith.h"
#include "combat/PhysicsEvent.h"
#include "combat/Rotate.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collision.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"

using namespace engine;
using combat_test::CombatWorld;

namespace {

class HelpersTest : public CombatWorld {};

// Heading in degrees from the forward vector: 0 along +z and 90 along +x. The result wraps at 180,
// so subtracting two readings works only for turns that do not cross that line, as with the small
// ones here.
float Yaw(const Transform& t) {
    const glm::vec3 f = t.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

TEST_F(HelpersTest, SpinnersFollowTheirClock) {
    Time::SetTimeScale(0.2f);
    Rotate* rotate = GameObject::Create("coin")->AddComponent<Rotate>();
    auto* scaled = GameObject::Create("fan")->AddComponent<AutoRotateDeltaTime>();
    auto* unscaled = GameObject::Create("icon")->AddComponent<AutoRotateUnscaledTime>();
    // The baselines are read after this step, so whatever the spinners do on their first frame
    // stays out of the measured turn.
    Step();  // started
    const float r0 = rotate->angle.y;
    const float s0 = Yaw(scaled->GetTransform()), u0 = Yaw(unscaled->GetTransform());
    // Half a real second at a fifth of the speed is 0.1 game seconds: 100 * 0.1 = 10 degrees and
    // 30 * 0.1 = 3 degrees on the game clock, but 30 * 0.5 = 15 on the real one.
    StepSeconds(0.5f);
    EXPECT_NEAR(rotate->angle.y - r0, 10.0f, 0.01f) << "100 degrees a game second: 20 a real second at a fifth";
    EXPECT_NEAR(Yaw(rotate->GetTransform()), r0 + 10.0f, 0.01f);
    EXPECT_NEAR(Yaw(scaled->GetTransform()) - s0, 3.0f, 0.01f) << "30 a game second, slowed";
    EXPECT_NEAR(Yaw(unscaled->GetTransform()) - u0, 15.0f, 0.01f) << "30 a real second, whatever the clock";

    // With the game clock stopped, the real-time spinner gains another 15 degrees, to 30, and the
    // scaled one stays at 3.
    Time::SetTimeScale(0.0f);
    StepSeconds(0.5f);
    EXPECT_NEAR(Yaw(unscaled->GetTransform()) - u0, 30.0f, 0.01f) << "keeps spinning while the game stands still";
    EXPECT_NEAR(Yaw(scaled->GetTransform()) - s0, 3.0f, 0.01f);

    // Its own axes: tipped on its side, a spin about "up" turns about the world's x.
    Time::SetTimeScale(1.0f);
    auto* tipped = GameObject::Create("tipped")->AddComponent<AutoRotateDeltaTime>();
    // Rolling 90 degrees about z points the object's up along -x. A spin about that axis leaves it
    // there, whereas a quarter turn about the world's y would swing it onto the z axis.
    tipped->GetTransform().SetRotation(Transform::Euler({0, 0, 90}));
    tipped->rotationSpeed = 90.0f;
    StepSeconds(1.0f);
    EXPECT_NEAR(glm::length(tipped->GetTransform().Up() - glm::vec3(-1, 0, 0)), 0.0f, 0.02f) << "its up stays put";
}

TEST_F(HelpersTest, LocksAndFollowersHoldAfterTheFrameStep) {
    GameObject* zombie = GameObject::Create("zombie");
    GameObject* label = GameObject::Create("label", &zombie->GetTransform());
    // Placed before the locks are added, because they hold the pose they find on waking.
    label->GetTransform().SetLocalPosition({0, 2, 0});
    auto* fixPosition = label->AddComponent<FixPosition>();
    auto* fixRotation = label->AddComponent<FixRotation>();
    // Without the locks the label would be carried to (5, 2, 0) and turned by 90 degrees with its
    // parent.
    zombie->GetTransform().SetPositionAndRotation({5, 0, 0}, Transform::Euler({0, 90, 0}));
    Step();
    EXPECT_NEAR(glm::length(label->GetTransform().Position() - glm::vec3(0, 2, 0)), 0.0f, 1e-5f)
        << "where it was when created";
    EXPECT_NEAR(Yaw(label->GetTransform()), 0.0f, 1e-3f) << "its world orientation kept";
    fixPosition->ChangeFixedPosition({1, 1, 1});
    EXPECT_NEAR(glm::length(label->GetTransform().Position() - glm::vec3(1, 1, 1)), 0.0f, 1e-5f) << "applied at once";
    zombie->GetTransform().SetPosition({-3, 0, 0});
    Step();
    EXPECT_NEAR(glm::length(label->GetTransform().Position() - glm::vec3(1, 1, 1)), 0.0f, 1e-5f);
    EXPECT_EQ(fixRotation->rotation, glm::quat(1, 0, 0, 0));

    GameObject* drone = GameObject::Create("drone");
    drone->GetTransform().SetPosition({1, 3, 0});
    auto* follow = drone->AddComponent<MoveWith>();
    follow->target = &zombie->GetTransform();
    // The offset becomes (1, 3, 0) - (-3, 0, 0) = (4, 3, 0), so moving the target to (0, 0, 7)
    // puts the drone at (4, 3, 7). The zombie is still turned by 90 degrees, which shows that the
    // offset is kept in world axes.
    follow->Awake();  // the target was set after it woke; take the offset again
    zombie->GetTransform().SetPosition({0, 0, 7});
    Step();
    EXPECT_EQ(drone->GetTransform().Position(), glm::vec3(4, 3, 7));
    EXPECT_EQ(drone->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)) << "follows without turning";
}

TEST_F(HelpersTest, ABillboardFacesTheWayTheCameraFaces) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>();
    cam->GetTransform().SetPositionAndRotation({0, 10, -5}, Transform::Euler({60, 20, 0}));
    GameObject* bar = GameObject::Create("bar");
    // Off the camera's axis on purpose: the bar must copy the camera's forward direction, which
    // differs from turning to look at the camera's position.
    bar->GetTransform().SetPosition({3, 1, 3});
    bar->AddComponent<Billboard>();
    Step();
    EXPECT_NEAR(glm::length(bar->GetTransform().Forward() - cam->GetTransform().Forward()), 0.0f, 1e-4f);
}

TEST_F(HelpersTest, AHitboxIgnoresContactsWithinItsOwnBody) {
    // A body with two colliders: a solid one and the hit box (a trigger) on a child.
    GameObject* body = GameObject::Create("zombie");
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    body->AddComponent<SphereCollider>()->SetRadius(0.4f);
    GameObject* box = GameObject::Create("hitbox", &body->GetTransform());
    // This trigger of radius 0.6 fully encloses the body's own 0.4 sphere, so the two overlap from
    // the first step and only the hit box's filter keeps the list empty.
    auto* trigger = box->AddComponent<SphereCollider>();
    trigger->SetRadius(0.6f);
    trigger->SetIsTrigger(true);
    auto* hitbox = box->AddComponent<Hitbox3D>();
    hitbox->coll = trigger;
    std::vector<std::string> entered, left;
    hitbox->onHitboxEnter.AddListener([&entered](Collider& c) { entered.push_back(c.GetGameObject().Name()); });
    hitbox->onHitboxExit.AddListener([&left](Collider& c) { left.push_back(c.GetGameObject().Name()); });
    Step(3);
    EXPECT_TRUE(entered.empty()) << "its own body's colliders";

    GameObject* fist = GameObject::Create("fist");
    fist->GetTransform().SetPosition({3, 0, 0});
    fist->AddComponent<Rigidbody>()->SetIsKinematic(true);
    fist->AddComponent<SphereCollider>()->SetRadius(0.2f);
    Step();
    // At 0.5 the fist is closer than the radii added together, 0.6 + 0.2 = 0.8, so the spheres
    // overlap. The step before this one ran with it well outside, at 3.
    fist->GetTransform().SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_EQ(entered, std::vector<std::string>{"fist"});
    hitbox->SetColliderActive(false);
    EXPECT_FALSE(trigger->IsEnabled());
    // Off and on again with no step in between: the fist is reported as entering a second time,
    // yet the single exit at the end shows that the switch itself raised none.
    hitbox->SetColliderActive(true);
    Step();
    EXPECT_EQ(entered, (std::vector<std::string>{"fist", "fist"})) << "switched on again around the fist";
    fist->GetTransform().SetPosition({3, 0, 0});
    Step(2);
    EXPECT_EQ(left, std::vector<std::string>{"fist"});
}

TEST_F(HelpersTest, APhysicsEventRelaysTriggersAndContactsUnchanged) {
    GameObject* zone = GameObject::Create("zone");
    auto* c = zone->AddComponent<BoxCollider>();
    // The zone reaches from -1 to 1 on z, and the wall's near face lies at 5.5. The ball's path
    // below runs along that axis, through one and then into the other.
    c->SetSize(glm::vec3(2.0f));
    c->SetIsTrigger(true);
    auto* relay = zone->AddComponent<PhysicsEvent>();
    GameObject* wall = GameObject::Create("wall");
    wall->GetTransform().SetPosition({0, 0, 6});
    wall->AddComponent<BoxCollider>()->SetSize(glm::vec3(1.0f));
    auto* wallRelay = wall->AddComponent<PhysicsEvent>();
    int enters = 0, exits = 0, contacts = 0, separations = 0;
    relay->onTriggerEnter.AddListener([&enters](Collider&) { ++enters; });
    relay->onTriggerExit.AddListener([&exits](Collider&) { ++exits; });
    wallRelay->onCollisionEnter.AddListener([&contacts](Collision&) { ++contacts; });
    wallRelay->onCollisionExit.AddListener([&separations](Collision&) { ++separations; });

    GameObject* ball = GameObject::Create("ball");
    ball->GetTransform().SetPosition({0, 0, 3});
    auto* rb = ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
    Step();
    ball->GetTransform().SetPosition({0, 0, 0});
    rb->MovePosition({0, 0, 0});
    Step(2);
    EXPECT_EQ(enters, 1);
    // Position 4 is clear of both: the ball, of radius 0.3, is past the zone's edge at 1 and still
    // 1.2 units short of the wall.
    rb->MovePosition({0, 0, 4});
    Step(2);
    EXPECT_EQ(exits, 1);
    // At 8 units a second the remaining 1.2 units take about 0.15 seconds, well within the half
    // second stepped.
    rb->SetVelocity({0, 0, 8});
    StepSeconds(0.5f);
    EXPECT_EQ(contacts, 1) << "the ball ran into the wall";
    rb->SetVelocity({0, 0, -8});
    StepSeconds(0.5f);
    EXPECT_EQ(separations, 1);
}

TEST_F(HelpersTest, LimbsJoinTheTargetSkeletonByBoneNameAndAutoJoinLeavesOnlyTheCopies) {
    // The target skeleton.
    GameObject* player = GameObject::Create("Player");
    GameObject* hips = GameObject::Create("Hips", &player->GetTransform());
    // Sits two levels below the player, so the match by name has to search the whole hierarchy and
    // not just the direct children.
    GameObject* spine = GameObject::Create("Spine", &hips->GetTransform());
    // A limb set rigged to a skeleton of its own, with one bone the player lacks.
    GameObject* limbs = GameObject::Create("Armor");
    GameObject* ownSpine = GameObject::Create("Spine", &limbs->GetTransform());
    GameObject* tail = GameObject::Create("Tail", &limbs->GetTransform());
    GameObject* plate = GameObject::Create("Chestplate", &limbs->GetTransform());
    auto* skinned = plate->AddComponent<SkinnedMeshRenderer>();
    skinned->sharedMesh = "Plate";
    skinned->SetMaterial("Armor/Steel");
    // The order of this list matters, because a skinned mesh refers to its bones by index. That is
    // why the missing Tail must leave an empty second slot in the copy and not shorten the list.
    skinned->bones = {&ownSpine->GetTransform(), &tail->GetTransform()};
    GameObject* hidden = GameObject::Create("Cape", &limbs->GetTransform());
    hidden->AddComponent<SkinnedMeshRenderer>();
    hidden->SetActive(false);

    auto* joins = limbs->AddComponent<BoneJoins>();
    // The skeleton to join must be set before AddLimb, which looks up the bones there and parents
    // the copies to it.
    joins->objPlayer = player;
    const std::vector<Ref<GameObject>> made = joins->AddLimb(*limbs);
    ASSERT_EQ(made.size(), 1u) << "active skinned meshes only";
    GameObject* copy = made[0].Get();
    EXPECT_EQ(copy->Name(), "Chestplate");
    EXPECT_EQ(copy->GetTransform().GetParent(), &player->GetTransform());
    auto* copied = copy->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(copied->sharedMesh, "Plate");
    EXPECT_EQ(copied->Material(), "Armor/Steel");
    ASSERT_EQ(copied->bones.size(), 2u);
    EXPECT_EQ(copied->bones[0].Get(), &spine->GetTransform()) << "the player's bone of that name";
    EXPECT_EQ(copied->bones[1].Get(), nullptr) << "no Tail on the player: unbound";

    // AutoJoin on a limb set that arrives with a prefab.
    Prefab boots{"Boots", [player](GameObject& root) {
                     auto* j = root.AddComponent<BoneJoins>();
                     // Set inside the builder, so the player is already known when AutoJoin does
                     // its work.
                     j->objPlayer = player;
                     GameObject* mesh = GameObject::Create("Boot", &root.GetTransform());
                     mesh->AddComponent<SkinnedMeshRenderer>()->bones = {};
                     root.AddComponent<AutoJoin>();
                 }};
    GameObject* arrived = Instantiate(boots);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show after the
    // step.
    const Ref<GameObject> arrivedRef(arrived);
    Step();
    EXPECT_FALSE(arrivedRef) << "it destroys its own object";
    EXPECT_NE(player->GetTransform().Find("Boot"), nullptr) << "the copy stays on the player";
}
