#pragma once
// A chest. PLACEHOLDER: only what the map reads and writes of a chest (whether it is opened,
// its id, and the event raised when it opens); the chests work replaces it with the contents,
// the popup and the opening presentation.
// Bus: none. Clock: none.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class Chest : public engine::Component {
public:
    bool isOpened = false;         // restored from the map record before the chest starts
    int32_t id = 0;                // position in the map's chest list and in chestSaveDatas
    engine::Event<Chest&> onOpen;  // opened: the map writes the record
};
