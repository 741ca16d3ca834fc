#pragma once
// The order of one frame. Every system runs in exactly one step of this table and steps run
// in table order, whatever order the systems were made in; nothing else steps the world.
//
//   phase        step                 who
//   Input        ApplicationEvents    pause, focus and quit notices, reachability
//                InputEvents          key states, the move axis, queued pointer events to the UI
//   Update       Starts               pending Start calls
//                Updates              Update of every running component
//   Routines     Routines             routines whose wait ended (game, real, next frame, until)
//                Timers               rx timers
//   Tweens       Tweens               game-time tweens, then real-time ones (delayed calls too)
//   Animation    Animators            animators, particle effects, skeleton animation
//   Navigation   Crowd                crowd agents
//   Physics      Physics              collider sync, physics step, trigger and contact callbacks
//   LateUpdate   LateUpdates          LateUpdate of every running component
//                Cameras              cameras follow their targets
//                UiLayout             layout groups and canvases settle for drawing and hits
//   Render       Render               draw (window only)
//   Audio        Audio                mixer and device
//   EndOfFrame   EndOfFrameRoutines   routines waiting for the end of the frame
//   Destroy      Destroys             deferred destroys
//                SceneLoads           background loads, then a pending scene load
#include <cstddef>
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

enum class FrameStep : uint8_t {
    ApplicationEvents,
    InputEvents,
    Starts,
    Updates,
    Routines,
    Timers,
    Tweens,
    Animators,
    Crowd,
    Physics,
    LateUpdates,
    Cameras,
    UiLayout,
    Render,
    Audio,
    EndOfFrameRoutines,
    Destroys,
    SceneLoads,
    COUNT
};

constexpr FramePhase PhaseOf(FrameStep step) {
    constexpr FramePhase TABLE[] = {
        FramePhase::Input,      FramePhase::Input,    FramePhase::Update,     FramePhase::Update,
        FramePhase::Routines,   FramePhase::Routines, FramePhase::Tweens,     FramePhase::Animation,
        FramePhase::Navigation, FramePhase::Physics,  FramePhase::LateUpdate, FramePhase::LateUpdate,
        FramePhase::LateUpdate, FramePhase::Render,   FramePhase::Audio,      FramePhase::EndOfFrame,
        FramePhase::Destroy,    FramePhase::Destroy,
    };
    static_assert(sizeof(TABLE) / sizeof(TABLE[0]) == static_cast<size_t>(FrameStep::COUNT));
    return TABLE[static_cast<size_t>(step)];
}

const char* FrameStepName(FrameStep step);

// A subsystem names the steps it runs in with `static constexpr uint32_t STEPS`.
constexpr uint32_t StepBit(FrameStep step) { return 1u << static_cast<uint32_t>(step); }
static_assert(static_cast<uint32_t>(FrameStep::COUNT) <= 32);

}  // namespace engine
