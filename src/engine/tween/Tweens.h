#pragma once
// Ready-made tweens on transforms and colours. Each targets its object, so it dies
// with it; the start value is read when the tween begins (after any delay).
#include <functional>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

Tween DoMove(Transform& t, const glm::vec3& to, float duration);
Tween DoMoveX(Transform& t, float to, float duration);
Tween DoMoveY(Transform& t, float to, float duration);
Tween DoMoveZ(Transform& t, float to, float duration);
Tween DoLocalMove(Transform& t, const glm::vec3& to, float duration);
Tween DoLocalMoveX(Transform& t, float to, float duration);
Tween DoLocalMoveY(Transform& t, float to, float duration);
Tween DoLocalMoveZ(Transform& t, float to, float duration);
Tween DoScale(Transform& t, const glm::vec3& to, float duration);
Tween DoScale(Transform& t, float to, float duration);
Tween DoRotate(Transform& t, const glm::vec3& eulerDegrees, float duration);
Tween DoLocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration);
Tween DoRotateQuaternion(Transform& t, const glm::quat& to, float duration);
// Random jolts around the start position that fade out; ends back at the start.
Tween DoShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);

// Value tweens of other types; the getter runs when the tween begins.
Tween ToVector(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, const glm::vec3& end,
               float duration);
Tween ToVector2(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter, const glm::vec2& end,
                float duration);
Tween ToQuaternion(std::function<glm::quat()> getter, std::function<void(const glm::quat&)> setter,
                   const glm::quat& end, float duration);
Tween ToColor(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& end,
              float duration);
// Alpha only.
Tween DoFade(std::function<Color()> getter, std::function<void(const Color&)> setter, float alpha, float duration);

namespace detail {
// Colour access through a Ref: a tween driven after its target is gone touches nothing.
template <typename G>
auto ColorGetter(Ref<G> ref) {
    return [ref] { return ref ? ref->GetColor() : Color(); };
}
template <typename G>
auto ColorSetter(Ref<G> ref) {
    return [ref](const Color& c) {
        if (G* g = ref.Get()) g->SetColor(c);
    };
}
}  // namespace detail

// Any engine object with GetColor/SetColor (graphics, materials): colour and fade tweens
// that die with it.
template <typename G>
Tween DoColor(G& graphic, const Color& end, float duration) {
    static_assert(std::is_base_of_v<Object, G>, "colour tweens target engine objects");
    const Ref<G> ref(&graphic);
    return ToColor(detail::ColorGetter(ref), detail::ColorSetter(ref), end, duration).SetTarget(&graphic);
}
template <typename G>
Tween DoFade(G& graphic, float alpha, float duration) {
    static_assert(std::is_base_of_v<Object, G>, "fade tweens target engine objects");
    const Ref<G> ref(&graphic);
    return DoFade(detail::ColorGetter(ref), detail::ColorSetter(ref), alpha, duration).SetTarget(&graphic);
}

}  // namespace engine
