/*
 * Gives each Object a slot in one shared table and an id made of the slot's index and generation.
 * Construction takes a freed slot or appends one; destruction bumps the generation and puts the
 * slot on a free list.
 */
#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {

// Slot 0 is never used so a zero id stays invalid.
struct Object::Registry {
    std::vector<Slot> table = std::vector<Slot>(1);
    uint32_t freeHead = 0;
    uint32_t live = 0;
};

Object::Registry& Object::GetRegistry() {
    static Registry registry;
    return registry;
}

Object::Object() {
    Registry& r = GetRegistry();
    uint32_t index;
    if (r.freeHead != 0) {
        index = r.freeHead;
        r.freeHead = r.table[index].nextFree;
    } else {
        index = static_cast<uint32_t>(r.table.size());
        r.table.emplace_back();
        // Republished on growth because emplace_back may move the table that Resolve reads.
        slots = r.table.data();
        slotCount = static_cast<uint32_t>(r.table.size());
    }
    Slot& slot = r.table[index];
    slot.object = this;
    instanceId = ObjectId{index, slot.generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = GetRegistry();
    Slot& slot = r.table[instanceId.index];
    assert(slot.object == this);
    slot.object = nullptr;
    // Once slot 5 goes from generation 1 to 2, the id {5, 1} resolves to nothing. Wrapping skips
    // 0, which marks an empty id.
    if (++slot.generation == 0) slot.generation = 1;
    slot.nextFree = r.freeHead;
    r.freeHead = instanceId.index;
    --r.live;
}

uint32_t Object::LiveCount() { return GetRegistry().live; }

}  // namespace engine
