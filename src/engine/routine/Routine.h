#pragma once
// Routines: C++20 coroutines hosted by a component and stepped by the frame loop.
//
//   Routine Blink(Light& l) {
//       for (;;) { l.Toggle(); co_await WaitForSeconds{0.5f}; }
//   }
//   StartRoutine(host, Blink(light));
//
// A routine runs synchronously until its first wait. Waits: game seconds, real seconds,
// end of frame, next frame, until a condition, another routine. No wait ends in the
// frame it began, except the end-of-frame wait; so a wait shorter than one frame ends
// at the next frame. A routine ends when it returns, is stopped, or its host is disabled.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

struct WaitForSeconds {
    float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
struct WaitForEndOfFrame {};
struct NextFrame {};
// A condition polled once a frame. It is held inline and must be trivially copyable (capture
// pointers, references and plain values: [this], [&]): g++ 12 destroys the temporaries of a
// co_await twice when a suspended routine is stopped, which is harmless only for trivial ones.
class WaitUntil {
public:
    template <typename F, typename C = std::remove_cvref_t<F>,
              typename = std::enable_if_t<!std::is_same_v<C, WaitUntil> && std::is_invocable_r_v<bool, C&>>>
    WaitUntil(F&& condition) {  // NOLINT: converts from a lambda on purpose
        static_assert(std::is_trivially_copyable_v<C> && std::is_trivially_destructible_v<C>,
                      "WaitUntil conditions capture only pointers, references and plain values");
        static_assert(sizeof(C) <= sizeof(storage) && alignof(C) <= alignof(std::max_align_t),
                      "WaitUntil condition captures too much; capture a pointer to the state instead");
        std::memcpy(storage, static_cast<const void*>(std::addressof(condition)), sizeof(C));
        call = [](const unsigned char* s) -> bool { return (*std::launder(reinterpret_cast<const C*>(s)))(); };
    }
    bool operator()() const { return call(storage); }

private:
    bool (*call)(const unsigned char*) = nullptr;
    alignas(std::max_align_t) unsigned char storage[48] = {};
};

enum class WaitKind : uint8_t { None, GameSeconds, RealSeconds, EndOfFrame, NextFrame, Until, Child };

class Routine;

class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsValid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(uint32_t value) : id(value) {}
    uint32_t id = 0;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeAt = 0.0;
        uint64_t waitFrame = 0;
        const WaitUntil* condition = nullptr;
        uint32_t entry = 0;  // scheduler entry running this routine

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            promise_type* promise;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(const WaitForSeconds& w);
        Awaiter await_transform(const WaitForSecondsRealtime& w);
        Awaiter await_transform(WaitForEndOfFrame);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(const WaitUntil& w);

        struct ChildAwaiter {
            promise_type* promise;
            bool finished;
            bool await_ready() const noexcept { return finished; }
            void await_suspend(Handle) const noexcept {}
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle) handle.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    explicit operator bool() const { return static_cast<bool>(handle); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle(h) {}
    Handle Release() { return std::exchange(handle, {}); }
    Handle handle;
};

}  // namespace engine
