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

    ObjectId GetInstanceId() const { return id; }

    // Looks an id up; nullptr once the object is gone.
    static Object* Resolve(ObjectId id);
    static uint32_t LiveCount();

private:
    ObjectId id;
};

}  // namespace engine
