#pragma once
// A floating value text ("+5"): each time it is shown it starts at initLocalPosition, rises
// by slideUp and fades out over `duration`, then hides itself, which frees it for its pool.
// No bus events. Real time, as interface animations are.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

class UITextPopup : public engine::Component {
public:
    engine::Ref<engine::Text> label;  // the text on this object when unset
    glm::vec3 initLocalPosition{0.0f};
    float slideUp = 60.0f;
    float duration = 0.8f;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Tween slide;
    engine::Tween fade;
};
