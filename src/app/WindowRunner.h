#pragma once
// The windowed main loop: events in, one measured and clamped frame, draw, swap, pace
// to the target frame rate without busy waiting.
#include <string>

namespace holdout {

class App;

struct WindowRunOptions {
    std::string screenshot;  // write a PNG after `screenshotAfter` seconds and quit
    float screenshotAfter = 1.0f;
    bool console = false;     // read console commands from standard input between frames
    float maxSeconds = 0.0f;  // 0: until the window closes
};

// Returns the process exit code; -1 when no window could be opened.
int RunWindow(App& app, const WindowRunOptions& options);

}  // namespace holdout
