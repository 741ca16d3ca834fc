/*
 * Replaces the global operator new of the test binary with a counting one, then steps a warmed-up
 * world and expects the count to stand still. Each test builds its objects, steps some frames so
 * lists and buffers reach their working size, reads the counter, steps 120 more frames and reads
 * it again. The counter belongs to the whole process and is not reset between tests, so just the
 * difference of two readings has a meaning.
 */
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/platform/Application.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/rx/Rx.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

// Counts every allocation of this test binary, so a test can assert a stretch made none.
namespace {
std::atomic<long long> allocations{0};
}

// The replacements pair malloc with free; GCC cannot see through the inlined new/delete
// pairs under the sanitizer build and warns of a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    // The default operator new[] forwards to this function, so plain array allocations are counted
    // as well.
    ++allocations;
    // malloc(0) may return null, which would be taken for a failure and throw, so a request for
    // zero bytes asks for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

// Gives each frame real work: x follows the summed frame time, so the transform changes whenever
// time advances.
class Busy : public Component {
public:
    float t = 0;
    void Update() override { t += Time::DeltaTime(); }
    void LateUpdate() override { GetTransform().SetLocalPosition({t, 0, 0}); }
};

Routine Waiting() {
    // The 125 frames stepped by the test would have to last 8 seconds each to end this wait, so
    // the routine stays suspended while it is measured.
    for (;;) co_await WaitForSeconds{1000.0f};
}

class IdleFrameTest : public testing_support::TestWorld {};

}  // namespace

TEST_F(IdleFrameTest, SteadyFramesDoNotAllocate) {
    for (int i = 0; i < 200; ++i) {
        GameObject* o = GameObject::Create("busy");
        engine::StartRoutine(*o->AddComponent<Busy>(), Waiting());
    }
    auto timer = rx::Timer(1000.0f).Subscribe([](const int64_t&) {});
    Step(5);  // warm up: starts, list growth
    // Read after the warm-up, since the first frames may allocate. The second reading is taken
    // before the assertion does any work of its own, so the assertion does not count against the
    // frames.
    const long long before = allocations.load();
    Step(120);
    EXPECT_EQ(allocations.load() - before, 0);
}

namespace {

class MixingDevice final : public engine::AudioDevice {
public:
    const char* Name() const override { return "mixing"; }
    uint32_t SampleRate() const override { return 44100; }
    // A fixed amount whatever time is passed in: 44100 samples a second over 60 frames a second is
    // 735.
    uint32_t FramesWanted(float) override { return 735; }
    bool WantsSamples() const override { return true; }
};

}  // namespace

// Sound, cameras and the application service step every frame too.
TEST_F(IdleFrameTest, SoundCamerasAndApplicationDoNotAllocate) {
    auto& audio = E().GetSubsystem<AudioSystem>();
    // 44100 samples at 44100 Hz make one second of a single channel. The mixing device asks for
    // 735 * 120 = 88200 frames in the measured stretch, so looped playback has to wrap there.
    AudioClip* clip = audio.Clips().Add(AudioClip::Create("tone", std::vector<float>(44100, 0.1f), 44100));
    for (int i = 0; i < 8; ++i) {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->loop = true;
        s->Play();
        s->PlayOneShot(clip);
    }
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    GameObject* player = GameObject::Create("player");
    player->AddComponent<Busy>();
    for (int i = 0; i < 2; ++i) {
        auto* v = GameObject::Create("vcam")->AddComponent<VirtualCamera>();
        v->follow = &player->GetTransform();
        v->damping = 0.3f;
        v->priority = i;
    }
    Application::SetTargetFrameRate(60);
    for (bool mixing : {false, true}) {
        // The device is swapped before the warm-up steps, which keeps the cost of the swap and of
        // its first buffers out of the count.
        if (mixing) audio.SetDevice(std::make_unique<MixingDevice>());
        Step(5);
        const long long before = allocations.load();
        Step(120);
        EXPECT_EQ(allocations.load() - before, 0) << (mixing ? "mixing device" : "silent device");
    }
}

// Animators firing events every loop, emitting particles and a laid-out canvas, once warm.
TEST_F(IdleFrameTest, AnimationAndInterfaceFramesDoNotAllocate) {
    auto controller = std::make_shared<AnimatorController>("Walker");
    controller->AddFloat("Speed", 1.0f).AddTrigger("Hit");
    AnimatorLayerDesc& base = controller->AddLayer("Base");
    base.AddState("Walk", 0.25f).SetLoop().SetSpeedParameter("Speed").AddEvent(0.5f, "Step");
    base.AddState("Hit", 0.1f);
    // Nothing in this test sets the trigger, so the condition is there to be examined while Walk
    // goes on looping.
    base.AddTransition("Walk", "Hit").If("Hit");
    base.AddTransition("Hit", "Walk").ExitTime(1.0f);
    int steps = 0;
    for (int i = 0; i < 50; ++i) {
        GameObject* o = GameObject::Create("walker");
        auto* a = o->AddComponent<Animator>();
        a->SetController(controller);
        a->onEvent.AddListener([&steps](const AnimationEvent&) { ++steps; });
        auto* p = o->AddComponent<ParticleEffect>();
        p->emissionRate = 30.0f;
        // 30 particles a second living half a second settle at about 15 for each effect, and the
        // warm-up has to last long enough to reach that.
        p->startLifetime = 0.5f;
    }
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    GameObject* row = GameObject::Create("Row", &canvas->GetTransform());
    row->AddComponent<Image>();
    row->AddComponent<HorizontalLayoutGroup>();
    for (int i = 0; i < 5; ++i) GameObject::Create("Cell", &row->GetTransform())->AddComponent<Image>();
    Step(60);  // warm up: particle storage, first layouts
    const long long before = allocations.load();
    Step(120);
    EXPECT_EQ(allocations.load() - before, 0);
    // Guards against an empty pass: without fired events, a count of zero would say nothing about
    // animators.
    EXPECT_GT(steps, 0);
}
