#pragma once
// Wall time a frame spends in each of its steps, summed over the frames run while an engine
// writes into it (Engine::SetStepTimes). For benchmarks and the console: where a frame goes.
#include <array>
#include <cstdint>

#include "engine/core/FrameOrder.h"

namespace engine {

struct StepTimes {
    std::array<double, static_cast<size_t>(FrameStep::COUNT)> seconds{};
    uint64_t frames = 0;

    void Clear() { *this = {}; }
    double Total() const {
        double sum = 0.0;
        for (double s : seconds) sum += s;
        return sum;
    }
    double Of(FrameStep step) const { return seconds[static_cast<size_t>(step)]; }
};

}  // namespace engine
