/*
 * Drives the element's scale with tweens. OnEnable resets the scale and starts the pop-in, whose
 * optional second step is started by the first one's completion. OnClose stops both, shrinks the
 * element to zero and lets Deactivate switch off the target. The completion callbacks hold a Ref
 * to the component and do nothing once it is gone.
 */
#include "kit/PopScale.h"

#include "engine/tween/Tweens.h"

void PopScale::Awake() {
    if (!go) go = &GetGameObject();
}

engine::Tween PopScale::ScaleTo(const glm::vec3& to, float duration, engine::Ease ease) {
    return engine::DoScale(TF(), to, duration).SetEase(ease).SetUpdate(ignoreTimescale);
}

void PopScale::OnEnable() {
    TF().SetLocalScale(startScale);
    // Two-step pop-ins split the duration evenly: 0.4 becomes 0.2 for each step.
    const float half = scaleUpDuration * 0.5f;
    tweenUp.Kill();
    tweenUpExtra.Kill();  // a settle step left from the last show would fight this one
    if (customScaleUp) {
        const engine::Ref<PopScale> self(this);
        tweenUp = ScaleTo(targetScale, half, easeTypeUp).OnComplete([self, half] {
            PopScale* p = self.Get();
            if (!p) return;
            p->tweenUpExtra.Kill();
            p->tweenUpExtra = p->ScaleTo(p->customScale, half, p->easeTypeUp);
        });
    } else if (targetScale == glm::vec3(1.0f) || scaleToTarget) {
        // A single step takes the full duration, as a target of one, or scaleToTarget, leaves
        // nothing to settle.
        tweenUp = ScaleTo(targetScale, scaleUpDuration, easeTypeUp);
    } else {
        // An overshoot to targetScale that settles at full size.
        const engine::Ref<PopScale> self(this);
        tweenUp = ScaleTo(targetScale, half, easeTypeUp).OnComplete([self, half] {
            PopScale* p = self.Get();
            if (!p) return;
            p->tweenUpExtra.Kill();
            p->tweenUpExtra = p->ScaleTo(glm::vec3(1.0f), half, p->easeTypeUp);
        });
    }
}

void PopScale::OnClose() {
    engine::GameObject* target = go.Get();
    if (!target || !target->ActiveInHierarchy()) return;
    // With no duration there is nothing to animate, so the target is hidden at once and Deactivate
    // is not needed.
    if (scaleDownDuration == 0.0f) {
        target->SetActive(false);
        return;
    }
    // A pop-in still running would grow the element back while it shrinks.
    tweenUp.Kill();
    tweenUpExtra.Kill();
    // A second OnClose during the shrink replaces the running tween, which then restarts from the
    // current scale with the full duration.
    tweenDown.Kill();
    tweenDown = engine::DoScale(TF(), glm::vec3(0.0f), scaleDownDuration).SetUpdate(ignoreTimescale);
    if (customEaseDown) tweenDown.SetEase(easeCustomDown);
    else tweenDown.SetEase(easeTypeDown);
    const engine::Ref<PopScale> self(this);
    tweenDown.OnComplete([self] {
        if (PopScale* p = self.Get()) p->Deactivate();
    });
}

void PopScale::Deactivate() {
    if (engine::GameObject* target = go.Get()) target->SetActive(false);
}
