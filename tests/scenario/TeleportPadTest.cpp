// Environment 0's teleport pads and weapon pedestal as a player meets them: the pads (room 0
// and room 3) stay shut until room 3 is open; then walking onto one blacks out the screen,
// pauses the game and carries the player to the other, where the zombies after the player
// follow; and the pedestal in room 3 sells its weapon for diamonds once.
#include <cmath>
#include <string>

#include "ScenarioWorld.h"

using namespace scenario;

namespace {

constexpr float MOVE_OUT = 1.9f;  // an arriving player walks this far in front of the pad (-z)

class TeleportPadTest : public ScenarioWorld {
protected:
    // A game whose stored record has room 3 (the far pad's) open, as a player who bought it.
    void StartWithFarRoomOpen() {
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(LoadMain());
        Json record = Json::parse(Run("pref get map_save_data")["text"].get<std::string>());
        record["roomSaveDatas"][3]["isUnlocked"] = true;
        Run("pref set map_save_data " + Quoted(record.dump()) + " text");
        Close();
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(LoadMain());
        StepSeconds(1.0f);  // the gates sink and the surface is rebuilt
    }
    Json Pad(int id) { return Run("map pads")["pads"][static_cast<size_t>(id)]; }
    Json Pedestal() { return Run("map pedestals")["pedestals"][0]; }
    glm::vec2 PlayerAt() {
        const Json p = Run("player")["position"];
        return {p[0].get<float>(), p[2].get<float>()};
    }
    static float Distance(glm::vec2 a, float x, float z) { return std::hypot(a.x - x, a.y - z); }
    // Walks to the front of a pad, then onto it for one second (less than a transfer, so the
    // stick never walks the player onto the other pad); true once the transfer has begun.
    bool StepOnto(int id) {
        const Json pad = Pad(id);
        const std::string x = std::to_string(pad["x"].get<double>());
        Run("walkto " + x + " " + std::to_string(pad["z"].get<double>() - MOVE_OUT) + " 20");
        Run("walkto " + x + " " + std::to_string(pad["z"].get<double>()) + " 1");
        return StepUntil([&] { return Pad(id)["transferring"].get<bool>(); }, 0.5f);
    }
    // Waits out a transfer (2 real seconds).
    bool TransferEnds(int id) { return StepUntil([&] { return !Pad(id)["transferring"].get<bool>(); }, 3.0f); }
};

}  // namespace

TEST_F(TeleportPadTest, APadStaysShutWhileItsPartnersRoomIsClosed) {
    StartAt(0);
    const Json near = Pad(0), far = Pad(1);
    EXPECT_EQ(near["active"], true);
    EXPECT_EQ(far["active"], false);
    EXPECT_EQ(near["partner"], 1);
    EXPECT_EQ(near["gateUp"], true) << "enabled with its partner away, the gate stays where it was built";
    EXPECT_EQ(near["open"], false);
    ForgetEvents();
    EXPECT_FALSE(StepOnto(0));
    EXPECT_TRUE(EventsNamed("EnterTeleport").empty());
    EXPECT_LT(PlayerAt().y, -2.0f) << "the player is still in room 0";
}

TEST_F(TeleportPadTest, DuringALevelThePadCarriesThePlayerAndTheZombiesFollowThere) {
    StartWithFarRoomOpen();
    for (int id : {0, 1}) {
        EXPECT_EQ(Pad(id)["open"], true) << id;
        EXPECT_LT(Pad(id)["gateY"].get<float>(), 0.0f) << id;
    }
    ASSERT_TRUE(Run("play")["inGameplay"].get<bool>());
    // A hunter across room 0, sent after the player.
    Run("spawn 0 -8 -14");
    StepSeconds(0.5f);
    ForgetEvents();
    ASSERT_TRUE(StepOnto(0));
    EXPECT_EQ(TimeScale(), 0.0f) << "the transfer pauses the game";
    EXPECT_EQ(Run("find Map0/TeleportScreen/BlackPanel")["active"], true);
    EXPECT_EQ(Pad(1)["trigger"], false) << "the arrival pad takes no one during the transfer";
    ASSERT_TRUE(TransferEnds(0));
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(EventsNamed("EnterTeleport").size(), 1u);
    EXPECT_EQ(EventsNamed("ExitTeleport").size(), 1u);
    const Json far = Pad(1);
    const glm::vec2 at = PlayerAt();
    EXPECT_LT(Distance(at, far["x"].get<float>(), far["z"].get<float>() - MOVE_OUT), 0.3f)
        << "the player walked off the far pad: " << at.x << ", " << at.y;
    EXPECT_EQ(far["trigger"], true);
    EXPECT_EQ(Run("player")["control"], true);
    StepSeconds(0.6f);
    EXPECT_EQ(Pad(0)["gateUp"], true) << "after a transfer in a level both gates stay up";
    EXPECT_EQ(Pad(1)["gateUp"], true);
    // The hunter's path now leads to the player's new place.
    bool follows = false;
    for (const Json& z : Zombies())
        if (z["state"] == "Seeking" && z["destination"].is_array())
            follows |= Distance(PlayerAt(), z["destination"][0].get<float>(), z["destination"][1].get<float>()) < 1.0f;
    EXPECT_TRUE(follows) << Zombies().dump();
}

