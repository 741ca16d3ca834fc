#pragma once
// The order of one frame. Every system runs in exactly one of these phases;
// nothing else steps the world.
//
//   Input       injected pointer, key and stick events reach the event system and joystick
//   Update      pending Start calls, then Update of every running component
//   Routines    routines whose wait ended (game, real, next frame, until); rx timers
//   Tweens      game-time tweens, then real-time tweens (delayed calls included)
//   Animation   animators, particle and line stand-ins
//   Navigation  crowd agents
//   Physics     collider sync from transforms, physics step, trigger and contact callbacks
//   LateUpdate  LateUpdate of every running component; cameras follow here
//   Render      draw (window only)
//   Audio       mixer and device
//   EndOfFrame  routines waiting for the end of the frame
//   Destroy     deferred destroys, then a pending scene load
#include <cstdint>

namespace engine {

enum class FramePhase : uint8_t {
    Input,
    Update,
    Routines,
    Tweens,
    Animation,
    Navigation,
    Physics,
    LateUpdate,
    Render,
    Audio,
    EndOfFrame,
    Destroy,
    COUNT
};

constexpr uint32_t PhaseBit(FramePhase phase) { return 1u << static_cast<uint32_t>(phase); }

}  // namespace engine
