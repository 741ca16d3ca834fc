/*
 * Registers one console command that walks from the current gameplay to its drone, then to the
 * drone's weapon holder, and from there to the target and the gun. A missing drone ends the
 * command with an error; a missing follow point, holder, target or gun still gives a successful
 * answer, with null in its place.
 */
#include "level/DroneCommands.h"

#include "combat/DroneController.h"
#include "combat/DroneWeapon.h"
#include "combat/Weapon.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/core/GameObject.h"
#include "level/GPBrenvale.h"

namespace holdout {
namespace {

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

void DescribeGun(const Weapon& w, Json& r) {
    r["weapon"] = w.weaponLocalData.id;
    r["armed"] = w.IsActiveAndEnabled();
    r["damage"] = w.HitDamage();
    // The effective rate is the product: a global 2 and a local 1.5 report 3.
    r["fireRate"] = w.globalFireRate * w.localFireRate;
    r["lastFired"] = w.LastFired;
    r["pool"] = w.projectilePool.size();
    r["projectilesFree"] = w.FreeProjectileCount();
}

}  // namespace

void RegisterDroneCommands(Console& console) {
    console.Register({"drone",
                      {},
                      "the drone: unlocked, active, armed, position, follow point, target, gun",
                      [](const CommandArgs&, Json& r) {
                          // The cast gives null both when there is no gameplay and when it is of
                          // another type, so both cases end in the same error.
                          const auto* gameplay = dynamic_cast<const GPBrenvale*>(Tamsk::Utilities::Gameplay());
                          const DroneController* d = gameplay ? gameplay->drone.Get() : nullptr;
                          if (!d) {
                              r["error"] = "no drone in the scene";
                              return false;
                          }
                          // The saved unlock and the live state can differ: an unlocked drone
                          // stays switched off until GPBrenvale::DroneUnlockedCheck activates it.
                          r["unlocked"] = PlayerSave::IsDroneUnlocked();
                          r["active"] = d->GetGameObject().ActiveInHierarchy();
                          const glm::vec3 at = d->GetTransform().Position();
                          r["position"] = Vec(at);
                          r["x"] = at.x;
                          r["y"] = at.y;
                          r["z"] = at.z;
                          const engine::Transform* point = d->droneTarget.Get();
                          r["followPoint"] = point ? Vec(point->Position()) : Json(nullptr);
                          r["moveSpeed"] = d->moveSpeed;
                          const DroneWeapon* holder = d->droneWeapon.Get();
                          // The target comes from the holder, so it is reported even when the
                          // holder has no gun.
                          const engine::Transform* target = holder ? holder->WeaponTarget() : nullptr;
                          r["target"] = target ? Json(target->GetGameObject().Path()) : Json(nullptr);
                          r["targetPosition"] = target ? Vec(target->Position()) : Json(nullptr);
                          if (const Weapon* w = holder ? holder->weapon.Get() : nullptr) {
                              DescribeGun(*w, r);
                          } else {
                              // Without a gun only these two keys are written; damage, fireRate,
                              // lastFired, pool and projectilesFree are absent.
                              r["weapon"] = nullptr;
                              r["armed"] = false;
                          }
                          return true;
                      }});
}

}  // namespace holdout
