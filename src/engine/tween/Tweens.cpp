/*
 * Builds each ready-made tween from two closures handed to Progress: one stores the start value
 * when the tween begins, the other writes the blend of start and end for an eased factor e. Both
 * hold the same shared start, so the begin closure has to run before the first step. Transform
 * tweens reach their object through a Ref and set it as the target; the value tweens at the end
 * work through a getter and setter and leave the target to the caller.
 */
#include "engine/tween/Tweens.h"

#include <memory>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Blends as start + (end - start) * e without clamping: from 2 to 10, e = 0.25 gives 4, and an e
// above 1 goes past the end. V therefore needs +, - and scaling by a float.
template <typename V, typename Get, typename Set>
Tween Lerped(Get get, Set set, V end, float duration) {
    // Shared on the heap because the two closures are separate objects: with a capture by value,
    // the step closure would keep its own copy and never see what the begin closure read.
    auto start = std::make_shared<V>();
    return Progress([start, end, set](float e) { set(*start + (end - *start) * e); }, duration,
                    [start, get] { *start = get(); });
}

// Transform tweens resolve through a Ref each step: a destroyed transform is left alone.
template <typename V, typename Get, typename Set>
Tween OnTransform(Transform& t, Get get, Set set, V end, float duration) {
    Ref<Transform> ref(&t);
    auto start = std::make_shared<V>();
    return Progress(
               [ref, start, end, set](float e) {
                   if (Transform* tr = ref.Get()) set(*tr, *start + (end - *start) * e);
               },
               duration,
               [ref, start, get] {
                   if (Transform* tr = ref.Get()) *start = get(*tr);
               })
        .SetTarget(&t);
}

}  // namespace

Tween DoMove(Transform& t, const glm::vec3& to, float duration) {
    return OnTransform<glm::vec3>(
        t, [](Transform& x) { return x.Position(); }, [](Transform& x, const glm::vec3& v) { x.SetPosition(v); }, to,
        duration);
}

// The setter rereads the whole vector at each step and replaces one component, so tweens on
// different axes can run together on one transform. GET and SET must name the same space, or the
// other two components would be written back in the wrong one.
#define AXIS_TWEEN(NAME, GET, SET, AXIS)                  \
    Tween NAME(Transform& t, float to, float duration) {  \
        return OnTransform<float>(                        \
            t, [](Transform& x) { return x.GET().AXIS; }, \
            [](Transform& x, float v) {                   \
                glm::vec3 p = x.GET();                    \
                p.AXIS = v;                               \
                x.SET(p);                                 \
            },                                            \
            to, duration);                                \
    }

AXIS_TWEEN(DoMoveX, Position, SetPosition, x)
AXIS_TWEEN(DoMoveY, Position, SetPosition, y)
AXIS_TWEEN(DoMoveZ, Position, SetPosition, z)
AXIS_TWEEN(DoLocalMoveX, LocalPosition, SetLocalPosition, x)
AXIS_TWEEN(DoLocalMoveY, LocalPosition, SetLocalPosition, y)
AXIS_TWEEN(DoLocalMoveZ, LocalPosition, SetLocalPosition, z)
#undef AXIS_TWEEN

Tween DoLocalMove(Transform& t, const glm::vec3& to, float duration) {
    return OnTransform<glm::vec3>(
        t, [](Transform& x) { return x.LocalPosition(); },
        [](Transform& x, const glm::vec3& v) { x.SetLocalPosition(v); }, to, duration);
}

Tween DoScale(Transform& t, const glm::vec3& to, float duration) {
    return OnTransform<glm::vec3>(
        t, [](Transform& x) { return x.LocalScale(); }, [](Transform& x, const glm::vec3& v) { x.SetLocalScale(v); },
        to, duration);
}

// Only the end is uniform: a scale of (1, 2, 1) going to 3 passes (2, 2.5, 2) at e = 0.5.
Tween DoScale(Transform& t, float to, float duration) { return DoScale(t, glm::vec3(to), duration); }

// Takes the path the numbers give, not the shortest turn: a start read as 350 with an end of 10
// passes 180 at e = 0.5.
Tween DoRotate(Transform& t, const glm::vec3& eulerDegrees, float duration) {
    // Euler values tween component-wise, like a turn written in degrees.
    return OnTransform<glm::vec3>(
        t, [](Transform& x) { return x.EulerAngles(); },
        [](Transform& x, const glm::vec3& v) { x.SetRotation(Transform::Euler(v)); }, eulerDegrees, duration);
}

Tween DoLocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration) {
    return OnTransform<glm::vec3>(
        t, [](Transform& x) { return x.LocalEulerAngles(); },
        [](Transform& x, const glm::vec3& v) { x.SetLocalRotation(Transform::Euler(v)); }, eulerDegrees, duration);
}

// Slerp follows the shorter arc and keeps the rotation at unit length, which the component-wise
// blend in OnTransform would not; hence the closures written out here.
Tween DoRotateQuaternion(Transform& t, const glm::quat& to, float duration) {
    Ref<Transform> ref(&t);
    auto start = std::make_shared<glm::quat>();
    return Progress(
               [ref, start, to](float e) {
                   if (Transform* tr = ref.Get()) tr->SetRotation(glm::slerp(*start, to, e));
               },
               duration,
               [ref, start] {
                   if (Transform* tr = ref.Get()) *start = tr->Rotation();
               })
        .SetTarget(&t);
}

