#pragma once
// The paying zone in the doorway of a room not yet bought. While the player stands on it the
// player's gold drains into it coin by coin (five routines at once from a price of 100, one
// below), each coin flying from the player to the price display; it stops when the player
// steps off or has no gold left, keeping what was paid. Each coin taken raises
// onGoldUnlockRoomChange (the map takes the gold and writes the record); the display raises
// onUnlockedRoom when the last coin lands (the map opens the room).
// Bus: raises PopUpBonusGold (between levels, out of gold with half the price paid).
// Clock: game time (the paying routines, the coins' flight); real time (outTriggerZone).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

class Barrier;
class BlockerUI;

class Blocker : public engine::Component {
public:
    static constexpr int32_t PARALLEL_PRICE = 100;  // from this price the zone pays with five routines
    static constexpr int32_t PARALLEL_ROUTINES = 5;
    static constexpr float COIN_INTERVAL = 0.005f;  // game seconds between two coins of one routine
    static constexpr float OUT_DELAY = 0.5f;        // real seconds from stepping off to outTriggerZone
    static constexpr float COIN_RAISE = 0.5f;       // the coin leaves this far above the player
    static constexpr float HOP_SPREAD = 0.1f;
    static constexpr float HOP_HEIGHT = 0.1f;
    static constexpr float HOP_SECONDS = 0.2f;
    static constexpr float FLY_SECONDS = 0.1f;

    int32_t ID = 0;          // position in the map's blocker list and in blockerGoldReceived
    int32_t nextRoomID = 0;  // the room it opens, in the map's room list and in roomSaveDatas
    int32_t goldRequired = 0;
    engine::Ref<engine::GameObject> nextRoom;
    std::vector<engine::Ref<Barrier>> nextRoomBarrier;  // become spawn barriers when the room opens
    int32_t goldReceived = 0;                           // restored from the map record on load
    engine::Ref<BlockerUI> blockerUI;
    engine::Event<Blocker&> onUnlockedRoom;          // the display counted the full price: the map opens the room
    engine::Event<Blocker&> onGoldUnlockRoomChange;  // one coin taken: the map records it and takes the gold
    engine::Event<> inTriggerZone;                   // the player stepped on with gold
    engine::Event<> outTriggerZone;                  // half a second after the player stepped off
    bool isPlayerEntered = false;

    int32_t GoldRemain() const { return goldRequired - goldReceived; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // One paying routine: a coin per pass while the player stands on it with gold.
    engine::Routine DelayGoldSpawn();
    // A gold piece hops off the player and flies to the display, which counts it on landing.
    void SpawnCoin();

    // Paying routines still running.
    int RunningRoutines() const;

private:
    void CoinLanded();

    engine::Ref<engine::Transform> payer;  // the player standing on the zone
    int32_t landed = 0;                    // coins landed, counted here only when there is no display
    std::array<engine::RoutineHandle, PARALLEL_ROUTINES> routines{};
};
