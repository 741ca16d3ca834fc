/*
 * Runs particle effects through frames of a test world and checks particle counts, playing state
 * and the stop action against hand-worked times. Burst hands out an effect on an inactive object;
 * a test finishes the setup, enables the object or calls Play, then steps past the moments where
 * something changes.
 */
#include "engine/anim/ParticleEffect.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class ParticleEffectTest : public testing_support::TestWorld {
protected:
    ParticleEffect* Burst(const char* name) {
        GameObject* o = GameObject::Create(name);
        // Inactive before the component is added, so playOnAwake cannot start the effect until its
        // fields are set.
        o->SetActive(false);
        auto* p = o->AddComponent<ParticleEffect>();
        p->loop = false;
        p->duration = 1.0f;
        p->emissionRate = 0.0f;
        p->startLifetime = 0.5f;
        p->bursts.push_back({0.0f, 5});
        // 50 particles against a cap of 20; by 0.75 s the first burst, dead at 0.5 s, takes no
        // room under the cap.
        p->bursts.push_back({0.75f, 50});
        p->maxParticles = 20;
        return p;
    }
};

}  // namespace

TEST_F(ParticleEffectTest, OneShotBurstsPlayOutAndRunTheStopAction) {
    ParticleEffect* p = Burst("explosion");
    p->stopAction = ParticleStopAction::Deactivate;
    p->GetGameObject().SetActive(true);  // plays on enable
    EXPECT_TRUE(p->IsPlaying());
    Step();
    EXPECT_EQ(p->ParticleCount(), 5);
    StepSeconds(0.5f);
    EXPECT_EQ(p->ParticleCount(), 0) << "lifetime 0.5 s";
    StepSeconds(0.3f);
    EXPECT_EQ(p->ParticleCount(), 20) << "the second burst is capped at maxParticles";
    // About 1.1 s in: past the 1 s duration, but the second burst, born at 0.75 s, lives until
    // 1.25 s, so the stop action has to wait.
    StepSeconds(0.3f);
    EXPECT_FALSE(p->IsPlaying()) << "duration over";
    EXPECT_TRUE(p->IsAlive());
    EXPECT_TRUE(p->GetGameObject().ActiveSelf());
    StepSeconds(0.5f);
    EXPECT_FALSE(p->IsAlive());
    EXPECT_FALSE(p->GetGameObject().ActiveSelf()) << "stop action once the last particle died";
}

TEST_F(ParticleEffectTest, StopClearAndPlayWithChildren) {
    ParticleEffect* flame = Burst("flame");
    flame->loop = true;
    flame->emissionRate = 60.0f;
    flame->playOnAwake = false;
    GameObject* child = GameObject::Create("sparks", &flame->GetGameObject().GetTransform());
    auto* sparks = child->AddComponent<ParticleEffect>();
    sparks->playOnAwake = false;
    flame->GetGameObject().SetActive(true);
    EXPECT_FALSE(flame->IsPlaying());

    flame->Play();
    EXPECT_TRUE(sparks->IsPlaying()) << "children play along";
    StepSeconds(2.0f);
    EXPECT_TRUE(flame->IsPlaying()) << "a looping effect goes on";
    EXPECT_GT(flame->ParticleCount(), 0);

    flame->Stop();
    EXPECT_FALSE(flame->IsPlaying()) << "stopped at once, so the next Play restarts it";
    EXPECT_FALSE(sparks->IsPlaying());
    EXPECT_TRUE(flame->IsAlive());
    // Stop leaves the living particles to age; Clear removes them.
    flame->Clear();
    EXPECT_FALSE(flame->IsAlive());

    E().GetClock().SetTimeScale(0.0f);
    flame->useUnscaledTime = true;
    flame->Play(false);
    Step();
    EXPECT_EQ(flame->ParticleCount(), 6) << "burst of 5 and one frame of 60 per second, on real time while paused";
}
