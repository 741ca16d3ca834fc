// A room's RoomObject: what it shows and hides when it is enabled, and a blocker whose room is
// already open not coming back with the others.
#include "base/Blocker.h"
#include "base/RoomObject.h"
#include "engine/core/GameObject.h"
#include "support/GameTestWorld.h"

namespace {

class RoomObjectTest : public testing_support::GameTestWorld {};

}  // namespace

TEST_F(RoomObjectTest, AnEnabledRoomShowsItsBlockersHidesItsCoverAndLeavesOutABlockerWhoseRoomIsOpen) {
    using engine::GameObject;
    GameObject* openRoom = GameObject::Create("Open");
    GameObject* closedRoom = GameObject::Create("Closed");
    closedRoom->SetActive(false);
    GameObject* room = GameObject::Create("Room");
    room->SetActive(false);
    GameObject* cover = GameObject::Create("Cover");
    GameObject* toClosed = GameObject::Create("ToClosed", &room->GetTransform());
    toClosed->AddComponent<Blocker>()->nextRoom = closedRoom;
    toClosed->SetActive(false);
    GameObject* toOpen = GameObject::Create("ToOpen", &room->GetTransform());
    toOpen->AddComponent<Blocker>()->nextRoom = openRoom;
    toOpen->SetActive(false);
    auto* state = room->AddComponent<RoomObject>();
    state->refObject = room;
    state->popUpObjects = {toClosed, toOpen};
    state->hiddenObjects = {cover};
    // A part of the closed room that lives elsewhere follows the room, not its own activity.
    GameObject* part = GameObject::Create("Part");
    auto* follower = part->AddComponent<RoomObject>();
    follower->refObject = closedRoom;
    follower->hiddenObjects = {cover};
    Step();
    EXPECT_TRUE(cover->ActiveSelf()) << "nothing happens while the room is closed";

    room->SetActive(true);
    EXPECT_TRUE(toClosed->ActiveSelf());
    EXPECT_FALSE(toOpen->ActiveSelf()) << "its room is open: it does not reappear";
    EXPECT_FALSE(cover->ActiveSelf());
}
