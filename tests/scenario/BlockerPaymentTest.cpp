// Paying into a blocker of the real map by standing on it: a game killed at any moment of a
// payment loses no coin and makes none, and a room opened on its last coin lets the horde in
// through its barriers.
#include "ScenarioWorld.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/ChildProcess.h"

using scenario::CONTENT_DIR;
using scenario::Json;
using scenario::Layout;
using scenario::ScenarioWorld;
using testing_support::ChildProcess;

namespace {

// A point on blocker `id`'s pad, on the side of the room it leads out of (the open one).
std::string PadPoint(int id) {
    const Json& at = Layout()["blockers"][id]["position"];
    return std::to_string(at[0].get<float>()) + " " + std::to_string(at[1].get<float>() - 0.6f);
}

class BlockerPaymentTest : public ScenarioWorld {
protected:
    // One console line to a running game; its answer.
    static Json Ask(ChildProcess& game, const std::string& line) {
        game.Write(line + "\n");
        const std::string answer = game.ReadLine();
        const Json j = Json::parse(answer, nullptr, false);
        EXPECT_EQ(j.value("ok", false), true) << line << " -> " << answer << "\n" << game.ErrorOutput();
        return j;
    }
    static int Paid(ChildProcess& game) { return Ask(game, "map blockers")["blockers"][0]["paid"].get<int>(); }
    static int Gold(ChildProcess& game) { return Ask(game, "pref get gold").value("int", -1); }
};

}  // namespace

TEST_F(BlockerPaymentTest, AGameKilledInTheMiddleOfAPaymentLosesNoCoinAndMakesNone) {
    // A price no payment here reaches, so that every kill lands while coins are taken.
    constexpr int PRICE = 100000;
    constexpr int GOLD = PRICE;
    testing_support::TempDir content;
    std::filesystem::copy(CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
    Json layout = Layout();
    layout["blockers"][0]["goldRequired"] = PRICE;
    std::ofstream(content / "maps/env0.json") << layout.dump(2);
    const std::vector<std::string> args = {HOLDOUT_BINARY, "--headless", "--console", "--quiet", "--seed", "7",
                                           "--data-dir",   dataDir.Path(), "--content-dir", content.Path(),
                                           "--scene",      "main"};

    int paid = 0;
    for (const int killAfterMs : {60, 100, 150, 220, 300}) {
        SCOPED_TRACE("killed " + std::to_string(killAfterMs) + " ms into the payment");
        ChildProcess game(args);
        if (paid == 0) {
            Ask(game, "pref set gold " + std::to_string(GOLD) + " int");
            // Past the tutorial, whose move step keeps the first blocker shut until the first win.
            for (const char* key : {"drag_to_move_tutorial", "unlock_room_tutorial", "upgrade_gun_tutorial", "rebuild_tutorial"})
                Ask(game, std::string("pref set ") + key + " 1 int");
        }
        ASSERT_EQ(Paid(game) + Gold(game), GOLD) << "what the last kill left";
        ASSERT_EQ(Paid(game), paid) << "the paid part came back";
        ASSERT_TRUE(Ask(game, "walkto " + PadPoint(0))["arrived"].get<bool>());
        const int before = Paid(game);
        ASSERT_GT(before, paid) << "paying while the player walks on";
        game.Write("step 600\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        game.Kill();
        EXPECT_EQ(game.Wait(), 128 + SIGKILL);
        ChildProcess again(args);
        paid = Paid(again);
        EXPECT_GT(paid, before) << "the kill came while coins were being taken";
        EXPECT_LT(paid, PRICE);
        EXPECT_EQ(paid + Gold(again), GOLD) << "no coin lost or made";
        const Json record = Json::parse(Ask(again, "pref get map_save_data")["text"].get<std::string>());
        EXPECT_EQ(record["blockerGoldReceived"][0], paid) << "the record is what the map restored";
        Ask(again, "quit");
        EXPECT_EQ(again.Wait(), 0);
    }
}

TEST_F(BlockerPaymentTest, ARoomOpenedOnItsLastCoinMakesItsBarriersSpawnableAndTheHordeEntersThroughThem) {
    const int price = Layout()["blockers"][0]["goldRequired"].get<int>();
    const int room = Layout()["blockers"][0]["nextRoomID"].get<int>();
    const int door = Layout()["blockers"][0]["nextRoomBarrier"][0].get<int>();
    StartAt(0);
    auto spawnable = [&] { return Run("map barriers")["barriers"][door]["spawnable"].get<bool>(); };
    auto open = [&] { return Run("map rooms")["rooms"][room]["open"].get<bool>(); };
    ASSERT_FALSE(spawnable());
    Run("pref set gold " + std::to_string(price) + " int");
    Run("walkto " + PadPoint(0));
    ASSERT_TRUE(StepUntil(open, 5.0f)) << Run("map blockers").dump();
    EXPECT_EQ(PrefInt("gold"), 0);
    ASSERT_TRUE(StepUntil(spawnable, 1.0f)) << "after the opening sequence";
    EXPECT_FALSE(Run("map blockers")["blockers"][0]["active"].get<bool>()) << "the blocker is gone";

    // The player waits in the new room; the horde is sent at every open door, the new one too.
    Run("walkto -5 3");
    ASSERT_TRUE(Run("play")["inGameplay"].get<bool>());
    const Json& a = Layout()["rooms"][room]["area"];
    const std::string through = "/Barrier" + std::to_string(door) + "/";
    bool sent = false, inside = false;
    StepUntil(
        [&] {
            for (const Json& z : Zombies()) {
                if (z["barrier"].get<std::string>().find(through) == std::string::npos) continue;
                sent = true;
                const float x = z["x"].get<float>(), y = z["z"].get<float>();
                inside = inside || (x > a["min"][0].get<float>() && x < a["max"][0].get<float>() &&
                                    y > a["min"][1].get<float>() && y < a["max"][1].get<float>());
            }
            return inside;
        },
        90.0f);
    EXPECT_TRUE(sent) << "no zombie was sent at barrier " << door;
    EXPECT_TRUE(inside) << "nobody came in through barrier " << door << ": " << Run("map barriers").dump();
}

// The way into a room bought turns sharply at its doorway's jambs; the bot (and walkto) steer
// round them from along the wall instead of pressing into it just short of the corner.
TEST_F(BlockerPaymentTest, TheOpenedDoorwayIsWalkedThroughFromAlongTheWallBothWays) {
    const int price = Layout()["blockers"][0]["goldRequired"].get<int>();
    const int room = Layout()["blockers"][0]["nextRoomID"].get<int>();
    StartAt(0);
    Run("pref set gold " + std::to_string(price) + " int");
    Run("walkto " + PadPoint(0));
    ASSERT_TRUE(StepUntil([&] { return Run("map rooms")["rooms"][room]["open"].get<bool>(); }, 5.0f));
    // Along the wall on one side, then to just behind it on the other.
    const struct {
        float fromX, fromZ, toX, toZ;
    } walks[] = {{-9.0f, -2.6f, -8.5f, 0.0f}, {-9.0f, -1.2f, -8.0f, -3.5f}, {-8.0f, -3.5f, -3.0f, 0.5f},
                 {-3.0f, 0.5f, -9.0f, -2.6f}};
    for (const auto& w : walks) {
        Run("walkto " + std::to_string(w.fromX) + " " + std::to_string(w.fromZ));
        const Json end = Run("walkto " + std::to_string(w.toX) + " " + std::to_string(w.toZ) + " 10");
        EXPECT_TRUE(end["arrived"].get<bool>()) << "from " << w.fromX << "," << w.fromZ << ": " << end.dump();
    }
}
