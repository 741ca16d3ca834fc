#pragma once
// The chase marker of the loading screen: it runs from startPos to endPos while the first
// third of the loading progresses, and sets "Attack" the first frame it arrives.
// No bus events.
#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class UIPreload : public engine::Component {
public:
    engine::Ref<engine::RectTransform> enemy;
    engine::Ref<engine::Animator> anim;
    glm::vec2 startPos{0.0f};
    glm::vec2 endPos{0.0f};
    bool reachDes = false;

    // Loading progress 0..1.
    void ChaseAnim(float progress);
    void Update() override;
};
