/*
 * Builds one list of inactive copies per itemsToPool entry and hands them out by a ring search.
 * One index ties itemsToPool, pooledObjectsList and positions together, so the three must grow in
 * step: Start builds the configured pools and AddObject appends one more. Taking an object does
 * not reserve it; it counts as free until the caller activates it.
 */
#include "foundation/ObjectPooler.h"

#include "engine/core/World.h"

void ObjectPooler::Start() {
    for (size_t i = 0; i < itemsToPool.size(); ++i) BuildPool(i);
}

engine::GameObject* ObjectPooler::MakeCopy(size_t index) {
    engine::GameObject* copy = engine::Instantiate(itemsToPool[index].objectToPool);
    if (!copy) return nullptr;
    copy->GetTransform().SetParent(&GetTransform(), true);
    copy->SetActive(false);
    return copy;
}

void ObjectPooler::BuildPool(size_t index) {
    std::vector<engine::Ref<engine::GameObject>> list;
    const ObjectPoolItem& item = itemsToPool[index];
    // A negative amount cast to size_t would become a huge reservation, hence the clamp to 0.
    list.reserve(static_cast<size_t>(std::max(item.amountToPool, 0)));
    for (int32_t i = 0; i < item.amountToPool; ++i)
        if (engine::GameObject* copy = MakeCopy(index)) list.emplace_back(copy);
    // Copied here because the move below empties the local list.
    pooledObjects = list;
    pooledObjectsList.push_back(std::move(list));
    positions.push_back(0);
}

engine::GameObject* ObjectPooler::GetPooledObject(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= pooledObjectsList.size()) {
        engine::Log::Error("ObjectPooler: no pool " + std::to_string(index) + "; add it to itemsToPool first.");
        return nullptr;
    }
    auto& pool = pooledObjectsList[static_cast<size_t>(index)];
    curSize = static_cast<int32_t>(pool.size());
    const int32_t p = positions[static_cast<size_t>(index)];
    // Ring search from the one after the object handed out last; that one is not looked at.
    for (int32_t i = p + 1; i < p + curSize; ++i) {
        // With 4 copies and p = 2, i runs 3, 4, 5 and posIndex becomes 3, 0, 1.
        posIndex = i % curSize;
        engine::GameObject* candidate = pool[static_cast<size_t>(posIndex)].Get();
        if (candidate && !candidate->ActiveSelf()) {
            positions[static_cast<size_t>(index)] = posIndex;
            return candidate;
        }
    }
    if (!itemsToPool[static_cast<size_t>(index)].shouldExpand) return nullptr;
    engine::GameObject* grown = MakeCopy(static_cast<size_t>(index));
    if (grown) pool.emplace_back(grown);
    return grown;
}

const std::vector<engine::Ref<engine::GameObject>>& ObjectPooler::GetAllPooledObjects(int32_t index) const {
    // Static, so the reference returned for a bad index outlives the call.
    static const std::vector<engine::Ref<engine::GameObject>> none;
    if (index < 0 || static_cast<size_t>(index) >= pooledObjectsList.size()) return none;
    return pooledObjectsList[static_cast<size_t>(index)];
}

int32_t ObjectPooler::AddObject(engine::Prefab object, int32_t amt, bool exp) {
    // Read before the append, so it is the new entry's index.
    const auto index = static_cast<int32_t>(itemsToPool.size());
    itemsToPool.emplace_back(std::move(object), amt, exp);
    BuildPool(static_cast<size_t>(index));
    return index;
}
