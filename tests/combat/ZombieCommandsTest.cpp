/*
 * Drives the zombie console commands as typed lines and reads their JSON replies. The fixture
 * registers the commands on its own console over the horde world, and Run turns each reply into a
 * json value. The single test lists, kills and clears in order, and each step relies on the field
 * left by the one before.
 */
#include <nlohmann/json.hpp>

#include "HordeWorld.h"
#include "combat/ZombieCommands.h"
#include "console/Console.h"

using horde_test::HordeWorld;
using json = nlohmann::json;

namespace {

class ZombieCommandsTest : public HordeWorld {
protected:
    void SetUp() override {
        HordeWorld::SetUp();
        RegisterZombieCommands(console);
    }
    json Run(const std::string& line) { return json::parse(console.Execute(line)); }
    holdout::Console console;
};

}  // namespace

TEST_F(ZombieCommandsTest, ListsTheFieldKillsByIndexAndClearsIt) {
    Spawn(ZombieKind::Walker, {-2, 0, -6});
    Zombie* parked = Spawn(ZombieKind::Runner, {0, 0, -6});
    Spawn(ZombieKind::Exploder, {2, 0, -6});
    // Deactivating the second of three zombies shows that indices run over active ones: the
    // Exploder, spawned third, becomes number 1.
    parked->GetGameObject().SetActive(false);
    json list = Run("zombie list");
    ASSERT_TRUE(list["ok"].get<bool>()) << list;
    ASSERT_EQ(list["count"], 2) << "parked zombies are not on the field";
    EXPECT_EQ(list["zombies"][1]["kind"], "Exploder");
    EXPECT_EQ(list["zombies"][1]["state"], "Smashing");
    EXPECT_EQ(list["zombies"][1]["hp"], 45);
    EXPECT_FLOAT_EQ(list["zombies"][0]["x"].get<float>(), -2.0f);
    EXPECT_EQ(list["zombies"][0]["barrier"], barrier->GetGameObject().Path());

    json killed = Run("zombie kill 0");
    ASSERT_TRUE(killed["ok"].get<bool>()) << killed;
    EXPECT_EQ(killed["zombie"]["state"], "Die");
    EXPECT_EQ(deaths.dead.size(), 1u) << "a full death, raised on the bus";
    // A dying zombie keeps its index, so the repeat reaches the same one and is refused.
    json again = Run("zombie kill 0");
    EXPECT_FALSE(again["ok"].get<bool>());
    EXPECT_EQ(again["error"], "zombie 0 is already dying");
    json missing = Run("zombie kill 7");
    // The count is still 2 because the dying zombie remains active.
    EXPECT_EQ(missing["error"], "no zombie 7 on the field (2 active)");

    json cleared = Run("zombie clear");
    EXPECT_EQ(cleared["killed"], 1) << "the one not dying already";
    // One death from the kill and one from the clear; the dying zombie is not raised twice.
    EXPECT_EQ(deaths.dead.size(), 2u);
}
