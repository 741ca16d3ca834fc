#pragma once
// Stand-in for a particle system: emission over a duration (looping or not), bursts at set
// times, particles that live `startLifetime` seconds. Headless it keeps only what a renderer
// needs to draw: each live particle's age and a seed for its direction, colour and size.
// IsPlaying is false as soon as emission is stopped; IsAlive stays true while particles remain.
// A non-looping effect stops by itself once its duration is over and its last particle died,
// then runs its stop action. Particles never outnumber maxParticles (storage reserved on play).
#include <cstdint>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Color.h"

namespace engine {

enum class ParticleStopAction : uint8_t { None, Disable, Deactivate };

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 0;
};

struct Particle {
    float age = 0.0f;
    uint32_t seed = 0;
};

class ParticleEffect final : public AnimatedComponent {
public:
    float duration = 1.0f;
    bool loop = true;
    bool playOnAwake = true;  // plays whenever the component is enabled
    float startLifetime = 1.0f;
    float startSpeed = 1.0f;
    float startSize = 0.1f;
    Color startColor = Color::White();
    float emissionRate = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
    int maxParticles = 100;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    ParticleStopAction stopAction = ParticleStopAction::None;

    // Restarts an effect that is not playing; a playing one goes on. withChildren also plays
    // (or stops, or clears) the effects of the children.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Pause();

    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return playing && !paused; }
    bool IsPaused() const { return paused; }
    bool IsAlive() const { return playing || !particles.empty(); }
    float Time() const { return time; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    uint64_t EmittedCount() const { return emitted; }  // since the last play

    void Advance(float gameDelta, float realDelta) override;

protected:
    void OnAnimatedEnable() override;
    void OnAnimatedDisable() override;

private:
    template <typename F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    void Emit(int count);

    std::vector<Particle> particles;
    float time = 0.0f;  // into the current cycle
    float emitCarry = 0.0f;
    uint64_t emitted = 0;
    bool playing = false;
    bool paused = false;
    bool freshCycle = false;
    bool winding = false;  // emission ended; the stop action waits for the last particle
};

}  // namespace engine
