/*
 * Feeds a software stick to SDL as a virtual game controller. The open joystick handle is the only
 * state: Plug sets it, SetStick writes through it and Unplug clears it, so repeated plugging or
 * unplugging does nothing.
 */
#include "engine/input/VirtualGamepad.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

Sint16 AxisValue(float v) {
    const float f = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
    return static_cast<Sint16>(f * 32767.0f);
}

}  // namespace

bool VirtualGamepad::Plug() {
    if (joystick) return true;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual gamepad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        Log::Error(std::string("No virtual gamepad: ") + SDL_GetError() + " (open the window first).");
        return false;
    }
    joystick = SDL_JoystickOpen(index);
    if (!joystick) {
        Log::Error(std::string("No virtual gamepad: ") + SDL_GetError());
        // Without an open handle Unplug would return early and leave the device attached, so it is
        // detached here.
        SDL_JoystickDetachVirtual(index);
        return false;
    }
    return true;
}

void VirtualGamepad::Unplug() {
    if (!joystick) return;
    auto* stick = static_cast<SDL_Joystick*>(joystick);
    // Read before closing, while the handle is still valid. Device indices shift as other pads
    // come and go, so the loop looks up the current index by this ID.
    const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
    SDL_JoystickClose(stick);
    joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            return;
        }
}

void VirtualGamepad::SetStick(float x, float y) {
    if (!joystick) return;
    auto* stick = static_cast<SDL_Joystick*>(joystick);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, AxisValue(x));
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, AxisValue(-y));  // pads count y downwards
}

}  // namespace engine
