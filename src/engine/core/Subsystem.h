#pragma once
// Engine modules (physics, navigation, audio, ...) are subsystems: created on first use,
// owned by the engine, run in the frame steps they name (FrameOrder.h). Each step has one
// owner, so the order of a frame never depends on which module was made first.
#include <cstdint>

#include "engine/core/FrameOrder.h"

namespace engine {

class Scene;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void OnFrameStep(FrameStep /*step*/) {}
    // Called before the objects of a scene are destroyed by an unload.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    // Engine teardown, once the scenes are gone and before any subsystem is destroyed:
    // drop work that could still call into other modules.
    virtual void OnShutdown() {}
};

// A small dense number per subsystem type, so lookups index instead of searching.
uint32_t NextSubsystemTypeIndex();
template <typename T>
uint32_t SubsystemTypeIndex() {
    static const uint32_t index = NextSubsystemTypeIndex();
    return index;
}

}  // namespace engine
