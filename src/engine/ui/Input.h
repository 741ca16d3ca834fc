#pragma once
// Input of one engine, from the window or injected headless (console, bot, tests): pointer
// events in screen pixels (origin lower-left, y up) and key events, queued until the next
// Input phase. There, in order: key states advance (down/up flags last exactly that frame),
// the key events are raised, then each pointer event goes to the event system. Positions of
// held pointers are readable as touches. A steady frame without input allocates nothing.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Subsystem.h"

namespace engine {

enum class PointerPhase : uint8_t { Down, Move, Up, Cancel };

struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    PointerPhase phase = PointerPhase::Down;
};

// The keys the game and the window use; Escape is the phone's back key.
enum class Key : uint8_t {
    Unknown, Escape, Enter, Space, Tab, Backspace,
    Up, Down, Left, Right,
    A, D, S, W, Q, E, R, F, P, M,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4,
    COUNT
};

struct Touch {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    PointerPhase phase = PointerPhase::Down;
};

class Input final : public Subsystem {
public:
    static constexpr uint32_t STEPS = StepBit(FrameStep::InputEvents);
    static constexpr int MAX_POINTERS = 10;

    static Input& Get();

    void InjectPointer(const PointerEvent& e);
    void InjectPointer(int pointerId, PointerPhase phase, const glm::vec2& position) {
        InjectPointer(PointerEvent{pointerId, position, phase});
    }
    void InjectKey(Key key, bool down);

    static bool GetKey(Key key);      // held
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKeyUp(Key key);    // went up this frame
    static int TouchCount();
    static Touch GetTouch(int index);  // index below TouchCount

    Event<Key> keyDown;
    Event<Key> keyUp;

    void OnFrameStep(FrameStep phase) override;

private:
    struct KeyEvent {
        Key key;
        bool down;
    };
    void TrackTouch(const PointerEvent& e);

    std::vector<PointerEvent> pointerQueue;
    std::vector<PointerEvent> pointerFrame;
    std::vector<KeyEvent> keyQueue;
    std::vector<KeyEvent> keyFrame;
    std::array<bool, static_cast<size_t>(Key::COUNT)> held{};
    std::array<bool, static_cast<size_t>(Key::COUNT)> wentDown{};
    std::array<bool, static_cast<size_t>(Key::COUNT)> wentUp{};
    std::array<Touch, MAX_POINTERS> touches{};
    int touchCount = 0;
};

}  // namespace engine
