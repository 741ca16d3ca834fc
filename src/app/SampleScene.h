#pragma once
// The engine sample: what the engine can do, seen working until the game's scenes exist.
// A floor and walls, agents walking the navigation surface, a particle burst, a line, a
// world-space bar, and a canvas with a text, a button counting clicks and a joystick that
// moves a capsule.
namespace engine {
class Scene;
}

namespace holdout {

void BuildSampleScene(engine::Scene& scene);

}  // namespace holdout
