#pragma once
// Every scene object and component is an Object with a generation-checked id.
// Refs hold ids, never pointers, so a destroyed target reads as empty.
#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object

    bool IsValid() const { return generation != 0; }
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetInstanceId() const { return instanceId; }

    // Looks an id up; nullptr once the object is gone. Inline: every Ref read and every
    // delegate bound to an object goes through here. Slot generations are never 0, so an
    // empty id never matches.
    static Object* Resolve(ObjectId id) {
        if (id.index >= slotCount) return nullptr;
        const Slot& slot = slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static uint32_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    // The registry's table, seen from here so Resolve needs no call (Object.cpp owns it).
    static inline const Slot* slots = nullptr;
    static inline uint32_t slotCount = 0;
    struct Registry;
    static Registry& GetRegistry();

    ObjectId instanceId;
};

}  // namespace engine
