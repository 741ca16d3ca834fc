#pragma once
// The device screen: size in pixels (portrait 540 x 960 until the window says otherwise),
// the safe area not covered by notches, the orientation. Per engine; every change bumps
// Version so canvases and safe-area fitters notice.
#include <cstdint>

#include "engine/core/Subsystem.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class ScreenOrientation : uint8_t { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen final : public Subsystem {
public:
    static constexpr uint32_t STEPS = 0;
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static int Width();
    static int Height();
    static Rect SafeArea();
    static ScreenOrientation Orientation();
    static float Dpi();
    static uint32_t Version();

    // Sizes below 1 pixel are refused with an error. A safe area that covered the whole
    // screen keeps covering it; another one is clipped to the new size.
    static bool SetResolution(int width, int height);
    static void SetSafeArea(const Rect& area);  // clipped to the screen
    static void SetOrientation(ScreenOrientation value);
    static void SetDpi(float value);

private:
    static Screen& Get();

    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    Rect safeArea{0, 0, static_cast<float>(DEFAULT_WIDTH), static_cast<float>(DEFAULT_HEIGHT)};
    bool safeAreaFull = true;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    float dpi = 320.0f;
    uint32_t version = 1;
};

}  // namespace engine
