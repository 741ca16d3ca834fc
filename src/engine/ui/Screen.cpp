/*
 * Keeps the screen state as a subsystem of the current engine, which the static functions look up
 * through Get on each call. A new resolution, safe area or orientation raises the version, while
 * setting the same value again leaves it alone, so a reader can compare versions instead of
 * values.
 */
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

Rect Clip(const Rect& r, int w, int h) {
    const float x0 = std::clamp(r.x, 0.0f, static_cast<float>(w));
    const float y0 = std::clamp(r.y, 0.0f, static_cast<float>(h));
    // The right edge is clamped from x0 upwards, so an area wholly off the screen ends with width
    // 0, not a negative one. On a screen 540 wide, x 500 with width 100 becomes x 500 with width
    // 40.
    const float x1 = std::clamp(r.x + r.width, x0, static_cast<float>(w));
    const float y1 = std::clamp(r.y + r.height, y0, static_cast<float>(h));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Screen& Screen::Get() { return Engine::Current().GetSubsystem<Screen>(); }

int Screen::Width() { return Get().width; }
int Screen::Height() { return Get().height; }
Rect Screen::SafeArea() { return Get().safeArea; }
ScreenOrientation Screen::Orientation() { return Get().orientation; }
float Screen::Dpi() { return Get().dpi; }
uint32_t Screen::Version() { return Get().version; }

bool Screen::SetResolution(int w, int h) {
    if (w < 1 || h < 1) {
        Log::Error("Screen: a resolution of " + std::to_string(w) + " x " + std::to_string(h) +
                   " pixels was refused; both sides must be at least 1.");
        return false;
    }
    Screen& s = Get();
    if (s.width == w && s.height == h) return true;
    s.width = w;
    s.height = h;
    s.safeArea = s.safeAreaFull ? Rect{0, 0, static_cast<float>(w), static_cast<float>(h)} : Clip(s.safeArea, w, h);
    ++s.version;
    return true;
}

void Screen::SetSafeArea(const Rect& area) {
    Screen& s = Get();
    const bool finite =
        std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) && std::isfinite(area.height);
    const Rect clipped =
        finite ? Clip(area, s.width, s.height) : Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    // Updated before the early return: after a resize has clipped a partial area to exactly the
    // whole screen, setting that same area again must still mark it as full, so that it grows with
    // later resizes.
    s.safeAreaFull = clipped == Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    if (clipped == s.safeArea) return;
    s.safeArea = clipped;
    ++s.version;
}

void Screen::SetOrientation(ScreenOrientation value) {
    Screen& s = Get();
    if (s.orientation == value) return;
    s.orientation = value;
    ++s.version;
}

void Screen::SetDpi(float value) {
    if (value > 0.0f && std::isfinite(value)) Get().dpi = value;
}

}  // namespace engine
