/*
 * Both components do their whole work in Awake, passing their game object to the engine.
 */
#include "foundation/korvane/DDOL.h"

#include "engine/core/World.h"

namespace Korvane {

void DDOL::Awake() { engine::DontDestroyOnLoad(GetGameObject()); }

void DontDestroyOnLoadObject::Awake() { engine::DontDestroyOnLoad(GetGameObject()); }

}  // namespace Korvane
