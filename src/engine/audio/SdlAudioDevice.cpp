#include "engine/audio/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/Log.h"

namespace engine {
namespace {
// Queue this much ahead so a late frame does not starve the device.
constexpr double LATENCY_SECONDS = 0.05;
}  // namespace

namespace {

// Asking the sound libraries on a machine without sound fills the terminal with their
// complaints; look for a sound server or card first.
bool SoundLikelyPresent() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (std::getenv("PULSE_SERVER") || std::getenv("PIPEWIRE_REMOTE")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        if (fs::exists(fs::path(runtime) / "pulse" / "native", ec) || fs::exists(fs::path(runtime) / "pipewire-0", ec))
            return true;
    }
    return fs::exists("/dev/snd", ec);
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(uint32_t sampleRate) {
    if (!SoundLikelyPresent()) {
        Log::Message("No sound device found; playing silently.");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Message(std::string("No sound device (") + SDL_GetError() + "); playing silently.");
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = static_cast<int>(sampleRate);
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        Log::Message(std::string("No sound device (") + SDL_GetError() + "); playing silently.");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(id, 0);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(id, sampleRate));
}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint32_t SdlAudioDevice::FramesWanted(float realDelta) {
    const double exact = static_cast<double>(realDelta) * rate + carry;
    auto frames = static_cast<uint32_t>(std::floor(exact));
    carry = exact - frames;
    // Top the queue up to the latency target after a stall.
    const uint32_t queued = SDL_GetQueuedAudioSize(device) / sizeof(float);
    const auto target = static_cast<uint32_t>(LATENCY_SECONDS * rate);
    if (queued + frames < target) frames = target - queued;
    return frames;
}

void SdlAudioDevice::Submit(std::span<const float> frames) {
    if (frames.empty()) return;
    SDL_QueueAudio(device, frames.data(), static_cast<Uint32>(frames.size_bytes()));
}

}  // namespace engine
