/*
 * Pays the end-of-level bonus: the EndGameLevel handler works out an amount and a place, and the
 * inherited drop code throws the pieces. The amount travels through DiamondsDropAmount, so it has
 * to be written before DropDiamond is called.
 */
#include "base/CollectibleBonus.h"

#include "base/MapManager.h"
#include "base/ZombieSpawner.h"
#include "combat/Health.h"
#include "combat/PlayerTarget.h"
#include "combat/Zombie.h"
#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/core/Transform.h"
#include "foundation/GameEvents.h"

void CollectibleBonus::Start() {
    RandomSpreadRange = BONUS_SPREAD;
    Observer::Instance().AddObserver(EventID::EndGameLevel,
                                     CallbackObserverVoid::Bind(this, &CollectibleBonus::OnEndGameLevel));
}

void CollectibleBonus::OnEndGameLevel() {
    const int level = PlayerSave::CurrentGameLevel();
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    const auto* table = db ? &db->currencyBonusData.diamondBonusEachLevel : nullptr;
    // The level indexes the table from 0: with 5 entries, level 4 reads the last and level 5 falls
    // back to DIAMONDS_PAST_TABLE. Testing the sign first keeps a negative level from becoming a
    // huge size_t.
    DiamondsDropAmount = table && level >= 0 && static_cast<size_t>(level) < table->size()
                             ? (*table)[static_cast<size_t>(level)]
                             : DIAMONDS_PAST_TABLE;
    // Where the last zombie fell; a wave without zombies throws them at the player's feet.
    const MapManager* map = Tamsk::Utilities::MapManager();
    const ZombieSpawner* spawner = map ? map->zombieSpawner.Get() : nullptr;
    if (const Zombie* last = spawner ? spawner->lastZombieKilled.Get() : nullptr) {
        DropDiamond(last->GetTransform().Position());
    } else if (const Health* player = PlayerTarget::GetHealth()) {
        DropDiamond(player->GetTransform().Position());
    }
}
