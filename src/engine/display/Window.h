#pragma once
// The SDL2 window with an OpenGL 3.3 core context, portrait by default.
// Events are turned into plain records the app feeds to input and the application.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct WindowEvent {
    enum class Type : uint8_t {
        Quit,
        Resized,
        FocusGained,
        FocusLost,
        Minimized,
        Restored,
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        StickMoved,
        Rumble
    };
    Type type;
    int pointerId = 0;   // 0 mouse, 1.. touches
    float x = 0, y = 0;  // pixels, origin top-left; stick: -1..1
    Key key = Key::Unknown;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False (with an error logged) when no display or no GL 3.3 context is available.
    bool Open(const std::string& title, int width = 540, int height = 960);
    bool IsOpen() const { return window != nullptr; }
    void Close();

    // Drains pending events into `out` (cleared first).
    void PollEvents(std::vector<WindowEvent>& out);
    void Swap();
    int Width() const { return width; }
    int Height() const { return height; }
    // Drawable size in pixels (can differ from the window size on high-density screens).
    void DrawableSize(int& w, int& h) const;
    void SetTitle(const std::string& title);
    // Rumble on the first gamepad, when one is open; false otherwise.
    bool Rumble(float low, float high, uint32_t milliseconds);
    bool HasGamepad() const { return gamepad != nullptr; }

    static bool DisplayAvailable();

private:
    void* window = nullptr;   // SDL_Window
    void* context = nullptr;  // SDL_GLContext
    void* gamepad = nullptr;  // SDL_GameController
    int width = 0, height = 0;
    float lastStickX = 0, lastStickY = 0;
};

}  // namespace engine
