/*
 * Turns each static call into a HapticEvent and passes it through Send, which stamps the time and
 * gives it to the back end held by the current engine's HapticsSystem. Feedback and vibration look
 * at the system's active flag first, while the stops go out regardless. Two tables indexed by
 * feedback kind supply the names and the rumble patterns.
 */
#include "engine/platform/Haptics.h"

#include <array>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Indexed by the enum's value, so the order must follow HapticFeedback. Too few entries would
// still compile and leave null pointers at the end.
constexpr std::array<const char*, static_cast<size_t>(HapticFeedback::COUNT)> NAMES = {
    "Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
    "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact",
};

// Same order as the enum; each row is low strength, high strength, milliseconds.
constexpr std::array<HapticPattern, static_cast<size_t>(HapticFeedback::COUNT)> PATTERNS = {{
    {0.0f, 0.35f, 20},  // Selection
    {0.3f, 0.6f, 120},  // Success
    {0.5f, 0.5f, 180},  // Warning
    {0.8f, 0.4f, 300},  // Failure
    {0.2f, 0.4f, 30},   // LightImpact
    {0.5f, 0.5f, 45},   // MediumImpact
    {0.9f, 0.6f, 60},   // HeavyImpact
    {0.3f, 1.0f, 25},   // RigidImpact
    {0.6f, 0.1f, 70},   // SoftImpact
}};

HapticsSystem& System() { return Engine::Current().GetSubsystem<HapticsSystem>(); }

// Takes the event by value, so the time is stamped on a copy just before it goes out.
void Send(HapticEvent event) {
    event.realTime = Engine::Current().GetClock().UnscaledTime();
    System().Backend().Play(event);
}

}  // namespace

const char* HapticFeedbackName(HapticFeedback kind) {
    const auto i = static_cast<size_t>(kind);
    return i < NAMES.size() ? NAMES[i] : "Unknown";
}

// Needs an exact, case-sensitive match; out stays untouched when there is none.
bool HapticFeedbackFromName(std::string_view name, HapticFeedback& out) {
    for (size_t i = 0; i < NAMES.size(); ++i) {
        if (name == NAMES[i]) {
            out = static_cast<HapticFeedback>(i);
            return true;
        }
    }
    return false;
}

void HapticsRecorder::Play(const HapticEvent& event) {
    // Drops the oldest 512 at once when 1024 are held, so the shifting is not paid on every call.
    // The list then holds 513 after the push, while total keeps counting.
    if (events.size() >= MAX_EVENTS) events.erase(events.begin(), events.begin() + MAX_EVENTS / 2);
    events.push_back(event);
    ++total;
}

size_t HapticsRecorder::Count(HapticEventKind kind) const {
    size_t n = 0;
    for (const auto& e : events) n += e.kind == kind ? 1 : 0;
    return n;
}

// Starting with a recorder means Backend() has something to dereference from the outset.
HapticsSystem::HapticsSystem() : backend(std::make_unique<HapticsRecorder>()) {}

HapticsSystem::~HapticsSystem() = default;

void HapticsSystem::SetBackend(std::unique_ptr<HapticsBackend> value) {
    backend = value ? std::move(value) : std::make_unique<HapticsRecorder>();
}

HapticsRecorder* HapticsSystem::Recorder() { return dynamic_cast<HapticsRecorder*>(backend.get()); }

HapticPattern Haptics::PatternOf(HapticFeedback kind) {
    const auto i = static_cast<size_t>(kind);
    return i < PATTERNS.size() ? PATTERNS[i] : HapticPattern{};
}

void Haptics::Play(HapticFeedback kind) {
    if (!System().active) return;
    HapticEvent e;
    e.kind = HapticEventKind::Feedback;
    e.feedback = kind;
    e.pattern = PatternOf(kind);
    Send(e);
}

void Haptics::Vibrate() {
    if (!System().active) return;
    HapticEvent e;
    e.kind = HapticEventKind::Vibrate;
    e.pattern = VIBRATE_PATTERN;
    Send(e);
}

void Haptics::StopAll(bool alsoRumble) {
    HapticEvent e;
    e.kind = HapticEventKind::StopAll;
    e.alsoRumble = alsoRumble;
    Send(e);
}

void Haptics::StopContinuous(bool alsoRumble) {
    HapticEvent e;
    e.kind = HapticEventKind::StopContinuous;
    e.alsoRumble = alsoRumble;
    Send(e);
}

bool Haptics::IsActive() { return System().active; }

void Haptics::SetActive(bool value) {
    HapticsSystem& s = System();
    // Setting the same value again does nothing, so switching off twice sends one stop.
    if (s.active == value) return;
    s.active = value;
    if (!value) StopAll(true);
}

}  // namespace engine
