#pragma once
// A guard post. PLACEHOLDER: only what the map reads and writes of a post (its level and id,
// and the event raised when the level changes); the guards work replaces it with the guard
// himself, his weapon, outfit and floor marker.
// Bus: none. Clock: none.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class GuardController : public engine::Component {
public:
    int32_t level = 0;                           // 0 not hired, 1 hired, higher upgraded; restored from the map record
    int32_t id = 0;                              // position in the map's guard list and in guardSaveDatas
    engine::Event<GuardController&> updateData;  // the level changed: the map writes it
    engine::Event<GuardController&> onUpgrade;   // raised by the post's upgrade button after a purchase

    bool IsUnlocked() const { return level > 0; }
};
