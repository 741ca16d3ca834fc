#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/audio/SdlAudioDevice.h"

using engine::SdlAudioDevice;

TEST(SdlAudioDeviceTest, ABurstOfFramesNeverQueuesMoreThanThreeLatencyTargets) {
    // SDL's dummy driver plays the queue in real time without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = SdlAudioDevice::Open(44100);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(device);
    const uint32_t target = 44100 / 20, ceiling = 3 * target;  // 50 ms ahead, never over 150 ms
    std::vector<float> mix;
    uint32_t most = 0;
    for (int i = 0; i < 60; ++i) {  // a second of steps at once, as "step 1" runs them in a window
        mix.assign(device->FramesWanted(1.0f / 60.0f), 0.0f);
        device->Submit(mix);
        most = std::max(most, device->QueuedFrames());
    }
    EXPECT_LE(most, ceiling) << "the queue would lag the game by what it holds";
    EXPECT_GE(device->QueuedFrames(), target) << "and it still holds the latency target";
}
