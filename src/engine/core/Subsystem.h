#pragma once
// Engine modules (physics, navigation, audio, ...) are subsystems: created on first use,
// owned by the engine, stepped in the phases they name.
#include <cstdint>

#include "engine/core/FrameOrder.h"

namespace engine {

class Scene;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void OnPhase(FramePhase /*phase*/) {}
    // Called before the objects of a scene are destroyed by an unload.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

}  // namespace engine
