#pragma once
// The tutorial overlay: its hints, arrows and transparent panel on a canvas over the HUD, the
// arrow to the gun station in the world. `manager` is the HUD whose play and inventory buttons
// the steps show and hide; skipTutorial comes from the design data.
#include "engine/core/Prefab.h"

class UIManager;

namespace TutorialPrefab {
engine::Prefab Make(UIManager* manager);
}
