// Gold from a level of the real game: every piece the horde drops flies to the player and is
// banked on its own (one write of the total, one GoldChange), and the total outlives the game.
#include "ScenarioWorld.h"

using scenario::Design;
using scenario::Json;
using scenario::ScenarioWorld;

namespace {

// Gold pieces the wave of a stored level drops in environment 0, from the design data.
int WaveGold(int level) {
    const Json& kinds = Design()["gameDatabase"]["mapData"]["zombieSpawnAmount"][level]["zombieType"];
    int gold = 0;
    for (size_t k = 0; k < kinds.size(); ++k)
        gold += kinds[k].get<int>() * Design()["zombieData"][k]["goldDropPerUnit"][0].get<int>();
    return gold;
}

class GoldBankingTest : public ScenarioWorld {};

}  // namespace

TEST_F(GoldBankingTest, EveryGoldPieceIsBankedOnItsOwnAndTheTotalSurvivesARestart) {
    const int pieces = WaveGold(0);
    ASSERT_GT(pieces, 1);
    StartAt(0);
    ForgetEvents();
    ASSERT_TRUE(WinStandingStill());
    // The sweep flies in what is still lying around 2.5 real seconds after the wave.
    ASSERT_TRUE(StepUntil([&] { return PrefInt("gold") == pieces; }, 15.0f)) << "gold banked: " << PrefInt("gold");
    StepSeconds(3.0f);

    std::vector<int> totals;
    for (size_t at : EventsNamed("GoldChange")) totals.push_back(events[at]["data"].get<int>());
    std::vector<int> oneByOne;
    for (int g = 1; g <= pieces; ++g) oneByOne.push_back(g);
    EXPECT_EQ(totals, oneByOne) << "one write and one event per piece, each adding one";
    EXPECT_EQ(PrefInt("gold"), pieces);

    Close();
    ASSERT_TRUE(Boot()) << "a second game on the same data dir";
    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(PrefInt("gold"), pieces);
    EXPECT_EQ(Run("game")["gold"], pieces);
    EXPECT_EQ(Run("text HUD/Gold/Value")["text"], std::to_string(pieces)) << "the counter shows it at once";
}
