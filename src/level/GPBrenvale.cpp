/*
 * Runs a level from loading to its end. Awake picks the environment from the stored level, builds
 * its map and readies the drone; OnInitializationGame then subscribes to the bus and the weapons,
 * which needs the map for its guards. Each registered weapon's fire event adds its shot to
 * activeProj, and CheckGameLogic steps that list. OnEndGame stores the next level and plays a slow
 * motion.
 */
#include "level/GPBrenvale.h"

#include <algorithm>

#include "base/GuardController.h"
#include "base/GuardWeapon.h"
#include "base/MapManager.h"
#include "base/MapPrefab.h"
#include "base/ZombieSpawner.h"
#include "combat/DroneController.h"
#include "combat/DroneWeapon.h"
#include "combat/PlayerController.h"
#include "combat/PlayerWeapon.h"
#include "combat/Projectile.h"
#include "combat/Weapon.h"
#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "foundation/GameEvents.h"

// Level 9 is the last of environment 0, 10 to 29 belong to 1, and everything from 30 up stays in
// 2.
int GPBrenvale::LevelIdOf(int storedLevel) {
    if (storedLevel <= 9) return 0;
    if (storedLevel <= 29) return 1;
    return 2;
}

void GPBrenvale::Awake() {
    GPBase::Awake();
    PlayerSave::InitDefault();
    GetLevelID();
    if (!Tamsk::Utilities::IsPassBasicTutorial() && tutorial) engine::Instantiate(tutorial);
    const int level = PlayerSave::CurrentGameLevel();
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    // Defaults are written only on a checkpoint level whose record is not marked ready, so loading
    // that level again keeps the stored map. The flag is set only after the write: without a
    // database or an entry for levelID it stays false and a later load tries again.
    if (std::find(CheckPoint.begin(), CheckPoint.end(), level) != CheckPoint.end() && !PlayerSave::AlreadyInitMapData()) {
        if (db && static_cast<size_t>(levelID) < db->mapData.defaultMapSaveData.size()) {
            PlayerSave::SerializeMapSaveData(db->mapData.defaultMapSaveData[static_cast<size_t>(levelID)]);
            PlayerSave::SetAlreadyInitMapData(true);
        }
    }
    engine::Prefab mapPrefab;
    std::string error;
    if (MapPrefab::ForEnvironment(levelID, mapPrefab, error)) {
        engine::GameObject* root = engine::Instantiate(mapPrefab);
        map = root->GetComponent<MapManager>();
        // Without a start point in the map the player stays where the scene put it.
        if (PlayerController* p = player.Get())
            if (engine::Transform* start = MapPrefab::PlayerStart(*root)) p->GetTransform().SetPosition(start->Position());
    } else {
        engine::Log::Error("GPBrenvale: " + error);
    }
    DroneUnlockedCheck();
}

void GPBrenvale::GetLevelID() { levelID = LevelIdOf(PlayerSave::CurrentGameLevel()); }

void GPBrenvale::DroneUnlockedCheck() {
    DroneController* d = drone.Get();
    if (!d || !PlayerSave::IsDroneUnlocked()) return;
    d->GetGameObject().SetActive(true);
    if (DroneWeapon* holder = d->droneWeapon.Get())
        if (Weapon* w = holder->weapon.Get()) AddWeaponProjToList(*w);
}

void GPBrenvale::OnInitializationGame() {
    InitObserver();
    InitWeaponProj();
}

void GPBrenvale::InitObserver() {
    auto& bus = Observer::Instance();
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverVoid::Bind(this, &GPBrenvale::OnEndGame));
    bus.AddObserver(EventID::ChangeWeapon, CallbackObserverVoid::Bind(this, &GPBrenvale::ChangeWeapon));
}

// Covers the guards and the weapon the player holds now. The drone's gun is registered by
// DroneUnlockedCheck, and the player's other weapons when ChangeWeapon finds them in hand.
void GPBrenvale::InitWeaponProj() {
    if (MapManager* m = map.Get())
        for (const engine::Ref<GuardController>& g : m->guard)
            if (GuardController* guard = g.Get())
                if (GuardWeapon* holder = guard->guardWeapon.Get())
                    if (Weapon* w = holder->weapon.Get()) AddWeaponProjToList(*w);
    if (PlayerController* p = player.Get())
        if (Weapon* w = p->CurrentWeapon()) AddWeaponProjToList(*w);
}

