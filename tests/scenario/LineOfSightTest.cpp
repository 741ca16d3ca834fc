// The auto-aim's line of sight on the real map: the player's gun passes over a zombie behind
// the room's wall and takes one in the open, farther away; a gun that ignores obstacles (the
// guards') takes the nearer one through the wall.
#include "ScenarioWorld.h"

#include <cmath>

#include <glm/glm.hpp>

#include "combat/ProjectilePrefab.h"
#include "combat/Weapon.h"
#include "combat/WeaponAutoAim.h"
#include "data/GameDatabase.h"
#include "data/Utilities.h"
#include "engine/core/GameObject.h"
#include "level/GPBrenvale.h"

using scenario::Json;
using scenario::ScenarioWorld;

namespace {

// Inside room 0, a step from its west wall (x = -10, z from -8 to 2).
constexpr float STAND_X = -8.5f, STAND_Z = -4.0f;
// Behind that wall, 3 from the player; in the open, 5 away.
constexpr float HIDDEN_X = -11.5f, HIDDEN_Z = -4.0f;
constexpr float OPEN_X = -5.5f, OPEN_Z = -8.0f;
constexpr float WALL_X = -10.0f;

class LineOfSightTest : public ScenarioWorld {
protected:
    // The guards are not in the map yet: a gun as theirs is made, obstacles ignored, beside the
    // player, its shots flown by the gameplay as the guards' will be.
    Weapon* GuardGun(const glm::vec3& at) {
        const GameDatabase* db = Tamsk::Utilities::GameDB();
        engine::GameObject* guard = engine::GameObject::Create("GuardStandIn");
        guard->GetTransform().SetPosition(at);
        auto* aim = guard->AddComponent<WeaponAutoAim>();
        auto* gun = guard->AddComponent<Weapon>();
        gun->weaponLocalData = db->weaponList[0];
        gun->projectileTemplate = ProjectilePrefab::ForWeapon(WeaponID::Rifle);
        gun->weaponAutoAim = aim;
        gun->Init(guard->GetTransform(), true);
        gun->InitProjectile();
        gun->GetWeaponStat();
        if (auto* gameplay = dynamic_cast<GPBrenvale*>(Tamsk::Utilities::Gameplay())) gameplay->AddWeaponProjToList(*gun);
        return gun;
    }
    static std::string Spot(float x, float z) { return std::to_string(x) + " " + std::to_string(z); }
    // The first obstacle on the way from the player to a point, or "".
    std::string WallBetween(const Json& player, float x, float z) {
        const float px = player["x"].get<float>(), pz = player["z"].get<float>();
        const float dx = x - px, dz = z - pz;
        const Json hit = Run("raycast " + Spot(px, pz) + " " + Spot(dx, dz) + " " +
                             std::to_string(std::sqrt(dx * dx + dz * dz)) + " Obstacles");
        return hit["hit"].get<bool>() ? hit["collider"]["object"].get<std::string>() : "";
    }
};

}  // namespace

TEST_F(LineOfSightTest, ThePlayersGunDoesNotShootThroughAWallAGuardsDoes) {
    StartAt(0);
    ASSERT_TRUE(Run("walkto " + Spot(STAND_X, STAND_Z))["arrived"].get<bool>());
    const Json player = Run("game")["player"];

    // A fixed situation: one zombie behind the wall, in the gun's range, and nothing else.
    Run("spawn walker " + Spot(HIDDEN_X, HIDDEN_Z));
    const Json before = Run("weapon");
    Run("step 1.5");
    const Json hidden = Zombies().at(0);
    EXPECT_LT(hidden["x"].get<float>(), WALL_X) << "it stays behind the wall";
    EXPECT_NE(WallBetween(player, hidden["x"].get<float>(), hidden["z"].get<float>()).find("Map0/Walls/"),
              std::string::npos);
    Json gun = Run("weapon");
    EXPECT_TRUE(gun["target"].is_null()) << gun.dump();
    EXPECT_EQ(gun["lastFired"], before["lastFired"]) << "no shot at the hidden zombie";
    EXPECT_EQ(gun["projectilesFree"], gun["pool"]);

    // A second one in the open, farther than the hidden one; and a guard's gun beside the player.
    Run("spawn walker " + Spot(OPEN_X, OPEN_Z));
    EXPECT_EQ(WallBetween(player, OPEN_X, OPEN_Z), "");
    Weapon* guard = GuardGun({player["x"].get<float>(), 0.0f, player["z"].get<float>()});
    Run("step 0.6");
    gun = Run("weapon");
    ASSERT_FALSE(gun["target"].is_null());
    EXPECT_GT(gun["targetPosition"][0].get<float>(), WALL_X) << "the player's gun takes the one in the open";
    EXPECT_GT(gun["lastFired"].get<float>(), before["lastFired"].get<float>());
    ASSERT_NE(guard->WeaponTarget(), nullptr);
    EXPECT_LT(guard->WeaponTarget()->Position().x, WALL_X) << "the guard's takes the nearer, through the wall";
    EXPECT_GT(guard->LastFired, 0.0f);
    EXPECT_LT(guard->FreeProjectileCount(), Weapon::PRE_COUNT);

    // Its shots cross the wall and hit.
    ASSERT_TRUE(StepUntil(
        [&] {
            for (const Json& z : Zombies())
                if (z["x"].get<float>() < WALL_X && z["hp"] < z["maxHp"]) return true;
            return false;
        },
        2.0f))
        << Run("zombie list").dump();
}
