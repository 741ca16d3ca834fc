#pragma once
// A per-component pool of one template that never grows. Get() returns the first
// inactive item, or the first item when all are in use.
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"

template <typename T>
class SimplePool : public engine::Component {
public:
    engine::Prefab prefab;  // its root carries a T
    int32_t preSpawn = 0;
    std::vector<engine::Ref<T>> pool;

    void Awake() override {
        for (int32_t i = 0; i < preSpawn; ++i) {
            engine::GameObject* copy = engine::Instantiate(prefab, &GetTransform());
            if (!copy) return;
            T* item = copy->GetComponent<T>();
            if (!item) {
                engine::Log::Error("SimplePool: the prefab '" + prefab.name + "' has no component of the pooled type.");
                engine::Destroy(copy);
                return;
            }
            copy->SetActive(false);
            Supply(item, false);
        }
    }

    int32_t Count() const { return static_cast<int32_t>(pool.size()); }

    void Supply(T* item, bool isChildOfPool) {
        Init(item);
        pool.emplace_back(item);
        if (isChildOfPool) item->GetTransform().SetParent(&GetTransform(), true);
    }

    // Needs at least one item (preSpawn >= 1 or a Supply); null otherwise.
    T* Get() {
        T* first = nullptr;
        for (const auto& ref : pool) {
            T* item = ref.Get();
            if (!item) continue;
            if (!first) first = item;
            if (!item->GetGameObject().ActiveSelf()) return item;
        }
        if (!first) engine::Log::Error("SimplePool: Get on an empty pool; give it preSpawn >= 1 or Supply an item.");
        return first;
    }

protected:
    virtual void Init(T* /*item*/) {}
};
