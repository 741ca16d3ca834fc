#pragma once
// A software gamepad that is plugged in and pulled out like a real one, so automation and
// tests can steer with a stick where no pad is attached. Needs the window open (it starts
// the game controller subsystem); unplug it before the window closes.
namespace engine {

class VirtualGamepad {
public:
    VirtualGamepad() = default;
    ~VirtualGamepad() { Unplug(); }
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    // False (with an error logged) when the pad could not be attached.
    bool Plug();
    void Unplug();
    bool IsPlugged() const { return joystick != nullptr; }
    // Left stick, -1..1 each, y up; reaches the window with its next events.
    void SetStick(float x, float y);

private:
    void* joystick = nullptr;  // SDL_Joystick, held open to move its axes
};

}  // namespace engine
