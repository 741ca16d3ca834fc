#pragma once
// Console command of the cameras: camera.
#include "console/Console.h"

namespace engine {
class Engine;
}

namespace holdout {

void RegisterCameraCommands(Console& console, engine::Engine& engine);

}  // namespace holdout
