/*
 * Places a marker between two points from the reported progress, while the per-frame update
 * compares its actual position with the end point and latches the arrival once.
 */
#include "ui/UIPreload.h"

#include <algorithm>

#include <glm/geometric.hpp>

void UIPreload::ChaseAnim(float progress) {
    // Progress 0.2 gives 0.6 of the way; from one third on, the clamp holds the marker at endPos.
    if (engine::RectTransform* e = enemy.Get())
        e->SetAnchoredPosition(startPos + (endPos - startPos) * std::clamp(progress * 3.0f, 0.0f, 1.0f));
}

void UIPreload::Update() {
    if (reachDes) return;
    engine::RectTransform* e = enemy.Get();
    if (!e) return;
    const glm::vec2 d = e->AnchoredPosition() - endPos;
    // Compares squared lengths, so no root is needed: 1e-10 squared means closer than 0.00001
    // units.
    if (glm::dot(d, d) < 1e-10f) {
        reachDes = true;
        if (engine::Animator* a = anim.Get()) a->SetBool("Attack", true);
    }
}
