#pragma once
// Per-type state of the component singletons. It belongs to one engine boot: a new
// engine (a test, a restart) starts from a clean state.
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace foundation_detail {

template <typename T>
struct SingletonState {
    engine::Ref<T> instance;
    bool applicationIsQuitting = false;
    std::mutex lock;
    uint64_t engineSerial = 0;

    static SingletonState& Get() {
        static SingletonState state;
        const uint64_t serial = engine::Engine::HasCurrent() ? engine::Engine::Current().Serial() : 0;
        if (state.engineSerial != serial) {
            state.instance.Reset();
            state.applicationIsQuitting = false;
            state.engineSerial = serial;
        }
        return state;
    }
};

}  // namespace foundation_detail
