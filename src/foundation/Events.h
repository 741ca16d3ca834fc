#pragma once
// Typed one-argument events that components expose as fields. Listeners bound by a
// scene builder are persistent; run-time ones can be removed one by one or all at once.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"

namespace engine {
class Collider;
class Collision;
class GameObject;
}  // namespace engine

using EventBool = engine::Event<bool>;
using EventCollider = engine::Event<engine::Collider&>;
using EventCollision = engine::Event<engine::Collision&>;
using EventFloat = engine::Event<float>;
using EventSceneObject = engine::Event<engine::GameObject*>;
using EventInt = engine::Event<int32_t>;
using EventLong = engine::Event<int64_t>;
using EventString = engine::Event<const std::string&>;
using EventVec2 = engine::Event<glm::vec2>;
// Parameterless events (onStartGame, onPauseGame, ...).
using EventVoid = engine::Event<>;
