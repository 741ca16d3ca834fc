#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/routine/Routine.h"
#include "engine/rx/Rx.h"
#include "support/TestWorld.h"

// Counts every allocation of this test binary, so a test can assert a stretch made none.
namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

class Busy : public Component {
public:
    float t = 0;
    void Update() override { t += Time::DeltaTime(); }
    void LateUpdate() override { GetTransform().SetLocalPosition({t, 0, 0}); }
};

Routine Waiting() {
    for (;;) co_await WaitForSeconds{1000.0f};
}

class IdleFrameTest : public testing_support::TestWorld {};

}  // namespace

TEST_F(IdleFrameTest, SteadyFramesDoNotAllocate) {
    for (int i = 0; i < 200; ++i) {
        GameObject* o = GameObject::Create("busy");
        o->AddComponent<Busy>()->StartRoutine(Waiting());
    }
    auto timer = rx::Timer(1000.0f).Subscribe([](const int64_t&) {});
    Step(5);  // warm up: starts, list growth
    const long long before = allocations.load();
    Step(120);
    EXPECT_EQ(allocations.load() - before, 0);
}
