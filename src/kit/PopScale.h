#pragma once
// Pops its element in when shown (from startScale to targetScale, with an optional
// overshoot or a second custom step) and shrinks it away on OnClose, deactivating `go` at
// the end. Closing an inactive element does nothing; showing it again while it closes
// changes nothing (it is still active), the close completes.
// No bus events. Real time while ignoreTimescale (the default), else game time.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

class PopScale : public engine::Component {
public:
    bool ignoreTimescale = true;
    bool scaleToTarget = false;
    bool customScaleUp = false;
    float scaleUpDuration = 0.4f;
    glm::vec3 startScale{0.0f};
    glm::vec3 targetScale{1.0f};
    glm::vec3 customScale{0.0f};
    engine::Ease easeTypeUp = engine::Ease::OutQuad;
    bool customEaseDown = false;
    float scaleDownDuration = 0.3f;
    engine::Ref<engine::GameObject> go;  // deactivated when closing ends; the element itself when unset
    engine::Ease easeTypeDown = engine::Ease::InSine;
    engine::AnimationCurve easeCustomDown;
    engine::Tween tweenUp;
    engine::Tween tweenUpExtra;
    engine::Tween tweenDown;

    // The animated hide.
    void OnClose();
    engine::Transform& TF() const { return GetTransform(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Tween ScaleTo(const glm::vec3& to, float duration, engine::Ease ease);
    void Deactivate();
};
