#pragma once
// A zombie's drop: its amounts and spread come from the zombie kind's design record for the
// current environment. Attach adds it to a built zombie and binds both drops to its death.
// Bus: none. Clock: game time (the hop).
#include "base/CollectibleDrop.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
class ZombieData;

class ZombieCollectibleDrop : public CollectibleDrop {
public:
    engine::Ref<ZombieData> zombieData;

    void Start() override;

    // On a zombie object built by ZombiePrefab: the drop, fed from the zombie's record, dropping
    // its gold and its diamonds where the zombie dies.
    static ZombieCollectibleDrop* Attach(engine::GameObject& zombie);
};
