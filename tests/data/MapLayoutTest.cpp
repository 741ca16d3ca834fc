/*
 * Checks the map layout loader from both sides: the shipped layouts must load, and edited or
 * malformed ones must be refused with an error line that names the file and the path inside it.
 * The fixture reads the design data first, derives from it what environment 0's layout must agree
 * with, and keeps the shipped layout as a JSON tree. Most refusal tests change that tree or a
 * copy, dump it to text and pass it to LoadText, which returns null on failure and fills a list of
 * errors. The last test works on a temporary folder instead, where the design's map table decides
 * which layout files are looked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/DesignLoader.h"
#include "data/MapLayout.h"
#include "engine/core/Asset.h"
#include "support/GameTestWorld.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::ordered_json;

// HOLDOUT_SOURCE_DIR has to be a string literal, because it is joined to the next literal at
// compile time.
const std::string CONTENT_DIR = HOLDOUT_SOURCE_DIR "/content";
// Passed to LoadText as the name of the text, so error lines are expected to begin with it.
const std::string ENV0 = "content/maps/env0.json";

// A file that cannot be opened gives an empty string, which Json::parse then rejects by throwing,
// so a missing map fails the test that asked for it.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The thickness of 0.3 puts each face 0.15 from the line between the two points. Callers that want
// walls to meet without overlapping must allow for that half.
Json Wall(double x0, double z0, double x1, double z1) {
    return Json{{"from", {x0, z0}}, {"to", {x1, z1}}, {"thickness", 0.3}, {"height", 2.5}};
}

// True when one single line both starts with the prefix and contains the fragment. Other lines and
// their order do not matter, so an edit that breaks several rules at once can still be tested for
// one of them. An empty list gives false.
bool Names(const std::vector<std::string>& errors, const std::string& prefix, const std::string& fragment) {
    return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
        return e.rfind(prefix, 0) == 0 && e.find(fragment) != std::string::npos;
    });
}

// Holds the inputs the tests share. GoogleTest builds a new fixture object for each test, so a
// test may change expected or shipped without affecting the next one.
class MapLayoutTest : public testing_support::GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        std::vector<std::string> errors;
        // A failed ASSERT here keeps the test body from running, so no test works on half-loaded
        // design data. The errors[0] after it is evaluated only on failure, and relies on the
        // loader having reported at least one line.
        ASSERT_TRUE(DesignLoader::LoadFile(CONTENT_DIR + "/design.json", design, errors)) << errors[0];
        // Must come after the design is loaded, since the expectation is derived from it.
        expected = MapLayout::ExpectationFor(design, 0);
        shipped = Json::parse(Read(CONTENT_DIR + "/maps/env0.json"));
    }

    DesignContent design;
    MapLayoutExpectation expected;
    // The ordered JSON type keeps keys in the order they were read, so a dumped edit still has the
    // layout of the shipped file.
    Json shipped;
};

}  // namespace

// Loads the real content through the registry and checks what the loader's own rules do not ask
// for: the size of the base, rising prices, attack sides, and which stations and places exist.
TEST_F(MapLayoutTest, ShippedFirstEnvironmentPassesAndHoldsWhatLaterWorkNeeds) {
    std::vector<std::string> errors;
    ASSERT_TRUE(DesignLoader::LoadInto(E().GetSubsystem<engine::AssetRegistry>(), CONTENT_DIR, errors))
        << (errors.empty() ? "" : errors[0]);
    // Finds the layout that LoadInto has just registered, so the load has to come first.
    const MapLayoutData* m = MapLayoutData::ForEnvironment(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Name(), "MapLayout_0");
    EXPECT_EQ(m->file, CONTENT_DIR + "/maps/env0.json");

    // A base for a phone held upright: taller than wide, about 20 by 32 metres.
    LayoutRect base = m->rooms[0].area;
    // Grows the first room's rectangle to the smallest one that covers the rooms. The tolerance of
    // 4 below then accepts a width from 16 to 24 and a depth from 28 to 36.
    for (const LayoutRoom& room : m->rooms) {
        base.min = {std::min(base.min.x, room.area.min.x), std::min(base.min.z, room.area.min.z)};
        base.max = {std::max(base.max.x, room.area.max.x), std::max(base.max.z, room.area.max.z)};
    }
    EXPECT_NEAR(base.max.x - base.min.x, 20.0f, 4.0f);
    EXPECT_NEAR(base.max.z - base.min.z, 32.0f, 4.0f);

    // Two rooms or more behind blockers, the first cheap, then dearer.
    ASSERT_GE(m->blockers.size(), 2u);
    EXPECT_GE(m->blockers[0].goldRequired, 30);
    EXPECT_LE(m->blockers[0].goldRequired, 60);
    // Prices must rise strictly from one blocker to the next in list order; two equal prices fail.
    // Starting at 1 gives each blocker a predecessor to compare with.
    for (size_t b = 1; b < m->blockers.size(); ++b)
        EXPECT_GT(m->blockers[b].goldRequired, m->blockers[b - 1].goldRequired);

    // The first level's zombies come from two sides or more; the locked rooms add ways in.
    std::set<LayoutFacing> firstSides;
    size_t locked = 0;
    // Splits the barriers by whether their room is open at the start. Open ones add their facing
    // to a set, so two barriers facing the same way count as one side; the rest are only counted.
    for (const LayoutBarrier& b : m->barriers) {
        if (m->rooms[static_cast<size_t>(b.roomID)].openAtStart) firstSides.insert(b.facing);
        else ++locked;
    }
    EXPECT_GE(firstSides.size(), 2u);
    EXPECT_GE(locked, 1u);

    std::set<LayoutStationKind> kinds;
    for (const LayoutStation& s : m->stations) kinds.insert(s.kind);
    // The set has dropped duplicates, so a count of 1 means at least one station of that kind, not
    // exactly one. The cast prints the kind as a number on failure.
    for (LayoutStationKind k : {LayoutStationKind::Stat, LayoutStationKind::Gun, LayoutStationKind::Defense})
        EXPECT_EQ(kinds.count(k), 1u) << static_cast<int>(k);
    EXPECT_EQ(m->guardPosts.size(), 2u);
    EXPECT_EQ(m->traps.size(), 2u);
    EXPECT_GE(m->chests.size(), 1u);
    EXPECT_EQ(m->teleportPads.size(), 2u);
    EXPECT_EQ(m->weaponPedestals.size(), 1u);
}

// Each later environment is a base of its own: more rooms, zombies walking further (round
// the props outside) to more barriers, a pair of pads between two rooms, its own palette.
TEST_F(MapLayoutTest, ShippedLaterEnvironmentsAreBiggerBasesOfTheirOwn) {
    std::vector<std::string> errors;
    ASSERT_TRUE(DesignLoader::LoadInto(E().GetSubsystem<engine::AssetRegistry>(), CONTENT_DIR, errors))
        << (errors.empty() ? "" : errors[0]);
    // Averages the straight-line distance on the ground from spawn box centre to barrier, ignoring
    // props in the way. A map with no barriers would give 0 / 0, which is not a number and fails
    // the comparison.
    const auto spawnWalk = [](const MapLayoutData& m) {
        float sum = 0.0f;
        for (const LayoutBarrier& b : m.barriers)
            sum += std::hypot(b.spawnBox.center.x - b.position.x, b.spawnBox.center.z - b.position.z);
        return sum / static_cast<float>(m.barriers.size());
    };
    // Environment 1 is measured against 0 and environment 2 against 1, so the layouts must grow
    // step by step and not merely exceed the first.
    for (int env = 1; env <= 2; ++env) {
        SCOPED_TRACE(env);
        const MapLayoutData* before = MapLayoutData::ForEnvironment(env - 1);
        const MapLayoutData* m = MapLayoutData::ForEnvironment(env);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->file, CONTENT_DIR + "/maps/env" + std::to_string(env) + ".json");
        EXPECT_GT(m->rooms.size(), before->rooms.size());
        EXPECT_GT(m->barriers.size(), before->barriers.size());
        // The average has to grow by more than a whole metre, so a slight shift of one spawn box
        // is not enough.
        EXPECT_GT(spawnWalk(*m), spawnWalk(*before) + 1.0f);
        ASSERT_EQ(m->teleportPads.size(), 2u);
        EXPECT_NE(m->teleportPads[0].roomID, m->teleportPads[1].roomID);
        EXPECT_EQ(m->weaponPedestals.size(), 1u);
        EXPECT_NE(m->weaponPedestals[0].weaponID, before->weaponPedestals[0].weaponID);
        EXPECT_NE(m->palette.wall, before->palette.wall);
        EXPECT_NE(m->palette.ground, before->palette.ground);
        // A negative room id marks a prop that stands outside the base.
        EXPECT_TRUE(std::any_of(m->props.begin(), m->props.end(), [](const LayoutProp& p) { return p.roomID < 0; }));
        std::set<LayoutStationKind> kinds;
        for (const LayoutStation& s : m->stations) kinds.insert(s.kind);
        EXPECT_EQ(kinds.size(), 4u) << "gun, stat, defence and the wardrobe";
        // Rooms are dearer than the environment before.
        EXPECT_GT(m->blockers[0].goldRequired, before->blockers[0].goldRequired);
        for (size_t b = 1; b < m->blockers.size(); ++b)
            EXPECT_GT(m->blockers[b].goldRequired, m->blockers[b - 1].goldRequired);
    }
}

// The later maps are checked against their own default records as the first is.
TEST_F(MapLayoutTest, LaterMapsAreCheckedAgainstTheirOwnDefaultRecords) {
    for (int env = 1; env <= 2; ++env) {
        SCOPED_TRACE(env);
        const std::string file = "content/maps/env" + std::to_string(env) + ".json";
        Json j = Json::parse(Read(CONTENT_DIR + "/maps/env" + std::to_string(env) + ".json"));
        const MapLayoutExpectation own = MapLayout::ExpectationFor(design, env);
        std::vector<std::string> errors;
        // The unedited map has to pass first; otherwise the refusal further down could come from a
        // fault already in the file.
        ASSERT_NE(MapLayout::LoadText(j.dump(), file, own, errors), nullptr) << (errors.empty() ? "" : errors[0]);
        // Two unrelated rules are broken in one load. Both must be reported, so the loader may not
        // stop at the first error.
        j["guardPosts"].erase(0);
        j["rooms"][1]["openAtStart"] = true;
        EXPECT_EQ(MapLayout::LoadText(j.dump(), file, own, errors), nullptr);
        const std::string record = "gameDatabase.mapData.defaultMapSaveData[" + std::to_string(env) + "]";
        // One post was erased from the tree, so its size plus 1 is the count the default record
        // still asks for.
        EXPECT_TRUE(Names(errors, file + ": ", "guardPosts: expected " + std::to_string(j["guardPosts"].size() + 1) +
                                                   " entries (one per guardSaveDatas entry of " + record + ")"))
            << errors[0];
        EXPECT_TRUE(Names(errors, file + ": ", "rooms[1].openAtStart: expected false (roomSaveDatas[1].isUnlocked of " +
                                                   record + "), found true"))
            << errors[0];
    }
}

// A table of single faults, each applied to the shipped layout. The ids, positions and wall
// numbers in it are those of the shipped map, so a change to env0.json can require changes to the
// edits and the expected texts here.
TEST_F(MapLayoutTest, EveryBrokenRuleNamesFileAndPath) {
    // The edit changes a tree in place, and the fragment must match the loader's wording exactly,
    // including how numbers are printed: 1e9 comes back as 1000000000.0.
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        const char* expected;  // a fragment of one error line after the file name
    };
    // Walls closing the ground around barrier 0's spawn box.
    const auto fence = [](Json& j) {
        // The walls along z run from -11.85 to -6.15, and the ones along x sit at -12 and -6 with
        // faces 0.15 away. The corners therefore touch without overlapping, and the missing path
        // is the fault under test, not an overlap.
        for (double x : {-16.0, -12.0}) j["walls"].push_back(Wall(x, -11.85, x, -6.15));
        for (double z : {-12.0, -6.0}) j["walls"].push_back(Wall(-16.15, z, -11.85, z));
    };
    const Case cases[] = {
        // Against the design data.
        {"another environment's file", [](Json& j) { j["environment"] = 1; },
         "environment: expected 0 (the layout of environment 0, named by gameDatabase.mapData.map[0]), found 1"},
        {"a room fewer than the default record", [](Json& j) { j["rooms"].erase(3); },
         "rooms: expected 4 entries (one per roomSaveDatas entry of gameDatabase.mapData.defaultMapSaveData[0]), "
         "found 3"},
        {"a guard post more than the default record",
         [](Json& j) {
             // The new post has the id of its position, 2, and lies in rooms[0], so its presence
             // is the fault and not its contents.
             j["guardPosts"].push_back(Json{{"id", 2}, {"roomID", 0}, {"position", {0, -12}}});
         },
         "guardPosts: expected 2 entries (one per guardSaveDatas entry"},
        {"a room open that the record keeps closed", [](Json& j) { j["rooms"][1]["openAtStart"] = true; },
         "rooms[1].openAtStart: expected false (roomSaveDatas[1].isUnlocked of "
         "gameDatabase.mapData.defaultMapSaveData[0]), found true"},
        // Values.
        {"a height out of range", [](Json& j) { j["walls"][0]["height"] = 1e9; },
         "walls[0].height: expected a number from 0.1 to 20, found 1000000000.0"},
        {"a point of three numbers",
         [](Json& j) {
             j["playerStart"] = {0, 0, 0};
         },
         "playerStart: expected [x, z] with both from -200 to 200, found [0,0,0]"},
        {"a corner far off",
         [](Json& j) {
             j["rooms"][0]["area"]["min"] = {-1e6, -16};
         },
         "rooms[0].area.min: expected [x, z] with both from -200 to 200, found [-1000000.0,-16]"},
        {"a price of nothing", [](Json& j) { j["blockers"][0]["goldRequired"] = 0; },
         "blockers[0].goldRequired: expected a whole number from 1 to 1000000, found 0"},
        {"a facing that is no axis", [](Json& j) { j["barriers"][0]["facing"] = "up"; },
         "barriers[0].facing: expected one of +x, -x, +z, -z, found \"up\""},
        {"an unknown key", [](Json& j) { j["traps"][0]["kind"] = "spikes"; },
         "traps[0].kind: unknown key; expected one of id, roomID, position"},
        {"a missing field", [](Json& j) { j["barriers"][0].erase("spawnBox"); }, "barriers[0].spawnBox: missing"},
        {"a list past the cap",
         [](Json& j) {
             // The shipped map has two traps, so 1001 copies make 1003, past the limit of 1000.
             for (int i = 0; i < 1001; ++i) j["traps"].push_back(j["traps"][0]);
         },
         "traps: expected at most 1000 entries, found 1003"},
        // Ids and references.
        {"an id off its position", [](Json& j) { j["barriers"][2]["id"] = 5; },
         "barriers[2].id: expected 2 (its position in barriers), found 5"},
        {"a room that does not exist", [](Json& j) { j["stations"][0]["roomID"] = 9; },
         "stations[0].roomID: expected an id of rooms (0 to 3), found 9"},
        {"a weapon that does not exist", [](Json& j) { j["weaponPedestals"][0]["weaponID"] = 8; },
         "weaponPedestals[0].weaponID: expected an id of gameDatabase.weaponList (0 to 7), found 8"},
        // Shapes and overlaps.
        {"a floor turned inside out",
         [](Json& j) {
             // Both x values become 17. A rectangle without width is refused just like a reversed
             // one.
             j["floor"][0]["min"] = {17, -23};
         },
         "floor[0]: expected min below max on x and on z, found {min [17, -23], max [17, 23]}"},
        {"a diagonal wall",
         [](Json& j) {
             // The wall starts at [0, -1.85], so the new end differs on both axes and the wall
             // runs along neither.
             j["walls"][13]["to"] = {1, 7.85};
         },
         "walls[13]: expected a wall along x or along z (from and to share x or z), found from [0, -1.85] to [1, "
         "7.85]"},
        {"walls overlapping at a corner",
         [](Json& j) {
             // Pulls the start of walls[6] back into walls[0]. The error is filed under the later
             // wall of the pair and names the earlier one.
             j["walls"][6]["from"] = {-10.1, -16};
         },
         "walls[6]: expected walls that meet without overlapping, found it overlapping walls[0]"},
        {"rooms overlapping",
         [](Json& j) {
             // Widens rooms[1] into rooms[2]. The error sits on rooms[2] although rooms[1] was
             // edited, because the later room of the pair carries it.
             j["rooms"][1]["area"]["max"] = {1, 8};
         },
         "rooms[2].area: expected rooms that do not overlap, found it overlapping rooms[1]"},
        // Rooms and blockers.
        {"a blocker away from its doorway",
         [](Json& j) {
             // The blocker covers 2.5 by 1.5, so here it reaches from z -8.75 to -7.25. That is
             // wholly within rooms[0], which ends at z -2, so it cannot touch the second room.
             j["blockers"][0]["position"] = {-5, -8};
         },
         "blockers[0].position: expected it on the doorway between rooms[0] and rooms[1], overlapping both, found "
         "{min [-6.25, -8.75], max [-3.75, -7.25]} clear of rooms[1]"},
        {"a blocker inside a wall",
         [](Json& j) {
             j["blockers"][1]["position"] = {2, -2};
         },
         "blockers[1].position: expected it in a doorway, found [2, -2] inside walls[11]"},
        {"a blocker of a room open from the start", [](Json& j) { j["blockers"][0]["nextRoomID"] = 0; },
         "blockers[0].nextRoomID: expected a room closed at the start, found 0 (open from the start)"},
        {"a closed room nobody opens", [](Json& j) { j["blockers"][2]["nextRoomID"] = 2; },
         "rooms[3]: expected a blocker that opens it (it is closed at the start), found none"},
        {"blockers in a circle", [](Json& j) { j["blockers"][0]["fromRoomID"] = 3; },
         "blockers[0].fromRoomID: expected a room that can be opened from the rooms open at the start, found 3"},
        {"a barrier of its room left out", [](Json& j) { j["blockers"][1]["nextRoomBarrier"] = Json::array(); },
         "barriers[4]: expected it in the nextRoomBarrier of blockers[1], which opens rooms[2]"},
        {"a barrier of another room listed", [](Json& j) { j["blockers"][0]["nextRoomBarrier"].push_back(0); },
         "blockers[0].nextRoomBarrier[1]: expected a barrier of rooms[1] (the room it opens), found barriers[0] of "
         "rooms[0]"},
        {"no way in for the first level",
         [](Json& j) {
             // Moves the three barriers of the starting room into closed rooms[1], which leaves
             // the first level without a way in.
             for (int b = 0; b < 3; ++b) j["barriers"][b]["roomID"] = 1;
             // Lists the moved barriers beside barrier 3, which was there already. Without this
             // the edit would also break the rule that a blocker lists the barriers of the room it
             // opens.
             j["blockers"][0]["nextRoomBarrier"] = {3, 0, 1, 2};
         },
         "barriers: expected at least one barrier of a room open at the start"},
        // Barriers and spawn boxes.
        {"a barrier inside a wall",
         [](Json& j) {
             // The point lies on the solid part of walls[0] and not in the gap beside it.
             j["barriers"][0]["position"] = {-10, -12};
         },
         "barriers[0].position: expected a gap in a wall, found [-10, -12] inside walls[0]"},
        {"a barrier with a wall on one side only", [](Json& j) { j["walls"].erase(2); },
         "barriers[3].position: expected it between two wall ends on one line along z (a gap in a wall), found "
         "[-10, 3] with no wall end on the +z side"},
        {"a barrier short of its gap", [](Json& j) { j["barriers"][0]["width"] = 1.5; },
         "barriers[0].width: expected at least 2 to close the gap between walls[0] and walls[1], found 1.5"},
        {"a gap too narrow for a zombie",
         [](Json& j) {
             // The wall ends at -0.4 and 0.4 leave a gap of 0.8 m, below the 1 m that an agent of
             // radius 0.5 needs. The barrier is narrowed to the same 0.8, so it still fits the gap
             // and only the gap's size is at fault.
             j["walls"][6]["to"] = {-0.4, -16};
             j["walls"][7]["from"] = {0.4, -16};
             j["barriers"][2]["width"] = 0.8;
         },
         "barriers[2].position: expected a gap wide enough for a zombie when the barrier is down (1 m, twice the "
         "agent radius), found 0.8 m"},
        {"a barrier facing into its room", [](Json& j) { j["barriers"][1]["facing"] = "-x"; },
         "barriers[1].facing: expected it on an outer edge of rooms[0]'s area, facing out of the base, found [10, -9] "
         "facing -x"},
        {"a spawn box behind its barrier",
         [](Json& j) {
             // The barrier faces +z, so its spawn box belongs at a greater z than the barrier
             // itself; this centre lies on the inner side.
             j["barriers"][5]["spawnBox"]["center"] = {0, 12};
         },
         "barriers[5].spawnBox.center: expected it on the side the barrier faces (+z), found [0, 12]"},
        {"a spawn box on a wall",
         [](Json& j) {
             // The box is 3 by 4, so a centre at x -11 reaches to -9.5 and runs into the wall on x
             // -10.
             j["barriers"][0]["spawnBox"]["center"] = {-11, -12};
         },
         "barriers[0].spawnBox: expected it clear of walls, found {min [-12.5, -14], max [-9.5, -10]} overlapping "
         "walls[0]"},
        {"a spawn box inside the base",
         [](Json& j) {
             // The centre at x 10.5 is still on the outer side of the barrier at x 10, so the
             // facing rule holds. The box reaches back to x 9, though, and rooms[0] ends at 10.
             j["barriers"][1]["spawnBox"]["center"] = {10.5, -13};
         },
         "barriers[1].spawnBox: expected it outside the base, found {min [9, -15], max [12, -11]} overlapping "
         "rooms[0]"},
        {"a spawn box off the floor",
         [](Json& j) {
             // The box spans x 15 to 18 while the floor ends at 17. Covering the floor in part is
             // not enough.
             j["barriers"][1]["spawnBox"]["center"] = {16.5, -9};
         },
         "barriers[1].spawnBox: expected it on the floor, found part of {min [15, -11], max [18, -7]} off it"},
        {"a spawn box fenced in", fence,
         "barriers[0].spawnBox: expected a walking path to the player start with every room open and every barrier "
         "down, found none from"},
        // Places and the player start.
        {"a doorway too narrow to walk to the blocker",
         [](Json& j) {
             // Narrows the doorway to the 0.6 m between -5.3 and -4.7. A walker of radius 0.5 does
             // not fit, so the place at the blocker is cut off.
             j["walls"][14]["to"] = {-5.3, 8};
             j["walls"][15]["from"] = {-4.7, 8};
         },
         "blockers[2].position: expected a place the player walks to from the player start"},
        {"a trap in another room",
         [](Json& j) {
             // The trap is listed under rooms[0], which ends at z -2, so a point at z 3
             // contradicts its own room id.
             j["traps"][1]["position"] = {8, 3};
         },
         "traps[1].position: expected a point in rooms[0] {min [-10, -16], max [10, -2]}, found [8, 3]"},
        {"a pedestal off the floor",
         [](Json& j) {
             j["weaponPedestals"][0]["position"] = {-20, 13};
         },
         "weaponPedestals[0].position: expected a point on the floor, found [-20, 13]"},
        {"a station inside a wall",
         [](Json& j) {
             // walls[13] runs along x 0 from z -1.85 to 7.85, so this point is in the middle of
             // it.
             j["stations"][3]["position"] = {0, 5};
         },
         "stations[3].position: expected a point clear of walls, found [0, 5] inside walls[13]"},
        {"a pad that is its own partner", [](Json& j) { j["teleportPads"][1]["partner"] = 1; },
         "teleportPads[0].partner: expected a pad whose partner is this one, found 1 (whose partner is 1)"},
        {"a currency chest with nothing in it",
         [](Json& j) {
             // Both amounts have to go, since the rule is met by gold or diamonds.
             j["chests"][1].erase("goldRewardAmount");
             j["chests"][1].erase("diamondRewardAmount");
         },
         "chests[1]: expected a currency chest to give gold or diamonds"},
        {"the player starting in a closed room",
         [](Json& j) {
             j["playerStart"] = {-5, 3};
         },
         "playerStart: expected a point inside a room open at the start, found [-5, 3] in rooms[1], closed at the "
         "start"},
        {"the player starting against a wall",
         [](Json& j) {
             // The room's edge is at z -16, only 0.3 m from this point, while the player needs 0.5
             // m.
             j["playerStart"] = {5, -15.7};
         },
         "playerStart: expected a point with room to walk (0.5 m clear of walls and of the floor's edge), found "
         "[5, -15.7]"},
        // Palette and props.
        {"a colour that is no colour", [](Json& j) { j["palette"]["wall"] = "grey"; },
         "palette.wall: expected a colour \"#RRGGBB\", found \"grey\""},
        {"a prop on a station",
         [](Json& j) {
             // Replaces the whole list of props, so no shipped prop can cause the error. The
             // position lies within rooms[0], which leaves the distance to the station as the
             // fault.
             j["props"] = Json::array(
                 {Json{{"kind", "Crate"}, {"roomID", 0}, {"position", {-5.5, -12}}, {"size", {1, 1}}, {"height", 1}}});
         },
         "props[0].position: expected it 1.2 m clear of stations[0]"},
        {"a prop in the base said to stand outside",
         [](Json& j) {
             // Without a roomID the prop counts as outside, shown as -1, yet [0, -12] lies inside
             // rooms[0].
             j["props"] =
                 Json::array({Json{{"kind", "Barrel"}, {"position", {0, -12}}, {"size", {1, 1}}, {"height", 1}}});
         },
         "props[0].roomID: expected a room id for a prop in the base, found -1 (outside)"},
        {"a prop of another kind",
         [](Json& j) {
             j["props"] =
                 Json::array({Json{{"kind", "Tank"}, {"position", {14, 10}}, {"size", {1, 1}}, {"height", 1}}});
         },
         "props[0].kind: expected one of Crate, Barrel, Hay, Tree, Rock, Car, Container, found \"Tank\""},
        {"a row of props fencing the west spawn boxes in",
         [](Json& j) {
             // The container covers x -12.5 to -11.5 and z -23 to 23, a barrier between the
             // western spawn boxes and the base. Props must therefore block the path search as
             // walls do.
             j["props"] =
                 Json::array({Json{{"kind", "Container"}, {"position", {-12, 0}}, {"size", {1, 46}}, {"height", 2}}});
         },
         "barriers[0].spawnBox: expected a walking path to the player start"},
    };
    for (const Case& c : cases) {
        // Each case edits a new copy, so faults do not pile up from one row to the next.
        Json j = shipped;
        c.edit(j);
        std::vector<std::string> errors;
        // Dumping the tree and loading it as text sends the edit through the same parsing as a
        // real file.
        EXPECT_EQ(MapLayout::LoadText(j.dump(), ENV0, expected, errors), nullptr) << c.name;
        // Searches the whole list, as one edit can produce further errors. The failure message
        // shows only the first line, which need not be the one the case is about.
        EXPECT_TRUE(Names(errors, ENV0 + ": ", c.expected))
            << c.name << ": first error was " << (errors.empty() ? "none" : errors[0]);
    }
}

// Tests the limit from the design side: the map stays as shipped and the zombies' reach is
// shortened until it no longer fits.
TEST_F(MapLayoutTest, ABarrierBeyondTheZombiesReachIsRefused) {
    // A zombie stops in front of a barrier: half the wall, the agent radius and a voxel away.
    expected.attackRange = 0.6f;
    // Names the record the shortest range came from; the loader repeats it in the message. By the
    // numbers there, half of 0.3 plus the radius 0.5 is 0.65, and the voxel brings it to 0.9,
    // beyond the reach of 0.6.
    expected.attackRangeOf = "zombieData[1]";
    std::vector<std::string> errors;
    EXPECT_EQ(MapLayout::LoadText(shipped.dump(), ENV0, expected, errors), nullptr);
    EXPECT_TRUE(Names(errors, ENV0 + ": barriers[0]: ",
                      "expected a barrier a zombie can strike: one standing in front of it is up to 0.9 m from its "
                      "middle (half the wall's 0.3 m, the agent radius and a voxel), beyond the shortest attackRange "
                      "(0.6, zombieData[1])"))
        << errors[0];
}

// Feeds text that is malformed or far too large and checks the form of the errors as well as their
// content: a limited number of lines, each of limited length, on one line and printable as JSON.
TEST_F(MapLayoutTest, HostileFilesGiveBoundedNamedErrors) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    Json overlapping = shipped;
    // Each copy lies exactly on the first wall, so the overlap check yields errors by the hundred
    // and the limit on listed lines comes into play.
    for (int i = 0; i < 900; ++i) overlapping["walls"].push_back(overlapping["walls"][0]);
    // Syntax errors carry line and column, counted from 1. In the second case the surplus comma is
    // the 19th character; in the first, the 17th bracket is the one past the 16 levels allowed.
    // The long text is cut to EXCERPT_BYTES, and its opening quote uses one of them, hence the
    // minus 1.
    const Case cases[] = {
        {"nesting past the limit", std::string(17, '[') + std::string(17, ']'),
         "m.json:1:17: nested deeper than 16 levels of lists and objects"},
        {"not JSON", "{\"environment\": 0,,}", "m.json:1:19: not valid JSON"},
        {"a list for the whole file", "[1]", "m.json: (top level): expected an object, found [1]"},
        {"a whole number past 32 bits", R"({"environment": 4294967296})",
         "m.json: environment: expected a 32-bit whole number, found 4294967296"},
        {"a long text for a number", "{\"environment\": \"" + std::string(100000, 'x') + "\"}",
         "m.json: environment: expected a 32-bit whole number, found \"" +
             std::string(JsonText::EXCERPT_BYTES - 1, 'x') + "..."},
        {"bytes that are not UTF-8 in a key", "{\"env\xff\": 0}", "m.json:1:6: not valid JSON"},
        {"every wall overlapping the first", overlapping.dump(), "m.json: 850 more error(s) not shown"},
        // Found by the map fuzzer: a line feed in a key split its error line in two.
        {"a line feed in a key", "{\"player\\nStart\": 0}", "m.json: player\\x0AStart: unknown key"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(MapLayout::LoadText(c.text, "m.json", expected, errors), nullptr) << c.name;
        // Stops before errors[0] is read below, which would be out of bounds on an empty list.
        ASSERT_FALSE(errors.empty()) << c.name;
        // The prefix has no colon and space here, because a syntax error continues with its line
        // and column directly after the file name.
        EXPECT_TRUE(Names(errors, "m.json", c.expected)) << c.name << ": first error was " << errors[0];
        // The extra line is the closing one that tells how many errors were not shown.
        EXPECT_LE(errors.size(), MapLayout::MAX_ERROR_LINES + 1) << c.name;
        for (const std::string& e : errors) {
            // Even the text of 100000 characters must shrink to a short excerpt. The substr keeps
            // this test's own failure message short if that breaks.
            EXPECT_LT(e.size(), 400u) << c.name << ": " << e.substr(0, 400);
            EXPECT_EQ(e.find_first_of("\r\n"), std::string::npos) << c.name << ": one line per error: " << e;
        }
        // The console sends these lines as JSON text, which must be valid UTF-8.
        EXPECT_NO_THROW(static_cast<void>(Json(errors).dump())) << c.name;
    }
}

// Takes one temporary folder through several states: two faults at once, a directory in place of a
// file, and finally a folder that passes. The steps build on one another, so their order matters.
TEST_F(MapLayoutTest, AContentFolderIsCheckedWithTheLayoutsItsMapTableNames) {
    testing_support::TempDir tmp;
    // The folder must exist before the layouts are written, because an ofstream does not create
    // directories.
    std::filesystem::create_directories(tmp / "maps");
    Json designJson = Json::parse(Read(CONTENT_DIR + "/design.json"));
    // Names a layout that is never written, so environment 1 has to be reported as unreadable.
    designJson["gameDatabase"]["mapData"]["map"][1] = "maps/env1.json";
    designJson["gameDatabase"]["mapData"]["map"][2] = "";  // no layout named: nothing to read
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // folder is checked. The other writes rely on the same.
    std::ofstream(tmp / "design.json") << designJson.dump();
    Json broken = shipped;
    broken["rooms"][2]["id"] = 7;
    std::ofstream(tmp / "maps/env0.json") << broken.dump();

    std::vector<std::string> errors, files;
    // The last argument collects the files that passed. Both bad layouts must show up in the
    // errors of this one call.
    EXPECT_FALSE(DesignLoader::ValidateDirectory(tmp.Path(), errors, &files));
    EXPECT_TRUE(Names(errors, tmp / "maps/env0.json: ", "rooms[2].id: expected 2 (its position in rooms), found 7"))
        << errors[0];
    EXPECT_TRUE(Names(errors, tmp / "maps/env1.json: ",
                      "cannot be read; expected the layout of environment 1 (named by gameDatabase.mapData.map[1])"))
        << errors[0];
    // The design file passes by itself and is listed even though the folder as a whole is refused.
    EXPECT_EQ(files, (std::vector<std::string>{tmp / "design.json"})) << "no layout passed";

    // A broken layout refuses the whole content: nothing is registered.
    errors.clear();
    auto& registry = E().GetSubsystem<engine::AssetRegistry>();
    EXPECT_FALSE(DesignLoader::LoadInto(registry, tmp.Path(), errors));
    // Zero also covers the design data, which was valid; content goes in whole or not at all.
    EXPECT_EQ(registry.Count(), 0u);

    // Repairs environment 0, so the single error expected next can only be about environment 1.
    std::ofstream(tmp / "maps/env0.json") << shipped.dump();
    // A directory with the layout's name exists but cannot be read as a file, and gets a message
    // different from that for a missing one.
    std::filesystem::create_directory(tmp / "maps/env1.json");
    errors.clear();
    EXPECT_FALSE(DesignLoader::ValidateDirectory(tmp.Path(), errors));
    ASSERT_EQ(errors.size(), 1u);
    // Compares the full line and not a fragment, so any added or lost text fails.
    EXPECT_EQ(errors[0], tmp /
                             "maps/env1.json: is a directory; expected the layout of environment 1 (named by "
                             "gameDatabase.mapData.map[1])");

    // The directory is empty, which is what allows remove to delete it.
    std::filesystem::remove(tmp / "maps/env1.json");
    // With the name blank again the table asks only for environment 0, so the folder must now
    // pass.
    designJson["gameDatabase"]["mapData"]["map"][1] = "";
    std::ofstream(tmp / "design.json") << designJson.dump();
    errors.clear();
    // Still holds design.json from the first call, which would confuse the exact comparison below.
    files.clear();
    EXPECT_TRUE(DesignLoader::ValidateDirectory(tmp.Path(), errors, &files)) << errors[0];
    // The order counts too: the design comes first, then the layout it names.
    EXPECT_EQ(files, (std::vector<std::string>{tmp / "design.json", tmp / "maps/env0.json"}));
}
