/*
 * Checks the object pools and the motion of a collected coin. ObjectPooler builds its pools when
 * it starts and searches each one in a ring, growing or refusing when nothing is free. SimplePool
 * and TextPopupPool fill themselves when they awake and take the first inactive item. For the
 * first two, an object counts as taken only once the caller activates it, while Popup activates
 * the label itself.
 */
#include "engine/tween/Tweens.h"
#include "foundation/ObjectPooler.h"
#include "foundation/SimplePool.h"
#include "foundation/TextPopupPool.h"
#include "foundation/ubrix/AdvancedMotion.h"
#include "support/GameTestWorld.h"

using namespace engine;

namespace {

class Coin : public Component {};

const Prefab COIN{"Coin", [](GameObject& root) { root.AddComponent<Coin>(); }};

class PoolTest : public testing_support::GameTestWorld {
protected:
    // The entry must be in the list before the Step, which is when it is turned into pool 0.
    ObjectPooler* MakePooler(int amount, bool expand) {
        auto* pooler = GameObject::Create("Pooler")->AddComponent<ObjectPooler>();
        pooler->itemsToPool.emplace_back(COIN, amount, expand);
        Step();  // pools are built when the pooler starts
        return pooler;
    }
    // Gives the position of an object in pool 0, or -1 if it is not there.
    static int IndexOf(ObjectPooler* pooler, GameObject* o) {
        const auto& all = pooler->GetAllPooledObjects(0);
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].Get() == o) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace

TEST_F(PoolTest, RingSearchStartsAfterTheLastHandedOut) {
    ObjectPooler* pooler = MakePooler(3, true);
    std::vector<int> order;
    // The search begins one past the last position handed out, which counts as 0 at the start.
    // That gives 1, 2, 0 and 1 again, since nothing was activated in between.
    for (int i = 0; i < 4; ++i) {
        GameObject* o = pooler->GetPooledObject(0);
        order.push_back(IndexOf(pooler, o));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1})) << "all free, each left inactive before the next call";
    EXPECT_EQ(pooler->GetAllPooledObjects(0)[0]->GetTransform().GetParent(), &pooler->GetTransform());
}

TEST_F(PoolTest, GrowsWhenEveryExaminedObjectIsInUse) {
    ObjectPooler* pooler = MakePooler(3, true);
    // With every copy active nothing is free, so the pool adds a fourth at the end, at index 3.
    for (auto& o : pooler->GetAllPooledObjects(0)) o->SetActive(true);
    GameObject* grown = pooler->GetPooledObject(0);
    EXPECT_EQ(pooler->GetAllPooledObjects(0).size(), 4u);
    EXPECT_EQ(IndexOf(pooler, grown), 3);
    EXPECT_FALSE(grown->ActiveSelf()) << "the caller activates what it takes";
}

TEST_F(PoolTest, PoolOfOneGrowsAtFirstRequestAndFixedPoolsRefuse) {
    auto* pooler = GameObject::Create("Pooler")->AddComponent<ObjectPooler>();
    Step();
    const int32_t one = pooler->AddObject(COIN, 1, true);
    EXPECT_EQ(pooler->GetAllPooledObjects(one).size(), 2u) << "at least two copies";
    auto& list = pooler->pooledObjectsList[static_cast<size_t>(one)];
    // With one entry the search looks at no position at all, so the pool grows to two although its
    // only object is free.
    list.resize(1);  // a pool of exactly one, as a grown scene could hold
    pooler->GetPooledObject(one);
    EXPECT_EQ(pooler->GetAllPooledObjects(one).size(), 2u) << "the scan examines no position";

    const int32_t fixed = pooler->AddObject(COIN, 2, false);
    for (auto& o : pooler->GetAllPooledObjects(fixed)) o->SetActive(true);
    EXPECT_EQ(pooler->GetPooledObject(fixed), nullptr);
}

TEST_F(PoolTest, SimplePoolHandsOutFirstFreeElseFirst) {
    // The settings are made inside the prefab's build function because the pool spawns when it
    // awakes; after Instantiate they would come too late.
    GameObject* host = Instantiate(Prefab{"host", [](GameObject& root) {
                                              auto* p = root.AddComponent<SimplePool<Coin>>();
                                              p->prefab = COIN;
                                              p->preSpawn = 3;
                                          }});
    auto* pool = host->GetComponent<SimplePool<Coin>>();
    ASSERT_EQ(pool->Count(), 3) << "pre-spawned when it awakes";
    Coin* a = pool->Get();
    a->GetGameObject().SetActive(true);
    Coin* b = pool->Get();
    EXPECT_NE(a, b);
    // With all three in use, Get neither grows the pool nor returns null: it hands out the first
    // one again, even though it is active.
    for (auto& c : pool->pool) c->GetGameObject().SetActive(true);
    EXPECT_EQ(pool->Get(), a);
}

TEST_F(PoolTest, ParabolaPeaksAboveTheHigherEnd) {
    Transform& t = GameObject::Create("coin")->GetTransform();
    t.SetPosition({0, 2, 0});
    float peak = 0;
    // The path runs from height 2 down to 0, so the peak is 0.2 above the higher end: 2.2.
    // Stepping 1.1 seconds goes past the duration of 1 and leaves the coin exactly at its target.
    Tween z = Ubrix::AdvancedMotion::DoParabolaMotion(t, {4, 0, 2}, 0.2f, 1.0f);
    z.OnUpdate([&] { peak = std::max(peak, t.Position().y); });
    StepSeconds(1.1f);
    EXPECT_NEAR(peak, 2.2f, 1e-3f);
    EXPECT_NEAR(t.Position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(t.Position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(t.Position().z, 2.0f, 1e-4f);
}

TEST_F(PoolTest, TextPopupsTakeAFreeLabelAndKeepTheTextWhenGivenNone) {
    const Prefab label{"Label", [](GameObject& root) { root.AddComponent<engine::Text>()->SetText("+1"); }};
    GameObject* host = Instantiate(Prefab{"Popups", [&](GameObject& root) {
                                              auto* p = root.AddComponent<TextPopupPool>();
                                              p->prefab = label;
                                              p->preSpawn = 2;
                                          }});
    auto* pool = host->GetComponent<TextPopupPool>();
    pool->Popup("+25");
    // The first label is active by now, so this call takes the second. Given no text, it leaves
    // the "+1" from the prefab.
    pool->Popup();
    ASSERT_EQ(pool->Count(), 2);
    EXPECT_TRUE(pool->pool[0]->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool->pool[0]->GetText(), "+25");
    EXPECT_TRUE(pool->pool[1]->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool->pool[1]->GetText(), "+1");
}
