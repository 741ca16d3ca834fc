/*
 * Emits, ages and removes particles on a cycle clock that Advance moves forward. Play, Stop, Clear
 * and Pause change flags or the particle list, and Advance acts on the result at its next step.
 * Ending emission raises winding, which Advance holds until the list is empty and then trades for
 * the stop action. Enabling enters the effect in the draw registry; disabling takes it out and
 * drops its particles.
 */
#include "engine/anim/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawRegistry.h"

namespace engine {

namespace {

// Each step can be undone, so different inputs give different seeds.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Scratch for child walks; reused so repeated plays do not allocate.
std::vector<ParticleEffect*>& ChildScratch() {
    static std::vector<ParticleEffect*> scratch;
    return scratch;
}

}  // namespace

template <typename F>
void ParticleEffect::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    if (!GetGameObject().ActiveInHierarchy()) {
        f(*this);
        return;
    }
    auto& scratch = ChildScratch();
    const size_t base = scratch.size();  // nested walks stack on the same buffer
    GetGameObject().GetComponentsInChildren<ParticleEffect>(scratch, false);
    // Read by index, as a nested walk inside f may reallocate the buffer.
    for (size_t i = base; i < scratch.size(); ++i) f(*scratch[i]);
    scratch.resize(base);
}

void ParticleEffect::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleEffect& p) {
        // Resuming keeps the clock, the carry and the count where they were.
        if (p.paused) {
            p.paused = false;
            return;
        }
        if (p.playing) return;
        p.particles.reserve(static_cast<size_t>(std::max(0, p.maxParticles)));
        p.playing = true;
        p.time = 0.0f;
        p.emitCarry = 0.0f;
        p.emitted = 0;
        p.freshCycle = true;
        // Cancels a waiting stop action; particles left from the last play stay and go on ageing.
        p.winding = false;
    });
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
    ForSelfAndChildren(withChildren, [clear](ParticleEffect& p) {
        // An effect already fading keeps its flag, so a second Stop does not lose the stop action.
        if (p.playing) p.winding = true;
        p.playing = false;
        p.paused = false;
        if (clear) p.particles.clear();
    });
}

void ParticleEffect::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleEffect& p) { p.particles.clear(); });
}

// An effect that has stopped cannot be paused, so its last particles go on fading.
void ParticleEffect::Pause() { paused = playing; }

void ParticleEffect::OnAnimatedEnable() {
    DrawRegistry::Add(Engine::Current().GetSubsystem<DrawRegistry>().particles, this);
    if (playOnAwake) Play(false);
}

void ParticleEffect::OnAnimatedDisable() {
    DrawRegistry::Remove(Engine::Current().GetSubsystem<DrawRegistry>().particles, this);
    playing = false;
    // Disabling cancels a stop action that was still waiting.
    winding = false;
    paused = false;
    particles.clear();
}

void ParticleEffect::Emit(int count) {
    // A negative limit counts as 0, where a bare cast would give a huge size. Particles over the
    // cap are lost, and emitted does not count them.
    const size_t cap = static_cast<size_t>(std::max(0, maxParticles));
    for (int i = 0; i < count && particles.size() < cap; ++i) {
        particles.push_back({0.0f, Mix(static_cast<uint32_t>(emitted) * 2654435761u + GetInstanceId().index)});
        ++emitted;
    }
}

void ParticleEffect::Advance(float gameDelta, float realDelta) {
    if (paused) return;
    const float dt = (useUnscaledTime ? realDelta : gameDelta) * simulationSpeed;
    if (!(dt > 0.0f)) return;

    // Ageing comes before emission, so particles made in this step begin at age 0.
    for (Particle& p : particles) p.age += dt;
    std::erase_if(particles, [this](const Particle& p) { return p.age >= startLifetime; });

    if (playing) {
        const float cycle = std::max(duration, 1e-4f);
        // With duration 1, time 0.75 and dt 0.5, to is 1.25: one pass covers 0.75 to 1, then a
        // looping effect wraps and the next covers 0 to 0.25.
        float from = time;
        float to = time + dt;
        bool fresh = freshCycle;
        freshCycle = false;
        // Walk the cycles this step spans (a looping effect may wrap).
        for (int guard = 0; guard < 8; ++guard) {
            const float end = std::min(to, cycle);
            for (const ParticleBurst& b : bursts)
                if (TimelineCrossed(b.time, from, end, fresh)) Emit(b.count);
            // The fraction waits for later steps: rate 10 over 0.25 s is 2.5, so 2 are emitted and
            // 0.5 is carried.
            emitCarry += emissionRate * (end - from);
            const int n = static_cast<int>(emitCarry);
            emitCarry -= static_cast<float>(n);
            Emit(n);
            if (to < cycle) break;
            if (!loop) {
                playing = false;  // emission over; live particles fade out
                winding = true;
                to = cycle;
                break;
            }
            to -= cycle;
            from = 0.0f;
            fresh = true;
        }
        // Brings the clock back into the cycle if the pass limit cut the walk short, and to 0 when
        // a non-looping effect ends.
        time = std::fmod(to, cycle);
    }

    if (winding && particles.empty()) {
        // Dropped before the action, so it runs once per stop.
        winding = false;
        switch (stopAction) {
            case ParticleStopAction::None: break;
            case ParticleStopAction::Disable: SetEnabled(false); break;
            case ParticleStopAction::Deactivate: GetGameObject().SetActive(false); break;
        }
    }
}

}  // namespace engine
