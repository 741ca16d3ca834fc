/*
 * Builds the zombies of each kind up front, switched off, and lends them out again and again.
 * Start fills one list per kind through MakeCopy; GetPooledObject then looks for an inactive entry
 * in the requested kind's list and falls back on MakeCopy when it finds none. Start has to run
 * first, since an index is accepted only once its list exists.
 */
#include "base/ZombieObjectPooler.h"

#include <string>

#include "combat/Zombie.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"

void ZombieObjectPooler::Start() {
    for (size_t k = 0; k < zombiesToPool.size(); ++k) {
        std::vector<engine::Ref<Zombie>> list;
        const int32_t amount = zombiesToPool[k].amountToPool;
        list.reserve(static_cast<size_t>(std::max(amount, 0)));
        for (int32_t i = 0; i < amount; ++i)
            if (Zombie* z = MakeCopy(k)) list.emplace_back(z);
        pooledObjects = list;
        pooledObjectsList.push_back(std::move(list));
        // Pushed even when the kind's list came out empty, so one index means the same kind in
        // zombiesToPool, pooledObjectsList and positions.
        positions.push_back(0);
    }
}

Zombie* ZombieObjectPooler::MakeCopy(size_t index) {
    engine::GameObject* copy = engine::Instantiate(zombiesToPool[index].objectToPool, &GetTransform());
    if (!copy) return nullptr;
    copy->SetActive(false);
    Zombie* zombie = copy->GetComponent<Zombie>();
    if (!zombie) {
        engine::Log::Error("ZombieObjectPooler: \"" + zombiesToPool[index].objectToPool.name +
                           "\" builds no Zombie; kind " + std::to_string(index) + " stays empty");
        engine::Destroy(copy);
    }
    return zombie;
}

Zombie* ZombieObjectPooler::GetPooledObject(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= pooledObjectsList.size()) {
        engine::Log::Error("ZombieObjectPooler: no zombie kind " + std::to_string(index) + " (" +
                           std::to_string(pooledObjectsList.size()) + " kinds pooled)");
        return nullptr;
    }
    auto& pool = pooledObjectsList[static_cast<size_t>(index)];
    curSize = static_cast<int32_t>(pool.size());
    // With 5 zombies and slot 3 handed out last, the search visits 4, 0, 1 and 2. With one zombie
    // or none the loop body does not run, so there is no remainder by zero.
    const int32_t p = positions[static_cast<size_t>(index)];
    // Ring search from the one after the zombie handed out last; that one is not looked at.
    for (int32_t i = p + 1; i < p + curSize; ++i) {
        posIndex = i % curSize;
        Zombie* candidate = pool[static_cast<size_t>(posIndex)].Get();
        if (candidate && !candidate->GetGameObject().ActiveSelf()) {
            positions[static_cast<size_t>(index)] = posIndex;
            return candidate;
        }
    }
    if (!zombiesToPool[static_cast<size_t>(index)].shouldExpand) return nullptr;
    Zombie* grown = MakeCopy(static_cast<size_t>(index));
    if (grown) pool.emplace_back(grown);
    return grown;
}
