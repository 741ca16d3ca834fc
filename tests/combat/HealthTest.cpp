/*
 * Pins down how a holder of hit points reacts to damage, healing, death, protection and revival,
 * and how the two damage dealers reach it. Most tests call SufferDamage directly with an amount
 * and a protection time in seconds, then read the points, the events and what is still visible.
 * The area test goes through physics instead, so there the colliders, positions and layers decide
 * who is hit.
 */
#include <vector>

#include "combat/DealAreaDamage.h"
#include "combat/DealDamageSingleTarget.h"
#include "combat/Health.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "gameplay/GameLayers.h"
#include "support/GameTestWorld.h"

using namespace engine;

namespace {

class HealthTest : public testing_support::GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        GameLayers::Register();
    }
    // Gives the holder a collider as well, since area damage finds its victims by collider and
    // layer. Both health fields are set, so it starts full.
    Health* Make(const char* name, int32_t hp, glm::vec3 at = {}, int layer = GameLayers::ENEMIES) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        o->SetLayer(layer);
        o->AddComponent<SphereCollider>()->SetRadius(0.3f);
        auto* h = o->AddComponent<Health>();
        h->maximumHealth = hp;
        h->currentHealth = hp;
        return h;
    }
};

struct Recorder {
    std::vector<int32_t> damage;
    int deaths = 0;
};

}  // namespace

TEST_F(HealthTest, AHitPastZeroDiesOnceAndLaterHitsAreIgnored) {
    Health* h = Make("zombie", 3);
    Recorder r;
    h->onSufferDamage.AddListener([&r](Health&, int32_t amount) { r.damage.push_back(amount); });
    h->onDeath.AddListener([&r](Health&) { ++r.deaths; });
    // Five against three: the points stop at 0 and do not go to -2, while the event still reports
    // the full 5.
    h->SufferDamage(5, 0.0f);
    EXPECT_EQ(h->currentHealth, 0);
    EXPECT_EQ(r.damage, std::vector<int32_t>{5});
    EXPECT_EQ(r.deaths, 1);
    h->SufferDamage(1, 0.0f);
    EXPECT_EQ(r.damage.size(), 1u) << "a dead holder raises nothing";
    EXPECT_FALSE(h->GetGameObject().ActiveSelf()) << "without a delay the whole object is hidden at once";
}

TEST_F(HealthTest, TheProtectionWindowRunsOnRealTimeEvenInSlowMotion) {
    Health* h = Make("player", 2);
    Time::SetTimeScale(0.2f);
    h->SufferDamage(1, 1.0f);
    EXPECT_EQ(h->currentHealth, 1);
    StepSeconds(0.9f);
    // This blocked hit must not restart the window. If it did, protection would last until 1.9
    // seconds and the hit at 1.1 would fail. At a fifth of normal speed only 0.22 game seconds
    // have passed by then, so a window on game time would block that hit too.
    h->SufferDamage(1, 1.0f);
    EXPECT_EQ(h->currentHealth, 1) << "still protected";
    StepSeconds(0.2f);
    h->SufferDamage(1, 0.0f);
    EXPECT_EQ(h->currentHealth, 0) << "one real second later the hit lands";
}

TEST_F(HealthTest, NegativeAmountsHealAndZeroPointHoldersIgnoreHits) {
    Health* h = Make("barrier", 4);
    // Subtracting -3 from 4 gives 7, above the maximum of 4.
    h->SufferDamage(-3, 0.0f);
    EXPECT_EQ(h->currentHealth, 7) << "no clamp to the maximum";
    EXPECT_TRUE(h->GetGameObject().ActiveSelf());

    Health* empty = Make("empty", 4);
    empty->SetHealth(0);
    int hits = 0;
    empty->onSufferDamage.AddListener([&hits](Health&, int32_t) { ++hits; });
    DealDamageSingleTarget single;
    single.DealDamage(*empty, 2);  // 0 >= 0: the dealer asks, the holder refuses
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(empty->currentHealth, 0);
}

