#pragma once
// The scene's zombie pools, one per zombie kind in kind order (the wave table's columns). A
// zombie is free exactly when it is inactive; the spawner activates what it takes and the
// zombie's own death deactivates it. Each pool is made when the pooler starts and grows by one
// when none is free, unless it may not.
// Bus: none. Clock: none.
#include <cstdint>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "foundation/Singleton.h"

class Zombie;

struct ObjectPoolZombie {
    engine::Prefab objectToPool;  // builds one zombie with its Zombie component
    int32_t amountToPool = 0;     // made when the pooler starts
    bool shouldExpand = true;     // make one more when none is free
};

class ZombieObjectPooler : public Singleton<ZombieObjectPooler> {
public:
    std::vector<ObjectPoolZombie> zombiesToPool;
    std::vector<engine::Ref<Zombie>> pooledObjects;  // the list built last
    std::vector<std::vector<engine::Ref<Zombie>>> pooledObjectsList;
    std::vector<int32_t> positions;  // per kind, the slot handed out last
    int32_t curSize = 0;
    int32_t posIndex = 0;

    void Start() override;
    // An inactive zombie of kind `index`, or null when none is free and the kind may not grow.
    Zombie* GetPooledObject(int32_t index);
    int32_t KindCount() const { return static_cast<int32_t>(pooledObjectsList.size()); }

private:
    Zombie* MakeCopy(size_t index);
};
