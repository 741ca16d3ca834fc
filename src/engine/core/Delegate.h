#pragma once
// A callable with identity. Bound methods compare equal by target and method, so a
// listener can be removed with a freshly made delegate; lambdas are equal only to copies.
// A method bound to an engine Object (or a callable tied to one with Owned) carries the
// object's id: once the object is gone the delegate is Expired, calls do nothing, and the
// lists that hold it drop it.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // Method of an object.
    template <typename T, typename M>
    static Delegate Bind(T* target, M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        static_assert(sizeof(M) <= METHOD_BYTES);
        Delegate d;
        d.kind = Kind::Method;
        d.target = const_cast<void*>(static_cast<const void*>(target));
        if constexpr (std::is_base_of_v<Object, T>) {
            if (target) d.owner = static_cast<const Object*>(target)->GetInstanceId();
        }
        std::memcpy(d.method, &method, sizeof(M));
        d.invoke = [](const Delegate& self, Args... args) -> R {
            M m;
            std::memcpy(&m, self.method, sizeof(M));
            return (static_cast<T*>(self.target)->*m)(std::forward<Args>(args)...);
        };
        return d;
    }

    // Plain function.
    static Delegate Bind(R (*function)(Args...)) {
        Delegate d;
        d.kind = Kind::Function;
        std::memcpy(d.method, &function, sizeof(function));
        d.invoke = [](const Delegate& self, Args... args) -> R {
            R (*f)(Args...);
            std::memcpy(&f, self.method, sizeof(f));
            return f(std::forward<Args>(args)...);
        };
        return d;
    }

    // Any callable; equal only to its own copies.
    template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<R, F&, Args...> &&
                                                      !std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F&& callable) {
        kind = Kind::Callable;
        closure = std::make_shared<std::function<R(Args...)>>(std::forward<F>(callable));
        target = closure.get();
        invoke = [](const Delegate& self, Args... args) -> R { return (*self.closure)(std::forward<Args>(args)...); };
    }

    // A callable that lives only as long as the object `ownerId` names (an invalid id ties
    // it to nothing).
    template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<R, F&, Args...>>>
    static Delegate Owned(ObjectId ownerId, F&& callable) {
        Delegate d(std::forward<F>(callable));
        d.owner = ownerId;
        return d;
    }

    // Does nothing once the owner is gone (a value-made R when it returns one).
    R operator()(Args... args) const {
        if (Expired()) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        return invoke(*this, std::forward<Args>(args)...);
    }
    // Calls unless the owner is gone; false when it is, so a list can drop the entry.
    bool InvokeIfAlive(Args... args) const requires std::is_void_v<R> {
        if (Expired()) return false;
        invoke(*this, std::forward<Args>(args)...);
        return true;
    }

    explicit operator bool() const { return kind != Kind::Empty; }
    const void* Target() const { return kind == Kind::Method ? target : nullptr; }
    // The object this delegate lives with; invalid when it is tied to none.
    ObjectId Owner() const { return owner; }
    bool Expired() const { return owner.IsValid() && Object::Resolve(owner) == nullptr; }

    // The owner's id takes part: an object made where a dead one lay is another listener.
    bool operator==(const Delegate& other) const {
        if (kind != other.kind || target != other.target || owner != other.owner) return false;
        if (kind == Kind::Method || kind == Kind::Function)
            return invoke == other.invoke && std::memcmp(method, other.method, METHOD_BYTES) == 0;
        return true;
    }

private:
    static constexpr size_t METHOD_BYTES = 16;
    enum class Kind : uint8_t { Empty, Method, Function, Callable };

    Kind kind = Kind::Empty;
    ObjectId owner;
    void* target = nullptr;
    alignas(void*) unsigned char method[METHOD_BYTES] = {};
    R (*invoke)(const Delegate&, Args...) = nullptr;
    std::shared_ptr<std::function<R(Args...)>> closure;
};

}  // namespace engine
