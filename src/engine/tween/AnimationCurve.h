#pragma once
// An authored curve: keyframes with tangents, Hermite between them, clamped outside.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys; }
    void AddKey(Keyframe key);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

private:
    std::vector<Keyframe> keys;  // sorted by time
};

}  // namespace engine
