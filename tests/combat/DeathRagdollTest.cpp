/*
 * Exercises two layers of the death swap: pairing the bones of two skeletons and copying a pose
 * across the pairs, then the component that uses those pairs. The first test drives the pairing
 * and the copy directly, with no component involved. The second builds a zombie under a pool, lets
 * the component pair its bones on waking, poses the model, and then swaps model for ragdoll and
 * back while listeners count the events.
 */
#include <string>
#include <vector>

#include "combat/CopyBones.h"
#include "combat/DeathRagdoll.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "support/GameTestWorld.h"

using namespace engine;

namespace {

class DeathRagdollTest : public testing_support::GameTestWorld {
protected:
    // root / Torso / (Head, ArmR, ArmL), root / Leg: a body whose children are not in name order.
    GameObject* Body(const char* name, Transform* parent) {
        GameObject* root = GameObject::Create(name, parent);
        GameObject* torso = GameObject::Create("Torso", &root->GetTransform());
        for (const char* part : {"Head", "ArmR", "ArmL"}) GameObject::Create(part, &torso->GetTransform());
        GameObject::Create("Leg", &root->GetTransform());
        return root;
    }
    static std::vector<std::string> Names(const CopyBones::Bones& bones) {
        std::vector<std::string> out;
        for (const auto& b : bones) out.push_back(b->GetGameObject().Name());
        return out;
    }
};

}  // namespace

TEST_F(DeathRagdollTest, BonesPairByNameWithTheRootsFirstAndInactiveBonesLeftOut) {
    GameObject* model = Body("Model", nullptr);
    GameObject* ragdoll = Body("Ragdoll", nullptr);
    ragdoll->SetActive(false);  // parked: its bones still count
    // An inactive bone on the source side only. If it counted, Cape would sort between ArmR and
    // Head and shift every later pair by one, so Head's pose would land on the wrong bone.
    GameObject* hidden = GameObject::Create("Cape", &model->GetTransform());
    hidden->SetActive(false);
    CopyBones::Bones from, to;
    CopyBones::CreateBonesArray(*model, *ragdoll, from, to);
    // The root takes slot 0 outside the sorting: by name alone, Model would come after Leg. That
    // lets two roots with different names still pair with each other.
    EXPECT_EQ(Names(from), (std::vector<std::string>{"Model", "ArmL", "ArmR", "Head", "Leg", "Torso"}));
    EXPECT_EQ(Names(to), (std::vector<std::string>{"Ragdoll", "ArmL", "ArmR", "Head", "Leg", "Torso"}));

    // Slot 1 is ArmL on both sides. Only this bone is changed, and the copy is read back through
    // the ragdoll's own hierarchy rather than through the array.
    from[1]->SetLocalPosition({1, 2, 3});
    from[1]->SetLocalEulerAngles({10, 20, 30});
    from[1]->SetLocalScale({2, 2, 2});
    CopyBones::DoCopy(from, to);
    Transform* arm = ragdoll->GetTransform().Find("Torso")->Find("ArmL");
    EXPECT_EQ(arm->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(arm->LocalRotation(), from[1]->LocalRotation());
    EXPECT_EQ(arm->LocalScale(), glm::vec3(2, 2, 2));

    Log::Capture log;
    // Leaves 5 targets against 6 sources. The mismatch is expected to come out as a logged error,
    // which the capture opened above has to be in place to see.
    to.pop_back();
    CopyBones::DoCopy(from, to);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the target has 5 bones, the source 6"));
}

TEST_F(DeathRagdollTest, TheRagdollTakesThePoseAndIsLeftBesideTheBodyOnce) {
    GameObject* pool = GameObject::Create("Pool");
    GameObject* zombie = GameObject::Create("Zombie", &pool->GetTransform());
    zombie->GetTransform().SetPosition({4, 0, 2});
    GameObject* model = Body("Model", &zombie->GetTransform());
    GameObject* body = Body("Ragdoll", &zombie->GetTransform());
    body->SetActive(false);
    zombie->SetActive(false);  // wakes once its fields are set, as a prefab's does
    auto* r = zombie->AddComponent<DeathRagdoll>();
    r->original = model;
    r->ragdoll = body;
    zombie->SetActive(true);
    int shown = 0, originals = 0;
    std::vector<std::string> reasons;
    r->onActiveRagdoll.AddListener([&shown] { ++shown; });
    r->onActiveOriginal.AddListener([&originals] { ++originals; });
    r->onDeath.AddListener([&reasons](const std::string& why) { reasons.push_back(why); });
    // The awake paired the bones; a pose struck after that is what gets copied.
    ASSERT_EQ(r->originalBones.size(), 6u);
    model->GetTransform().Find("Torso")->SetLocalEulerAngles({25, 0, 0});
    model->GetTransform().SetLocalPosition({0.5f, 0, 0});

    EXPECT_TRUE(r->ActiveRagdoll("blast"));
    EXPECT_FALSE(model->ActiveSelf());
    EXPECT_TRUE(body->ActiveSelf());
    EXPECT_EQ(body->GetTransform().GetParent(), &pool->GetTransform()) << "under the zombie's own parent";
    // The zombie stands at x 4 and the model is shifted 0.5 within it, so the ragdoll must appear
    // at x 4.5, where the model stood, and not at the zombie's origin.
    EXPECT_LT(glm::length(body->GetTransform().Position() - glm::vec3(4.5f, 0, 2)), 1e-5f);
    EXPECT_LT(glm::length(body->GetTransform().Find("Torso")->LocalEulerAngles() - glm::vec3(25, 0, 0)), 1e-3f);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(reasons, std::vector<std::string>{"blast"});
    EXPECT_FALSE(r->ActiveRagdoll()) << "once, unless it may run again";
    EXPECT_EQ(r->activeCount, 1);

    EXPECT_TRUE(r->ActiveOriginal());
    EXPECT_TRUE(model->ActiveSelf());
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_EQ(originals, 1);
    // With this flag set, a second activation goes through although one has already been counted.
    // It also sets up the last check: ActiveSelf reads the ragdoll's own flag, so switching the
    // zombie off must switch the ragdoll off explicitly.
    r->canActiveMultipleTimes = true;
    EXPECT_TRUE(r->ActiveRagdoll());
    zombie->SetActive(false);
    EXPECT_FALSE(body->ActiveSelf()) << "switched off with the component";
}
