/*
 * Sets what a zombie drops and ties the drop to its death. Attach adds the component, hands it the
 * zombie's data and listens to onDeath; Start turns that data into amounts, so zombieData has to
 * be set before Start runs.
 */
#include "base/ZombieCollectibleDrop.h"

#include <string>

#include "combat/Health.h"
#include "combat/Zombie.h"
#include "data/Utilities.h"
#include "data/ZombieData.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

void ZombieCollectibleDrop::Start() {
    const ZombieData* data = zombieData.Get();
    if (!data) {
        engine::Log::Error("ZombieCollectibleDrop: \"" + GetGameObject().Path() +
                           "\" has no ZombieData; it drops nothing");
        return;
    }
    const int map = Tamsk::Utilities::MapId();
    // With three entries, maps 0 to 2 are accepted, while -1 or 3 logs the error and sets gold to
    // 0; diamonds and spread are still set below.
    if (map >= 0 && static_cast<size_t>(map) < data->goldDropPerUnit.size()) {
        GoldsDropAmount = data->goldDropPerUnit[static_cast<size_t>(map)];
    } else {
        engine::Log::Error("ZombieCollectibleDrop: ZombieData \"" + data->zombieName +
                           "\" has no goldDropPerUnit for environment " + std::to_string(map) + "; it drops no gold");
        GoldsDropAmount = 0;
    }
    DiamondsDropAmount = data->diamondDropPerUnit;
    RandomSpreadRange = data->randomSpreadRange;
}

ZombieCollectibleDrop* ZombieCollectibleDrop::Attach(engine::GameObject& zombie) {
    auto* drop = zombie.AddComponent<ZombieCollectibleDrop>();
    if (const Zombie* z = zombie.GetComponent<Zombie>()) drop->zombieData = z->zombieData;
    if (Health* health = zombie.GetComponent<Health>()) {
        // The listener keeps a Ref and tests it at each death, so it does nothing once the
        // component is gone.
        const engine::Ref<ZombieCollectibleDrop> self(drop);
        health->onDeath.AddPersistentListener(
            engine::Delegate<void(Health&)>::Owned(drop->GetInstanceId(), [self](Health&) {
                if (ZombieCollectibleDrop* d = self.Get()) {
                    d->DropGold();
                    d->DropDiamond();
                }
            }));
    }
    return drop;
}