TEST_F(HealthTest, RevivableHoldersAreNeverHiddenAndReviveProtected) {
    Health* h = Make("player", 3);
    // The flag is set from inside the death event, so the holder has to decide about hiding itself
    // after raising that event, not before.
    h->onDeath.AddListener([](Health& dead) { dead.revivable = true; });  // as the player's own handler does
    h->SufferDamage(3, 0.0f);
    EXPECT_TRUE(h->GetGameObject().ActiveSelf());
    h->Revive(2.0f);
    EXPECT_EQ(h->currentHealth, 3);
    h->SufferDamage(1, 0.0f);
    EXPECT_EQ(h->currentHealth, 3) << "protected for the revival's window";
    StepSeconds(2.1f);
    h->SufferDamage(1, 0.0f);
    EXPECT_EQ(h->currentHealth, 2);
}

TEST_F(HealthTest, ModelHoldersHideTheirModelAfterTheDelayAndARebuildBringsItBack) {
    Health* h = Make("barrier", 2, {}, GameLayers::DEFAULT);
    GameObject* model = GameObject::Create("planks", &h->GetTransform());
    h->model = model;
    h->disableModelOnDeath = true;
    // Death and hiding are separate moments here: the planks stay visible for half a second, and
    // only they disappear, while the barrier object stays active so that it can be rebuilt.
    h->delayBeforeDestruction = 0.5f;
    int rebuilt = 0;
    h->onEnableModel.AddListener([&rebuilt] { ++rebuilt; });
    h->SufferDamage(2, 0.0f);
    EXPECT_TRUE(model->ActiveSelf()) << "hidden only after the delay";
    StepSeconds(0.6f);
    EXPECT_FALSE(model->ActiveSelf());
    EXPECT_TRUE(h->GetGameObject().ActiveSelf());
    h->ResetHealthWithModel();
    EXPECT_TRUE(model->ActiveSelf());
    EXPECT_EQ(h->currentHealth, 2);
    EXPECT_EQ(rebuilt, 1);
    h->SufferDamage(1, 0.0f);
    EXPECT_EQ(h->currentHealth, 1) << "damage is enabled again";
}

TEST_F(HealthTest, AreaDamageHitsEnemiesAroundTheTargetUntilOneWithoutHealth) {
    Health* target = Make("target", 10, {0, 0, 0});
    Health* near = Make("near", 10, {1, 0, 0});
    Make("far", 10, {5, 0, 0});
    Health* friendly = Make("player", 10, {0.5f, 0, 0}, GameLayers::PLAYER);
    auto* area = GameObject::Create("explosion")->AddComponent<DealAreaDamage>();
    // With radius 2 around the origin, the holder at 1 is inside and the one at 5 is out. The
    // player at 0.5 is in reach as well and is spared by its layer alone.
    area->radius = 2.0f;
    Step();
    area->DealDamage(*target, 3);
    EXPECT_EQ(target->currentHealth, 7);
    EXPECT_EQ(near->currentHealth, 7);
    EXPECT_EQ(friendly->currentHealth, 10) << "only layer Enemies is hit";

    // An exploding zombie has left "Enemies" for "Default"; a collider without a Health next to
    // it ends the walk before anyone is hit.
    target->GetGameObject().SetLayer(GameLayers::DEFAULT);
    // The holder named near is still within the radius, so its unchanged 7 points show that the
    // walk stops at this post and does not merely skip it.
    GameObject* post = GameObject::Create("post");
    post->GetTransform().SetPosition({0.4f, 0, 0});
    post->SetLayer(GameLayers::ENEMIES);
    post->AddComponent<SphereCollider>()->SetRadius(0.3f);
    Step();
    area->DealDamage(*target, 3);
    EXPECT_EQ(target->currentHealth, 7);
    EXPECT_EQ(near->currentHealth, 7);
}