TEST_F(TeleportPadTest, BetweenLevelsThePlayerCanGoThereAndBack) {
    StartWithFarRoomOpen();
    ASSERT_TRUE(StepOnto(0));
    ASSERT_TRUE(TransferEnds(0));
    StepSeconds(0.6f);
    EXPECT_EQ(Pad(0)["gateUp"], false) << "between levels the entry gate sinks at once";
    EXPECT_EQ(Pad(1)["gateUp"], false);
    EXPECT_GT(PlayerAt().y, 8.0f) << "in room 3";
    ASSERT_TRUE(StepOnto(1));
    ASSERT_TRUE(TransferEnds(1));
    EXPECT_LT(PlayerAt().y, -2.0f) << "back in room 0";
}

TEST_F(TeleportPadTest, ThePedestalSellsItsWeaponForDiamondsOnce) {
    StartWithFarRoomOpen();
    ASSERT_TRUE(StepOnto(0));
    ASSERT_TRUE(TransferEnds(0));
    const Json offer = Pedestal();
    const int weapon = offer["weapon"].get<int>();
    const int price = offer["price"].get<int>();
    EXPECT_EQ(weapon, Layout()["weaponPedestals"][0]["weaponID"].get<int>());
    EXPECT_EQ(price, Design()["gameDatabase"]["weaponList"][weapon]["unlockDiamondCost"].get<int>());
    EXPECT_EQ(offer["state"], "Unlockable");
    EXPECT_EQ(offer["modelShown"], true);

    Run("pref set diamond " + std::to_string(price - 1) + " int");
    Run("walkto " + std::to_string(offer["x"].get<double>()) + " " + std::to_string(offer["z"].get<double>() - 0.8) + " 6");
    ASSERT_TRUE(StepUntil([&] { return Pedestal()["shown"].get<bool>(); }, 1.0f)) << Pedestal().dump();
    StepSeconds(0.5f);  // the pop-in ends
    EXPECT_EQ(Run("find Map0/Room3/WeaponPedestal0/PopUp/Panel/PedestalEquipButton")["active"], false);
    Run("click PedestalUnlockButton");
    EXPECT_EQ(PrefInt("diamond"), price - 1) << "too few diamonds: nothing is spent";
    EXPECT_EQ(Pedestal()["state"], "Unlockable");
    DeclineNotEnoughDiamond();

    Run("pref set diamond " + std::to_string(price + 5) + " int");
    Run("click PedestalUnlockButton");
    EXPECT_EQ(PrefInt("diamond"), 5);
    EXPECT_EQ(Pedestal()["state"], "Unlocked");
    EXPECT_EQ(Run("player")["weapon"], weapon) << "the bought weapon is equipped";
    const Json calls = Run("analytics")["calls"];
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back()["event"], "diamond_spend");
    EXPECT_EQ(calls.back()["parameters"]["position"], "unlock_gun_float");
    EXPECT_EQ(calls.back()["parameters"]["volume"], std::to_string(price));
    StepSeconds(0.5f);
    EXPECT_EQ(Pedestal()["shown"], false);
    EXPECT_EQ(Pedestal()["modelShown"], false) << "the equipped weapon's pedestal hides its model";
    EXPECT_EQ(Try("click PedestalUnlockButton").value("ok", false), false) << "the offer is gone";
    EXPECT_EQ(PrefInt("diamond"), 5);

    // Walking off and back: the pedestal of the equipped weapon ignores the player.
    Run("walkto " + std::to_string(offer["x"].get<double>()) + " " + std::to_string(offer["z"].get<double>() - 3.0) + " 4");
    Run("walkto " + std::to_string(offer["x"].get<double>()) + " " + std::to_string(offer["z"].get<double>() - 0.8) + " 4");
    StepSeconds(0.5f);
    EXPECT_EQ(Pedestal()["shown"], false);
}
