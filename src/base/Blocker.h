#pragma once
// The paying zone in the doorway of a room not yet bought. MINIMAL BLOCKER: only what the map
// reads and writes of it (its id, the room it opens with that room's barriers, the price, the
// gold paid so far and the two events the map hears), standing in its doorway as a navigation
// obstacle with its price over it. The rooms and blockers work completes it with the paying
// routine, the flying coins and the price display (BlockerUI).
// Bus: none. Clock: none.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
class Barrier;

class Blocker : public engine::Component {
public:
    int32_t ID = 0;          // position in the map's blocker list and in blockerGoldReceived
    int32_t nextRoomID = 0;  // the room it opens, in the map's room list and in roomSaveDatas
    int32_t goldRequired = 0;
    engine::Ref<engine::GameObject> nextRoom;
    std::vector<engine::Ref<Barrier>> nextRoomBarrier;  // become spawn barriers when the room opens
    int32_t goldReceived = 0;                           // restored from the map record on load
    engine::Event<Blocker&> onUnlockedRoom;             // the full price counted: the map opens the room
    engine::Event<Blocker&> onGoldUnlockRoomChange;     // one coin taken: the map records it
    engine::Ref<engine::Text> priceText;                // the remaining price over the doorway

    int32_t GoldRemain() const { return goldRequired - goldReceived; }
    // Writes the remaining price.
    void ShowPrice();

    void Start() override;
};
