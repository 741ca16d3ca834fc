#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};

// Slot 0 is never used so a zero id stays invalid.
struct Registry {
    std::vector<Slot> slots = std::vector<Slot>(1);
    uint32_t freeHead = 0;
    uint32_t live = 0;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() {
    Registry& r = GetRegistry();
    uint32_t index;
    if (r.freeHead != 0) {
        index = r.freeHead;
        r.freeHead = r.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    Slot& slot = r.slots[index];
    slot.object = this;
    id = ObjectId{index, slot.generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = GetRegistry();
    Slot& slot = r.slots[id.index];
    assert(slot.object == this);
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    slot.nextFree = r.freeHead;
    r.freeHead = id.index;
    --r.live;
}

Object* Object::Resolve(ObjectId id) {
    if (!id.IsValid()) return nullptr;
    Registry& r = GetRegistry();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

uint32_t Object::LiveCount() { return GetRegistry().live; }

}  // namespace engine
