/*
 * Hands enable changes to the current engine's Lifecycle, which gets the component and the wanted
 * value.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool value) { Engine::Current().GetLifecycle().SetComponentEnabled(*this, value); }

}  // namespace engine
