#pragma once
// Weak handle to an Object. Reads as empty once the target is destroyed,
// even if its memory slot was reused (the generation differs).
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id(object ? static_cast<const Object*>(object)->GetInstanceId() : ObjectId{}) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    ObjectId Id() const { return id; }
    void Reset() { id = {}; }

    bool operator==(const Ref& other) const { return id == other.id; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    ObjectId id;
};

}  // namespace engine
