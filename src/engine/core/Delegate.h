#pragma once
// A callable with identity. Bound methods compare equal by target and method, so a
// listener can be removed with a freshly made delegate; lambdas are equal only to copies.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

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
        invoke = [](const Delegate& self, Args... args) -> R {
            return (*self.closure)(std::forward<Args>(args)...);
        };
    }

    R operator()(Args... args) const { return invoke(*this, std::forward<Args>(args)...); }
    explicit operator bool() const { return kind != Kind::Empty; }
    const void* Target() const { return kind == Kind::Method ? target : nullptr; }

    bool operator==(const Delegate& other) const {
        if (kind != other.kind || target != other.target) return false;
        if (kind == Kind::Method || kind == Kind::Function)
            return invoke == other.invoke && std::memcmp(method, other.method, METHOD_BYTES) == 0;
        return true;
    }

private:
    static constexpr size_t METHOD_BYTES = 16;
    enum class Kind : uint8_t { Empty, Method, Function, Callable };

    Kind kind = Kind::Empty;
    void* target = nullptr;
    alignas(void*) unsigned char method[METHOD_BYTES] = {};
    R (*invoke)(const Delegate&, Args...) = nullptr;
    std::shared_ptr<std::function<R(Args...)>> closure;
};

}  // namespace engine