// The whole path is drawn now, as offsets from the origin: zero, then steps - 1 jolts, then zero.
// Playback only interpolates between neighbouring points, so a replay repeats the same jolts. The
// origin itself is read when the tween begins, and linear ease spaces the jolts evenly in time.
Tween DoShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    struct Shake {
        glm::vec3 origin{0.0f};
        std::vector<glm::vec3> points;
    };
    auto shake = std::make_shared<Shake>();
    // The product is cut to a whole number: 10 * 0.25 gives 2. The floor of 2 guarantees one jolt
    // between the two zero points, however short the tween.
    const int steps = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    Random& random = Engine::Current().GetRandom();
    // Jolts start along the strength: one that shakes a single axis must not begin across it
    // (without randomness every jolt would then scale to nothing).
    const float strengthLength = glm::length(strength);
    // A strength near zero can't be normalised without dividing by zero, so a fixed axis stands
    // in.
    glm::vec3 previous = strengthLength > 1e-6f ? strength / strengthLength : glm::vec3(0.0f, 0.0f, 1.0f);
    shake->points.push_back(glm::vec3(0.0f));
    for (int i = 1; i < steps; ++i) {
        // Each jolt turns away from the last one by up to `randomness` degrees.
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(steps) : 1.0f;
        // The base is the exact reverse of the last jolt. With randomness 0 the shake flips along
        // one line; at 90 the random part is a full unit-sphere offset.
        glm::vec3 dir = -previous + random.InsideUnitSphere() * (randomness / 90.0f);
        // The random part can cancel the reversal almost exactly, and normalising a zero vector
        // would put NaN into the position.
        if (glm::length(dir) < 1e-4f) dir = random.OnUnitSphere();
        dir = glm::normalize(dir);
        previous = dir;
        // Strength scales each axis separately, so an axis with zero strength stays still. With 5
        // steps and fading, the jolts are scaled by 0.8, 0.6, 0.4 and 0.2.
        shake->points.push_back(dir * strength * fade);
    }
    shake->points.push_back(glm::vec3(0.0f));
    Ref<Transform> ref(&t);
    return Progress(
               [ref, shake](float e) {
                   Transform* tr = ref.Get();
                   if (!tr) return;
                   const float span = static_cast<float>(shake->points.size() - 1);
                   const float at = std::clamp(e, 0.0f, 1.0f) * span;
                   // Six points span 5 segments: e = 0.5 gives at = 2.5, so k = 2 and f = 0.5. At
                   // e = 1 the cap holds k at 4 with f = 1, which lands on the last point; without
                   // it, k + 1 would read past the end.
                   const size_t k = std::min(static_cast<size_t>(at), shake->points.size() - 2);
                   const float f = at - static_cast<float>(k);
                   tr->SetLocalPosition(shake->origin + glm::mix(shake->points[k], shake->points[k + 1], f));
               },
               duration,
               [ref, shake] {
                   if (Transform* tr = ref.Get()) shake->origin = tr->LocalPosition();
               })
        .SetEase(Ease::Linear)
        .SetTarget(&t);
}

// Sets no target: a caller whose setter touches an object must chain SetTarget, as the DoColor
// template does, for the tween to end with it.
Tween ToVector(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, const glm::vec3& end,
               float duration) {
    return Lerped<glm::vec3>(std::move(getter), std::move(setter), end, duration);
}

Tween ToVector2(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter, const glm::vec2& end,
                float duration) {
    return Lerped<glm::vec2>(std::move(getter), std::move(setter), end, duration);
}

Tween ToQuaternion(std::function<glm::quat()> getter, std::function<void(const glm::quat&)> setter,
                   const glm::quat& end, float duration) {
    auto start = std::make_shared<glm::quat>();
    return Progress([start, end, setter = std::move(setter)](float e) { setter(glm::slerp(*start, end, e)); }, duration,
                    [start, getter = std::move(getter)] { *start = getter(); });
}

Tween ToColor(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& end,
              float duration) {
    auto start = std::make_shared<Color>();
    return Progress([start, end, setter = std::move(setter)](float e) { setter(Color::Lerp(*start, end, e)); },
                    duration, [start, getter = std::move(getter)] { *start = getter(); });
}

// Each step builds its colour from the one captured at the start, so a colour set elsewhere during
// the fade is overwritten at the next step. Alpha 1 going to 0 reads 0.75 at e = 0.25.
Tween DoFade(std::function<Color()> getter, std::function<void(const Color&)> setter, float alpha, float duration) {
    auto start = std::make_shared<Color>();
    return Progress([start, alpha, setter = std::move(setter)](
                        float e) { setter(start->WithAlpha(start->a + (alpha - start->a) * e)); },
                    duration, [start, getter = std::move(getter)] { *start = getter(); });
}

}  // namespace engine
