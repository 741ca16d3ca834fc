#pragma once
// Where haptic requests go. The recorder keeps them for tests and the console; the
// gamepad rumble back end (window build) plays each pattern on the pad's two motors.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class HapticFeedback : uint8_t {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    COUNT
};

const char* HapticFeedbackName(HapticFeedback kind);
// "Selection", "LightImpact", ...; false when the name is unknown.
bool HapticFeedbackFromName(std::string_view name, HapticFeedback& out);

// Two-motor rumble: low (heavy) and high (sharp) strengths 0 to 1 for a duration.
struct HapticPattern {
    float low = 0.0f;
    float high = 0.0f;
    uint32_t milliseconds = 0;
};

enum class HapticEventKind : uint8_t { Feedback, Vibrate, StopAll, StopContinuous };

struct HapticEvent {
    HapticEventKind kind = HapticEventKind::Feedback;
    HapticFeedback feedback = HapticFeedback::Selection;  // for Feedback
    HapticPattern pattern;                                // for Feedback and Vibrate
    bool alsoRumble = false;                              // for the stops
    double realTime = 0.0;
};

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual const char* Name() const = 0;
    virtual void Play(const HapticEvent& event) = 0;
};

// Keeps the latest MAX_EVENTS requests (a long run drops the oldest) and a running total.
class HapticsRecorder final : public HapticsBackend {
public:
    static constexpr size_t MAX_EVENTS = 1024;

    const char* Name() const override { return "recorder"; }
    void Play(const HapticEvent& event) override;
    const std::vector<HapticEvent>& Events() const { return events; }
    size_t Count(HapticEventKind kind) const;
    uint64_t Total() const { return total; }
    void Clear() { events.clear(); }

private:
    std::vector<HapticEvent> events;
    uint64_t total = 0;
};

}  // namespace engine
