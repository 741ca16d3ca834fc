/*
 * Sends text commands to the console and checks the JSON replies against the running game. The
 * fixture registers the combat commands on a console of its own, and Run turns a reply into a JSON
 * object. The one test follows a session in order: no player, a spawned player, its weapon, then
 * changes of weapon and skin that must reach both the save and the scene.
 */
#include <nlohmann/json.hpp>

#include "CombatWorld.h"
#include "combat/CombatCommands.h"
#include "combat/PlayerController.h"
#include "combat/PlayerPrefab.h"
#include "combat/PlayerWeapon.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/core/World.h"

using namespace engine;
using nlohmann::json;

namespace {

class CombatCommandsTest : public combat_test::CombatWorld {
protected:
    void SetUp() override {
        CombatWorld::SetUp();
        holdout::RegisterCombatCommands(console);
    }
    // A reply that is not valid JSON makes parse throw, which fails the test.
    json Run(const std::string& line) { return json::parse(console.Execute(line)); }
    holdout::Console console;
};

}  // namespace

TEST_F(CombatCommandsTest, PlayerAndWeaponAnswerStateAndEquipGoesThroughTheStore) {
    // Asked before the player is spawned, so the command has to answer with an error.
    json none = Run("player");
    EXPECT_FALSE(none["ok"].get<bool>());
    EXPECT_EQ(none["error"], "no player in the scene");

    Instantiate(PlayerPrefab::Make(), {1, 0, 2}, glm::quat(1, 0, 0, 0));
    Step();
    json player = Run("player");
    ASSERT_TRUE(player["ok"].get<bool>()) << player;
    EXPECT_EQ(player["position"], json::array({1.0, 0.0, 2.0}));
    EXPECT_EQ(player["health"], 5);
    EXPECT_EQ(player["maximumHealth"], 5);
    EXPECT_EQ(player["weapon"], 0);
    EXPECT_FALSE(player["dead"].get<bool>());

    json weapon = Run("weapon");
    ASSERT_TRUE(weapon["ok"].get<bool>()) << weapon;
    EXPECT_EQ(weapon["hitDamage"], 10);
    EXPECT_NEAR(weapon["fireInterval"].get<double>(), 0.5, 1e-6);
    EXPECT_EQ(weapon["target"], nullptr);
    EXPECT_EQ(weapon["projectilesFree"], 20);

    json equipped = Run("weapon equip 3");
    ASSERT_TRUE(equipped["ok"].get<bool>()) << equipped;
    EXPECT_EQ(equipped["id"], 3);
    EXPECT_EQ(PlayerSave::GetWeaponIsUsing(), 3);
    // Equipping must do more than store the id: the weapon at index 3 of the player's list has to
    // be switched on as well.
    EXPECT_TRUE(Tamsk::Utilities::Player()->weaponController->weaponList[3]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Run("weapon equip 8")["ok"].get<bool>()) << "outside the weapon ids";

    // The bonus is put in before the skin is equipped, so the new maximum can include it: 5 + 3 =
    // 8.
    db->skinDatas[2].skinBonusValues = {{SkinBonusType::Health, 3.0f}};
    json skin = Run("skin equip 2");
    ASSERT_TRUE(skin["ok"].get<bool>()) << skin;
    EXPECT_EQ(skin["maximumHealth"], 8);
    EXPECT_EQ(PlayerSave::GetSkinIsUsing(), 2);
}
