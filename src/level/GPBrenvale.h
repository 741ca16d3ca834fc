#pragma once
// The concrete gameplay of an environment. When the scene wakes it writes the first-run
// defaults, picks the environment from the stored level (0-9 -> 0, 10-29 -> 1, from 30 -> 2),
// stores the environment's default map record once per checkpoint and builds that map; a
// level starts the map's wave, a cleared wave advances the stored level and shows the win in
// slow motion for two real seconds. Every projectile in flight is stepped once a frame here.
// The drone is switched on, and its shots listed, when the scene is built with it unlocked
// (and when the drone chest calls the check on its claim); the stored flag alone does nothing.
// Bus: hears EndGameLevel (OnEndGame), ChangeWeapon; raises StartGameLevel.
// Clocks: the slow motion runs on real time; projectiles on game time.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Joystick.h"
#include "gameplay/GPBase.h"

class DroneController;
class PlayerController;
class MapManager;
class Projectile;
class Weapon;

class GPBrenvale : public GPBase {
public:
    static constexpr std::array<int, 3> CheckPoint{0, 10, 30};
    static constexpr float SLOW_MOTION_SCALE = 0.2f;
    static constexpr float SLOW_MOTION_SECONDS = 2.0f;  // real time

    engine::Ref<engine::Joystick> variableJoystick;
    engine::Ref<PlayerController> player;
    engine::Ref<DroneController> drone;     // switched on once unlocked
    engine::Prefab tutorial;                // the tutorial overlay, made when the basic tutorial is not passed
    engine::Ref<MapManager> map;
    int32_t levelID = 0;
    std::vector<engine::Ref<Projectile>> activeProj;

    static int LevelIdOf(int storedLevel);

    void Awake() override;

    void OnInitializationGame() override;
    void OnStartGame() override;
    void OnEndGame() override;
    void CheckGameLogic() override;
    void DroneUnlockedCheck() override;

    // The weapon's launched projectile joins the flying list; a weapon listed again stays listed once.
    void AddWeaponProjToList(Weapon& weapon);
    static void RemoveWeaponProjEvent(Weapon& weapon);
    void ChangeWeapon();

private:
    void GetLevelID();
    void InitObserver();
    void InitWeaponProj();
    void ProjectileMove();
    void OnFireProjectile(Weapon& weapon);

    engine::Sequence slowMotion;
};
