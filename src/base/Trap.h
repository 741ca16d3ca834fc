#pragma once
// A trap. PLACEHOLDER: only what the map reads and writes of a trap (whether it is bought, its
// id, and the event raised when it is bought); the traps work replaces it with the spikes,
// their strikes, recharge and floor marker.
// Bus: none. Clock: none.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class Trap : public engine::Component {
public:
    bool isUnlocked = false;          // restored from the map record before the trap starts
    int32_t id = 0;                   // position in the map's trap list and in trapSaveDatas
    engine::Event<Trap&> updateData;  // bought: the map writes the record
};
