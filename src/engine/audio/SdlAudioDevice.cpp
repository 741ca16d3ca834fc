#include "engine/audio/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {
namespace {
// Queue this much ahead so a late frame does not starve the device.
constexpr double LATENCY_SECONDS = 0.05;
// Never hold more than this: what was queued beyond it plays that much behind the game.
constexpr double CEILING_SECONDS = 3 * LATENCY_SECONDS;
}  // namespace

namespace {

// Asking the sound libraries on a machine without sound fills the terminal with their
// complaints; look for a sound server or card first.
bool SoundLikelyPresent() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A driver named by hand (dummy, disk) needs no card.
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER") || std::getenv("PIPEWIRE_REMOTE")) return true;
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
    uint32_t queued = QueuedFrames();
    const auto target = static_cast<uint32_t>(LATENCY_SECONDS * rate);
    const auto ceiling = static_cast<uint32_t>(CEILING_SECONDS * rate);
    if (queued + frames > ceiling) {
        // Frames came faster than the device plays (a burst of steps): drop the backlog, so
        // the sound goes on with the game instead of lagging behind it from now on.
        SDL_ClearQueuedAudio(device);
        queued = 0;
        if (frames > ceiling) frames = ceiling;
    }
    if (queued + frames < target) frames = target - queued;
    return frames;
}

uint32_t SdlAudioDevice::QueuedFrames() const {
    return static_cast<uint32_t>(SDL_GetQueuedAudioSize(device) / sizeof(float));
}

void SdlAudioDevice::Submit(std::span<const float> frames) {
    if (frames.empty()) return;
    SDL_QueueAudio(device, frames.data(), static_cast<Uint32>(frames.size_bytes()));
}

}  // namespace engine