void GPBrenvale::AddWeaponProjToList(Weapon& weapon) {
    // Once per weapon however often it is registered (the drone check runs at start and on the
    // chest's claim): a second listener would list each shot twice and step it twice a frame.
    const auto listener = engine::Event<Weapon&>::Listener::Bind(this, &GPBrenvale::OnFireProjectile);
    weapon.onFireProjectile.RemoveListener(listener);
    weapon.onFireProjectile.AddListener(listener);
}

// The shot is read from the weapon during the event, so its projectile field must already point at
// the one just fired; an empty field adds nothing.
void GPBrenvale::OnFireProjectile(Weapon& weapon) {
    if (Projectile* p = weapon.projectile.Get()) activeProj.emplace_back(p);
}

// Clears the whole event, including listeners that other code added to this weapon.
void GPBrenvale::RemoveWeaponProjEvent(Weapon& weapon) { weapon.onFireProjectile.RemoveAllListeners(); }

void GPBrenvale::ChangeWeapon() {
    PlayerController* p = player.Get();
    if (!p) return;
    // The weapon held before is not known here, so the whole list is unhooked before the current
    // one is registered. Shots already in activeProj keep being stepped.
    if (PlayerWeapon* weapons = p->weaponController.Get())
        for (const engine::Ref<Weapon>& w : weapons->weaponList)
            if (Weapon* weapon = w.Get()) RemoveWeaponProjEvent(*weapon);
    if (Weapon* w = p->CurrentWeapon()) AddWeaponProjToList(*w);
}

void GPBrenvale::OnStartGame() {
    GPBase::OnStartGame();
    if (MapManager* m = map.Get())
        if (ZombieSpawner* spawner = m->zombieSpawner.Get()) spawner->StartSpawn();
    Raise<EventID::StartGameLevel>();
}

void GPBrenvale::OnEndGame() {
    GPBase::OnEndGame();
    // Finishing level 9 stores 10. If 10 is a checkpoint, LevelIdOf(10) is 1 while levelID is
    // still 0, so the map flag is cleared below.
    const int next = PlayerSave::CurrentGameLevel() + 1;
    PlayerSave::SetCurrentGameLevel(next);
    // From a checkpoint on, the stored map record is the finished environment's: the next load,
    // through "Next World" or a restart before it, seeds the new environment's defaults
    // instead of laying the old record over the new map.
    if (std::find(CheckPoint.begin(), CheckPoint.end(), next) != CheckPoint.end() && LevelIdOf(next) != levelID)
        PlayerSave::SetAlreadyInitMapData(false);
    // An older sequence still running could set the scale back to 1 in the middle of the new one.
    slowMotion.Kill();
    slowMotion = engine::NewSequence();
    slowMotion.AppendCallback([] { engine::Time::SetTimeScale(SLOW_MOTION_SCALE); });
    slowMotion.AppendInterval(SLOW_MOTION_SECONDS);
    slowMotion.AppendCallback([] { engine::Time::SetTimeScale(1.0f); });
    // Runs on real time; on game time the lowered scale would stretch the interval itself.
    slowMotion.SetUpdate(true);
}

void GPBrenvale::CheckGameLogic() { ProjectileMove(); }

void GPBrenvale::ProjectileMove() {
    // Each projectile once, in list order; finished ones leave and the rest close up in the same
    // pass (no shifting per removal). Shots added while stepping keep their place after the others.
    const size_t n = activeProj.size();
    size_t kept = 0;
    // Goes by index, since a shot added during DoMove may reallocate the vector.
    for (size_t i = 0; i < n; ++i) {
        Projectile* p = activeProj[i].Get();
        if (!p) continue;
        const float progress = p->DoMove();
        if (progress >= 1.0f || p->alreadyDealtDamage) {
            p->Dispose();
            continue;
        }
        // kept never passes i, so only slots already read are overwritten. With A, B, C and B
        // finished, C moves to index 1 and kept ends at 2.
        activeProj[kept++] = activeProj[i];
    }
    // Continuing that case, a shot added at index 3 moves to index 2, and the list is cut to 3.
    for (size_t i = n; i < activeProj.size(); ++i) activeProj[kept++] = activeProj[i];
    activeProj.resize(kept);
}
