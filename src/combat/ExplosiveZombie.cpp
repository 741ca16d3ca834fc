/*
 * Adds a blast to the zombie's death. InitData picks the blast damage for the current map,
 * ChangeStateDie runs the base death and then the blast, and Explosive hits through the zombie's
 * own dealer, with the Health passed in as its target.
 */
#include "combat/ExplosiveZombie.h"

#include <string>

#include "combat/Health.h"
#include "combat/IDealDamage.h"
#include "combat/PlayerTarget.h"
#include "data/ZombieData.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

void ExplosiveZombie::InitData() {
    Zombie::InitData();
    const ZombieData* data = zombieData.Get();
    if (!data) return;
    const auto& list = data->explosiveDamage;
    if (MapID >= 0 && static_cast<size_t>(MapID) < list.size()) {
        areaDamage = list[static_cast<size_t>(MapID)];
        return;
    }
    engine::Log::Error("ExplosiveZombie: ZombieData \"" + data->zombieName +
                       "\" has no explosiveDamage for environment " + std::to_string(MapID) + " (" +
                       std::to_string(list.size()) + " entries)");
    // With 3 entries, a MapID of 5 or -1 takes the third; an empty list gives 0.
    areaDamage = list.empty() ? 0 : list.back();
}

void ExplosiveZombie::ChangeStateDie(Health& h) {
    // A zombie already dying stops here, so a repeated call does not set off a second blast.
    if (!OnField() || zombieState == ZombieState::Die) return;
    // First off "Enemies", so the blast below does not find this zombie again.
    Zombie::ChangeStateDie(h);
    Explosive(h);
}

void ExplosiveZombie::Explosive(Health& h) {
    if (IDealDamage* d = DealDamage()) d->DealDamage(h, areaDamage);
    // The player is checked apart from the dealer, by range, and hit through AttackPlayer.
    Health* player = PlayerTarget::GetHealth();
    if (player && IsTargetInRange(player->GetTransform(), PLAYER_BLAST_RANGE) && player->currentHealth > 0)
        AttackPlayer();
    if (engine::ParticleEffect* p = explosiveParticle.Get()) p->Play();
}
