#pragma once
// Scene-wide pools of reusable objects. An object is free exactly when it is inactive;
// users activate what they take and deactivate it to give it back. Pools may grow.
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "foundation/Singleton.h"

struct ObjectPoolItem {
    engine::Prefab objectToPool;
    int32_t amountToPool = 0;
    bool shouldExpand = true;

    ObjectPoolItem() = default;
    // At least two copies.
    ObjectPoolItem(engine::Prefab object, int32_t amount, bool expand)
        : objectToPool(std::move(object)), amountToPool(std::max(amount, 2)), shouldExpand(expand) {}
};

// Indices of the scene pooler's pools.
struct ObjectPoolType {
    static constexpr int32_t Gold = 0;
    static constexpr int32_t Diamond = 1;
};

class ObjectPooler : public Singleton<ObjectPooler> {
public:
    std::vector<ObjectPoolItem> itemsToPool;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> pooledObjectsList;
    std::vector<engine::Ref<engine::GameObject>> pooledObjects;  // the list built last
    std::vector<int32_t> positions;
    int32_t curSize = 0;
    int32_t posIndex = 0;

    void Start() override;
    // A free object of pool `index`, or null when none is free and the pool cannot grow.
    engine::GameObject* GetPooledObject(int32_t index);
    const std::vector<engine::Ref<engine::GameObject>>& GetAllPooledObjects(int32_t index) const;
    int32_t AddObject(engine::Prefab object, int32_t amt, bool exp);

private:
    void BuildPool(size_t index);
    engine::GameObject* MakeCopy(size_t index);
};
