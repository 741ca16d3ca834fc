#pragma once
// Static state that belongs to one engine boot: a new engine (a test, a restart) reads it
// fresh, as the component singletons do, so nothing leaks from one run into the next.
#include <cstdint>

#include "engine/core/Engine.h"

template <typename T>
class EngineScoped {
public:
    T& Get() {
        const uint64_t serial = engine::Engine::HasCurrent() ? engine::Engine::Current().Serial() : 0;
        if (serial != engineSerial) {
            value = T{};
            engineSerial = serial;
        }
        return value;
    }

private:
    T value{};
    uint64_t engineSerial = 0;
};
