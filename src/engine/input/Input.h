#pragma once
// Input of one engine, from the window or injected headless (console, bot, tests): pointer
// events in screen pixels (origin lower-left, y up), key events and move values, queued until
// the next InputEvents step. There, in order: key states advance (down/up flags last exactly
// that frame), the move axis is made, the key events are raised, then each pointer event
// goes to the pointer sink (the event system). Positions of held pointers are readable as
// touches. A steady frame without input allocates nothing.
//
// The move axis is the one path from every steering device to the game: the movement keys
// held (WASD, arrows), the gamepad stick and automation (console, bot) add up, clamped to
// length 1. The on-screen joystick reads it while no finger holds it.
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
    Unknown,
    Escape,
    Enter,
    Space,
    Tab,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    A,
    D,
    S,
    W,
    Q,
    E,
    R,
    F,
    P,
    M,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    COUNT
};

struct Touch {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    PointerPhase phase = PointerPhase::Down;
};

enum class MoveSource : uint8_t { Gamepad, Automation, COUNT };

// Takes the pointer events of each frame (the interface's event system).
class PointerSink {
public:
    virtual void ProcessPointer(const PointerEvent& e) = 0;

protected:
    ~PointerSink() = default;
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
    // A source's stick value (each axis -1..1, longer vectors are shortened); it holds until
    // the source sends another. Non-finite values count as zero.
    void InjectMove(MoveSource source, glm::vec2 value);
    void SetPointerSink(PointerSink* sink) { pointerSink = sink; }
    PointerSink* GetPointerSink() const { return pointerSink; }

    static bool GetKey(Key key);      // held
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKeyUp(Key key);    // went up this frame
    static int TouchCount();
    static Touch GetTouch(int index);  // index below TouchCount
    // This frame's move axis, length at most 1.
    static glm::vec2 MoveAxis();
    glm::vec2 MoveOf(MoveSource source) const { return moves[static_cast<size_t>(source)]; }

    Event<Key> keyDown;
    Event<Key> keyUp;

    void OnFrameStep(FrameStep phase) override;

private:
    struct KeyEvent {
        Key key;
        bool down;
    };
    struct MoveEvent {
        MoveSource source;
        glm::vec2 value;
    };
    void TrackTouch(const PointerEvent& e);
    glm::vec2 KeyMove() const;

    std::vector<PointerEvent> pointerQueue;
    std::vector<PointerEvent> pointerFrame;
    std::vector<KeyEvent> keyQueue;
    std::vector<KeyEvent> keyFrame;
    std::vector<MoveEvent> moveQueue;
    std::array<glm::vec2, static_cast<size_t>(MoveSource::COUNT)> moves{};
    glm::vec2 moveAxis{0.0f};
    PointerSink* pointerSink = nullptr;
    std::array<bool, static_cast<size_t>(Key::COUNT)> held{};
    std::array<bool, static_cast<size_t>(Key::COUNT)> wentDown{};
    std::array<bool, static_cast<size_t>(Key::COUNT)> wentUp{};
    std::array<Touch, MAX_POINTERS> touches{};
    int touchCount = 0;
};

}  // namespace engine
