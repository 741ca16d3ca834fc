// The first wave on the real map: zombies smash a barrier of the open room, the navigation
// surface is baked again with the door open, and the horde walks through the gap into the room.
#include "ScenarioWorld.h"

using scenario::Json;
using scenario::Layout;
using scenario::ScenarioWorld;

namespace {

struct Area {
    float minX, minZ, maxX, maxZ;
    bool Holds(const Json& z) const {
        const float x = z["x"].get<float>(), y = z["z"].get<float>();
        return x > minX && x < maxX && y > minZ && y < maxZ;
    }
};

Area RoomArea(int room) {
    const Json& a = Layout()["rooms"][room]["area"];
    return {a["min"][0].get<float>(), a["min"][1].get<float>(), a["max"][0].get<float>(), a["max"][1].get<float>()};
}

class BarrierBreachTest : public ScenarioWorld {
protected:
    // Whether the navigation surface leads from a point to the middle of the room.
    std::string PathInto(const Json& from, const Area& room) {
        const float x = (room.minX + room.maxX) / 2, z = (room.minZ + room.maxZ) / 2;
        return Run("navpath " + std::to_string(from[0].get<float>()) + " " + std::to_string(from[1].get<float>()) +
                   " " + std::to_string(x) + " " + std::to_string(z))["status"];
    }
    // The id of the first broken barrier, or -1.
    int BrokenBarrier() {
        const Json answer = Run("map barriers");
        for (const Json& b : answer["barriers"])
            if (b["broken"].get<bool>()) return b["id"].get<int>();
        return -1;
    }
};

}  // namespace

TEST_F(BarrierBreachTest, ABrokenBarrierOpensTheSurfaceAndTheHordeWalksThroughTheGapIntoTheRoom) {
    StartAt(0);
    const Area room = RoomArea(0);
    const Json& barriers = Layout()["barriers"];
    for (const Json& b : barriers) {
        if (b["roomID"] != 0) continue;
        EXPECT_EQ(PathInto(b["spawnBox"]["center"], room), "partial") << "door " << b["id"] << " is closed";
    }
    const int bakes = Run("map")["rebuilds"].get<int>();
    ASSERT_TRUE(Run("play")["inGameplay"].get<bool>());

    // Until a barrier falls the horde stays outside, however long it smashes at the doors.
    int outside = 0;
    const bool broke = StepUntil(
        [&] {
            for (const Json& z : Zombies()) {
                EXPECT_FALSE(room.Holds(z)) << "inside before any barrier fell: " << z.dump();
                ++outside;
            }
            return BrokenBarrier() >= 0;
        },
        60.0f);
    ASSERT_TRUE(broke) << "no barrier fell: " << Run("map barriers").dump();
    ASSERT_GT(outside, 0);
    const int gap = BrokenBarrier();
    Run("frames 1");  // the surface is baked again at the end of the frame of the break
    EXPECT_GT(Run("map")["rebuilds"].get<int>(), bakes);
    EXPECT_EQ(PathInto(barriers[gap]["spawnBox"]["center"], room), "complete") << "the door of barrier " << gap;

    // A zombie sent at the broken barrier comes in through its gap.
    const std::string door = "/Barrier" + std::to_string(gap) + "/";
    Json inside;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (const Json& z : Zombies())
                if (z["barrier"].get<std::string>().find(door) != std::string::npos && room.Holds(z)) inside = z;
            return !inside.is_null();
        },
        20.0f))
        << "nobody came through the gap of barrier " << gap;
    EXPECT_EQ(inside["state"], "Seeking") << "past the door it hunts the player";
}
