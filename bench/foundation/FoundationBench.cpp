/*
 * Times message delivery through the Observer singleton and the reuse of objects from an
 * ObjectPooler. The two notify benchmarks share that one bus, so they clear it before binding and
 * again before their listeners go out of scope. The pool benchmark needs an Engine, because its
 * pooler is a component that is stepped once before coins are requested.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Observer.h"

using namespace engine;

namespace {

struct Listener {
    int64_t sum = 0;
    // any_cast throws std::bad_any_cast unless the payload holds exactly an int, so the value
    // passed to Notify must stay an int.
    void OnParam(EventData data) { sum += std::any_cast<int>(data[0]); }
    void OnVoid() { ++sum; }
};

// Notify one id that has 10 parameter listeners and 10 parameterless ones.
void BM_NotifyTenOfEachForm(benchmark::State& state) {
    Observer& bus = Observer::Instance();
    bus.RemoveAllObserver();
    // Sized up front because the callbacks are bound to element addresses; growing the vector
    // after binding would move the listeners.
    std::vector<Listener> listeners(10);
    for (auto& l : listeners) {
        bus.AddObserver(EventID::GoldChange, CallbackObserverParam::Bind(&l, &Listener::OnParam));
        bus.AddObserver(EventID::GoldChange, CallbackObserverVoid::Bind(&l, &Listener::OnVoid));
    }
    int gold = 0;
    for (auto _ : state) bus.Notify(EventID::GoldChange, ++gold);
    benchmark::DoNotOptimize(listeners[0].sum);
    bus.RemoveAllObserver();
}
BENCHMARK(BM_NotifyTenOfEachForm);

// Listeners that are engine objects, as the game's components are.
struct ObjectListener : Object {
    int64_t sum = 0;
    void OnParam(EventData data) { sum += std::any_cast<int>(data[0]); }
};

// Notify one id that has 4 parameter listeners bound to engine objects.
void BM_NotifyFewObjectListeners(benchmark::State& state) {
    Observer& bus = Observer::Instance();
    bus.RemoveAllObserver();
    // The vector reallocates as it grows, but the objects behind the unique_ptrs stay put, so the
    // bound addresses remain valid.
    std::vector<std::unique_ptr<ObjectListener>> listeners;
    for (int i = 0; i < 4; ++i) {
        listeners.push_back(std::make_unique<ObjectListener>());
        bus.AddObserver(EventID::GoldChange,
                        CallbackObserverParam::Bind(listeners.back().get(), &ObjectListener::OnParam));
    }
    int gold = 0;
    for (auto _ : state) bus.Notify(EventID::GoldChange, ++gold);
    benchmark::DoNotOptimize(listeners[0]->sum);
    bus.RemoveAllObserver();
}
BENCHMARK(BM_NotifyFewObjectListeners);

class Coin : public Component {};

// Hand out a pooled coin and give it back, from a pool of 64.
void BM_PoolHandOut(benchmark::State& state) {
    Log::SetEnabled(false);
    Engine engine;
    auto* pooler = GameObject::Create("Pooler")->AddComponent<ObjectPooler>();
    pooler->itemsToPool.emplace_back(Prefab{"Coin", [](GameObject& r) { r.AddComponent<Coin>(); }}, 64, true);
    engine.StepFixed();
    for (auto _ : state) {
        GameObject* coin = pooler->GetPooledObject(ObjectPoolType::Gold);
        coin->SetActive(true);
        // Deactivating is what gives the coin back. At most one is out at a time, so the 64 are
        // not used up however long the loop runs.
        coin->SetActive(false);
    }
}
BENCHMARK(BM_PoolHandOut);

}  // namespace
