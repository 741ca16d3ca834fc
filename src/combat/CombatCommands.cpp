/*
 * Registers console commands that report on the player and the guns and that equip weapons and
 * skins. Their handlers fetch the player through RequirePlayer, write into the JSON reply and
 * return false with an error text when something needed is absent. The weapon commands share
 * Describe, which reads the live Weapon and adds fields for particular kinds. Equipping goes
 * through PlayerSave first and the scene component second. The audio and zombie commands are
 * registered from here as well.
 */
#include "combat/CombatCommands.h"

#include "combat/AudioManagerCommands.h"
#include "combat/Flamethrower.h"
#include "combat/Health.h"
#include "combat/Laser.h"
#include "combat/LaserGun.h"
#include "combat/PlayerController.h"
#include "combat/PlayerSkin.h"
#include "combat/PlayerWeapon.h"
#include "combat/QuadRocket.h"
#include "combat/Shotgun.h"
#include "combat/Weapon.h"
#include "combat/ZombieCommands.h"
#include "data/GameEnums.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Joystick.h"

namespace holdout {
namespace {

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

// Null means the error is already in the reply, so a caller only has to return false.
PlayerController* RequirePlayer(Json& reply) {
    PlayerController* p = Tamsk::Utilities::Player();
    if (!p) reply["error"] = "no player in the scene";
    return p;
}

// Shots (or damage ticks) a second with every multiplier applied, as each kind reads its figures.
float EffectiveFireRate(const Weapon& w) {
    // The special kinds are picked out first, because the product at the end would give a wrong
    // figure for them. The shotgun leaves localFireRate out and scales a fixed shots-per-second
    // constant.
    if (dynamic_cast<const Shotgun*>(&w)) return w.globalFireRate * Shotgun::SHOTS_PER_SECOND;
    // Here localFireRate is the time between damage ticks, not a rate: global 2 and local 0.25
    // give 2 / 0.25 = 8 ticks a second. Zero or less gives 0 instead of a division by zero.
    if (dynamic_cast<const Flamethrower*>(&w) || dynamic_cast<const LaserGun*>(&w))
        return w.localFireRate > 0.0f ? w.globalFireRate / w.localFireRate : 0.0f;
    // For the other guns localFireRate is shots a second: global 1.5 and local 4 give 6.
    return w.globalFireRate * w.localFireRate;
}

void Describe(const Weapon& w, Json& r) {
    r["id"] = w.weaponLocalData.id;
    r["name"] = w.weaponLocalData.itemName;
    r["enabled"] = w.IsActiveAndEnabled();
    r["level"] = w.weaponLevel;
    r["globalDamage"] = w.globalDamage;
    r["globalFireRate"] = w.globalFireRate;
    r["localDamage"] = w.localDamage;
    r["localFireRate"] = w.localFireRate;
    r["hitDamage"] = w.HitDamage();
    r["damage"] = w.HitDamage();
    const float rate = EffectiveFireRate(w);
    r["fireRate"] = rate;
    // Null rather than an infinite interval when the rate is 0; a rate of 8 gives 0.125 seconds.
    r["fireInterval"] = rate > 0.0f ? Json(1.0f / rate) : Json(nullptr);
    if (const auto* s = dynamic_cast<const Shotgun*>(&w)) r["pellets"] = s->bulletPerShoot;
    if (const auto* q = dynamic_cast<const QuadRocket*>(&w)) {
        r["burst"] = q->bulletPerShoot;
        r["burstLeft"] = q->BurstLeft();
    }
    if (const auto* f = dynamic_cast<const Flamethrower*>(&w)) {
        r["burning"] = f->Burning();
        r["inFlame"] = f->enemyList.size();
    }
    if (const auto* l = dynamic_cast<const LaserGun*>(&w)) {
        const Laser* beam = l->laserLine.Get();
        // The laser's line may be unset; the beam then reads as off and inBeam as null.
        r["beam"] = beam && beam->BeamOn();
        const Health* z = beam ? beam->zombie.Get() : nullptr;
        r["inBeam"] = z ? Json(z->GetGameObject().Path()) : Json(nullptr);
    }
    r["range"] = w.weaponLocalData.fireRange;
    r["lastFired"] = w.LastFired;
    // Both target keys are written either way, so a reader can tell having no target from a
    // missing field.
    if (const engine::Transform* t = w.WeaponTarget()) {
        r["target"] = t->GetGameObject().Path();
        r["targetPosition"] = Vec(t->Position());
    } else {
        r["target"] = nullptr;
        r["targetPosition"] = nullptr;
    }
    r["pool"] = w.projectilePool.size();
    r["projectilesFree"] = w.FreeProjectileCount();
}

// As the inventory does on closing: the stored id first, then the gun equips it.
bool EquipUnlocked(PlayerController& p, int id, Json& r) {
    PlayerWeapon* guns = p.weaponController.Get();
    // A negative id would wrap to a huge size_t and fail the bound check; an empty slot in the
    // list ends in the same error.
    Weapon* w = guns && static_cast<size_t>(id) < guns->weaponList.size() ? guns->weaponList[id].Get() : nullptr;
    if (!w) {
        r["error"] = "the player has no weapon " + std::to_string(id);
        return false;
    }
    const WeaponState state = PlayerSave::GetWeaponState(id);
    // Golden is accepted like Unlocked. The refusal comes before anything is stored, and the reply
    // carries the raw state number.
    if (state != WeaponState::Unlocked && state != WeaponState::Golden) {
        r["error"] = "weapon " + std::to_string(id) + " is not unlocked";
        r["state"] = static_cast<int>(state);
        return false;
    }
    PlayerSave::SetWeaponIsUsing(id);
    guns->EquipWeapon(*w);
    return true;
}

}  // namespace

void RegisterCombatCommands(Console& console) {
    RegisterAudioManagerCommands(console);
    console.Register(
        {"player", {}, "the player: position, health, speed, skin, weapon, control", [](const CommandArgs&, Json& r) {
             PlayerController* p = RequirePlayer(r);
             if (!p) return false;
             r["position"] = Vec(p->GetTransform().Position());
             r["direction"] = Vec(p->direction);
             r["moveSpeed"] = p->moveSpeed;
             // Without a Health the health keys are left out of the reply.
             if (const Health* h = p->health.Get()) {
                 r["health"] = h->currentHealth;
                 r["maximumHealth"] = h->maximumHealth;
                 r["dead"] = h->currentHealth <= 0;
                 r["invulnerable"] = h->invulnerable;
             }
             r["skin"] = PlayerSave::GetSkinIsUsing();
             r["weapon"] = PlayerSave::GetWeaponIsUsing();
             const engine::Joystick* stick = p->joystick.Get();
             r["control"] = stick && stick->IsEnabled();
             return true;
         }});
    console.Register({"weapon",
                      {Arg::Integer("id", 0, WEAPON_ID_COUNT - 1).Optional()},
                      "the equipped gun: damage and fire rate with every multiplier, target, pool; with an id, "
                      "equips that weapon as the inventory does, refused unless it is unlocked",
                      [](const CommandArgs& a, Json& r) {
                          PlayerController* p = RequirePlayer(r);
                          if (!p) return false;
                          // Equips before CurrentWeapon is read, so the reply is about the gun
                          // carried after the change. A refusal ends the command with
                          // EquipUnlocked's error.
                          if (a.Has(0) && !EquipUnlocked(*p, static_cast<int>(a.Integer(0)), r)) return false;
                          const Weapon* w = p->CurrentWeapon();
                          if (!w) {
                              r["error"] = "the player carries no weapon";
                              return false;
                          }
                          Describe(*w, r);
                          return true;
                      }});
    // Unlike the weapon command with an id, this one does not look at the unlock state; it only
    // needs the slot to hold a weapon.
    console.Register({"weapon equip",
                      {Arg::Integer("id", 0, WEAPON_ID_COUNT - 1)},
                      "stores the equipped weapon id and equips it",
                      [](const CommandArgs& a, Json& r) {
                          PlayerController* p = RequirePlayer(r);
                          if (!p) return false;
                          PlayerWeapon* guns = p->weaponController.Get();
                          const auto id = static_cast<size_t>(a.Integer(0));
                          Weapon* w = guns && id < guns->weaponList.size() ? guns->weaponList[id].Get() : nullptr;
                          if (!w) {
                              r["error"] = "the player has no weapon " + std::to_string(id);
                              return false;
                          }
                          // Reached only once the slot is known to hold a weapon, so a bad id
                          // leaves the stored choice unchanged.
                          PlayerSave::SetWeaponIsUsing(static_cast<int>(id));
                          guns->EquipWeapon(*w);
                          Describe(*w, r);
                          return true;
                      }});
    console.Register({"skin equip",
                      {Arg::Integer("id", 0, SKIN_ID_COUNT - 1)},
                      "stores the equipped skin id and equips it",
                      [](const CommandArgs& a, Json& r) {
                          PlayerController* p = RequirePlayer(r);
                          if (!p) return false;
                          PlayerSkin* skin = p->skinController.Get();
                          const auto id = static_cast<int>(a.Integer(0));
                          // Checked against the player's own skin list, as the argument range only
                          // covers the known ids and the list may be shorter.
                          if (!skin || static_cast<size_t>(id) >= skin->skins.size()) {
                              r["error"] = "the player has no skin " + std::to_string(id);
                              return false;
                          }
                          // EquipSkin is given no id, so the choice is stored before the call.
                          PlayerSave::SetSkinIsUsing(id);
                          skin->EquipSkin();
                          r["skin"] = id;
                          // Read after EquipSkin, so the reply shows health and speed as they
                          // stand with the new skin; a player without a Health reports 0.
                          r["maximumHealth"] = p->health ? p->health->maximumHealth : 0;
                          r["moveSpeed"] = p->moveSpeed;
                          return true;
                      }});
    RegisterZombieCommands(console);
}

}  // namespace holdout
