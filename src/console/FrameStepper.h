#pragma once
// How console commands advance the game by whole fixed frames. Headless (and by default)
// these are plain fixed steps; the window runner installs its own runner, which skips
// drawing frames nobody sees and keeps listening to the window, so the commands never
// need to know whether there is one.
#include <cstdint>
#include <functional>

namespace engine {
class Engine;
}

namespace holdout {

class FrameStepper {
public:
    // Runs up to `frames` fixed frames and returns how many ran.
    using Runner = std::function<int64_t(int64_t frames)>;

    explicit FrameStepper(engine::Engine& stepped) : engine(stepped) {}

    // Stops early, before the next frame, once the application has been asked to quit.
    int64_t Run(int64_t frames);
    // Empty restores the plain fixed steps.
    void SetRunner(Runner value) { runner = std::move(value); }
    bool HasRunner() const { return static_cast<bool>(runner); }

    // The headless way: one fixed step after another until done or quit.
    static int64_t RunPlain(engine::Engine& engine, int64_t frames);

private:
    engine::Engine& engine;
    Runner runner;
};

}  // namespace holdout
