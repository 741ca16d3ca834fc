/*
 * Gives the two animator state callbacks a shared helper that copies the parent's pose onto the
 * animated object.
 */
#include "combat/ActiveRootMotion.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

// Position and rotation are written together in world terms; an object without a parent keeps the
// pose it has.
void ToParentPose(engine::Animator& animator) {
    engine::Transform& t = animator.GetTransform();
    if (const engine::Transform* parent = t.GetParent())
        t.SetPositionAndRotation(parent->Position(), parent->Rotation());
}

}  // namespace

void ActiveRootMotion::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (resetOnStart) ToParentPose(animator);
    animator.applyRootMotion = isActive;
}

void ActiveRootMotion::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (resetOnExit) ToParentPose(animator);
}
