// The drone on the real map: switched on only by a scene built with it unlocked in the store,
// it keeps to the player and kills a zombie behind a wall that the player's gun cannot see.
#include "ScenarioWorld.h"

#include <cmath>

#include "combat/DroneController.h"
#include "combat/DronePrefab.h"
#include "combat/DroneWeapon.h"
#include "combat/Weapon.h"
#include "data/Utilities.h"
#include "level/GPBrenvale.h"

using scenario::Json;
using scenario::ScenarioWorld;

namespace {

// Inside room 0, a step from its west wall (x = -10); the zombie 3 behind it.
constexpr float STAND_X = -8.5f, STAND_Z = -4.0f;
// Same z as the player's place, so the straight line between them, from x = -8.5 to -11.5, crosses
// the wall at -10, 1.5 from either end.
constexpr float HIDDEN_X = -11.5f, HIDDEN_Z = -4.0f;
// Also the mark for a hidden target: an x below it lies beyond the wall.
constexpr float WALL_X = -10.0f;

class DroneScenarioTest : public ScenarioWorld {
protected:
    static std::string Spot(float x, float z) { return std::to_string(x) + " " + std::to_string(z); }
    // Follows the scene's gameplay to the drone, its weapon holder and the gun; a missing link
    // gives null, so callers check the result first.
    static Weapon* DroneGun() {
        const auto* gameplay = dynamic_cast<const GPBrenvale*>(Tamsk::Utilities::Gameplay());
        const DroneController* d = gameplay ? gameplay->drone.Get() : nullptr;
        const DroneWeapon* holder = d ? d->droneWeapon.Get() : nullptr;
        return holder ? holder->weapon.Get() : nullptr;
    }
};

}  // namespace

TEST_F(DroneScenarioTest, UnlockedInTheStoreTheDroneKillsAZombieBehindAWallThePlayerCannotSee) {
    ASSERT_TRUE(Boot());
    // Set between Boot and LoadMain, because the flag is looked at when the scene is built.
    Run("pref set drone 1 int");
    ASSERT_TRUE(LoadMain());
    Json drone = Run("drone");
    EXPECT_TRUE(drone["active"].get<bool>()) << drone.dump();
    EXPECT_TRUE(drone["armed"].get<bool>());
    EXPECT_EQ(drone["weapon"], 0);
    EXPECT_EQ(drone["pool"], Weapon::PRE_COUNT);

    ASSERT_TRUE(Run("walkto " + Spot(STAND_X, STAND_Z))["arrived"].get<bool>());
    // Time for the drone to catch up, as it trails its follow point and does not sit on it.
    StepSeconds(1.5f);
    drone = Run("drone");
    const Json player = Run("player")["position"];
    const Json point = drone["followPoint"];
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(point[i].get<float>(), player[i].get<float>() + DronePrefab::FOLLOW_OFFSET[i], 0.01f)
            << "its point keeps to the player: " << point.dump() << " player " << player.dump();
    // The follow point must match to 0.01 on each axis, while the drone itself may be 0.2 off,
    // measured on the ground plane; its height is checked apart.
    EXPECT_LT(std::hypot(drone["x"].get<float>() - point[0].get<float>(), drone["z"].get<float>() - point[2].get<float>()),
              0.2f)
        << "it caught up with the player: " << drone.dump() << " player " << player.dump();
    EXPECT_GT(drone["y"].get<float>(), 1.8f) << "it flies over the player's head";

    Run("spawn walker " + Spot(HIDDEN_X, HIDDEN_Z));
    // The time of the player's last shot, whatever it is; finding it unchanged after the kill
    // proves that the player's gun did not fire meanwhile.
    const float playerFired = Run("weapon")["lastFired"].get<float>();
    bool sawHidden = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            const Json d = Run("drone");
            // Kept once true, since the target may be gone again by the time the zombie is dead.
            if (!d["target"].is_null() && d["targetPosition"][0].get<float>() < WALL_X) sawHidden = true;
            const Json z = Zombies();
            // A dead zombie may still be listed, so no hit points left counts as well as an empty
            // list; the empty check comes first to keep at(0) valid.
            return z.empty() || z.at(0)["hp"].get<int>() <= 0;
        },
        20.0f))
        << Run("zombie list").dump() << " " << Run("drone").dump();
    EXPECT_TRUE(sawHidden) << "the drone aimed over the wall";
    const Json gun = Run("weapon");
    EXPECT_EQ(gun["lastFired"].get<float>(), playerFired) << "the player's gun never saw it: " << gun.dump();
    // Together with the player's silent gun, this leaves the drone as the one that shot.
    EXPECT_GT(Run("drone")["lastFired"].get<float>(), 0.0f);
}

TEST_F(DroneScenarioTest, UnlockedDuringALevelTheDroneComesOnlyWithTheNextSceneAndItsShotsAreListedOnce) {
    StartAt(0);
    EXPECT_FALSE(Run("drone")["active"].get<bool>());
    Run("play");
    Run("pref set drone 1 int");
    StepSeconds(1.0f);
    // "unlocked" follows the stored flag at once, "active" tells whether this scene's drone is
    // switched on; here the two differ.
    Json drone = Run("drone");
    EXPECT_TRUE(drone["unlocked"].get<bool>());
    EXPECT_FALSE(drone["active"].get<bool>()) << "the flag alone switches nothing";

    // The scene is built again in the same running game, so no restart is needed for the flag to
    // count.
    ASSERT_TRUE(LoadMain());
    EXPECT_TRUE(Run("drone")["active"].get<bool>()) << "the next scene build does";
    // The drone chest's claim checks again: each shot must still enter the flying list once.
    Tamsk::Utilities::Gameplay()->DroneUnlockedCheck();
    Weapon* gun = DroneGun();
    ASSERT_NE(gun, nullptr);
    // The check has now run again on a drone already switched on; a second listener would enter
    // every shot twice.
    EXPECT_EQ(gun->onFireProjectile.RuntimeListenerCount(), 1u);
}
