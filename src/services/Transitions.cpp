/*
 * Closes and opens the view by tweening the scale of `circle`, from which the black bands are
 * computed. FadeIn and FadeOut share one tween and one overlay: FadeIn leaves the overlay active
 * and closed, and FadeOut switches it off once open. In between, Update follows the moving scale
 * and lays the bands out again. A scene without a circle skips the animation, and the action is
 * run later through NextFrame.
 */
#include "services/Transitions.h"

#include <cmath>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace {

// The action is taken by value so that the coroutine owns it across the wait; a reference could
// dangle by the next frame.
engine::Routine RunNextFrame(std::function<void()> action) {
    co_await engine::NextFrame{};
    if (action) action();
}

}  // namespace

void Transitions::Start() { FadeOut(); }

bool Transitions::IsShown() const {
    const engine::GameObject* o = transitionObject.Get();
    return o && o->ActiveSelf();
}

float Transitions::Opening() const {
    const engine::Transform* c = circle.Get();
    return c ? c->LocalScale().x : 1.0f;
}

void Transitions::Show() {
    if (engine::GameObject* o = transitionObject.Get()) o->SetActive(true);
    // No opening scale equals -1, so the next layout is not skipped as already done.
    laidOutAt = -1.0f;
    LayOutBands();
}

void Transitions::FadeIn(std::function<void()> actionComplete) {
    engine::Transform* c = circle.Get();
    if (!c) {
        NextFrame(std::move(actionComplete));
        return;
    }
    // Stops a fade still running, so that two tweens never drive the same scale.
    tween.Kill();
    Show();
    c->SetLocalScale(glm::vec3(1.0f));
    tween = engine::DoScale(*c, 0.0f, CLOSE_SECONDS)
                .SetEase(engine::Ease::InQuad)
                .SetUpdate(true)
                .SetTarget(this)
                .OnComplete([self = engine::Ref<Transitions>(this), action = std::move(actionComplete)] {
                    // Brings the bands to the closed scale before the action runs, without waiting
                    // for another Update.
                    if (Transitions* t = self.Get()) t->LayOutBands();
                    if (action) action();
                });
}

void Transitions::FadeOut(std::function<void()> onOpened) {
    engine::Transform* c = circle.Get();
    if (!c) {
        NextFrame(std::move(onOpened));
        return;
    }
    tween.Kill();
    Show();
    // Starts from the current scale, unlike FadeIn, which first resets it to 1; after a finished
    // FadeIn that is 0.
    tween = engine::DoScale(*c, 1.0f, OPEN_SECONDS)
                .SetEase(engine::Ease::OutQuad)
                .SetUpdate(true)
                .SetTarget(this)
                .OnComplete([self = engine::Ref<Transitions>(this), action = std::move(onOpened)] {
                    if (Transitions* t = self.Get()) {
                        if (engine::GameObject* o = t->transitionObject.Get()) o->SetActive(false);
                    }
                    if (action) action();
                });
}

void Transitions::Update() {
    if (IsShown()) LayOutBands();
}

void Transitions::LayOutBands() {
    const float opening = Opening();
    if (opening == laidOutAt || bands.empty()) return;
    laidOutAt = opening;
    const engine::GameObject* root = transitionObject.Get();
    const engine::RectTransform* screen = root ? root->GetComponent<engine::RectTransform>() : nullptr;
    const glm::vec2 size = screen ? screen->Size() : glm::vec2(540.0f, 960.0f);
    // On the 540 by 960 fallback the half diagonal is about 551, so the radius is about 1652 at
    // scale 1. The circle reaches the corners at scale 1/3, which a fade from 0 passes after about
    // 1.8 of its 10 seconds.
    const float radius = opening * FULL_OPENING * 0.5f * std::sqrt(size.x * size.x + size.y * size.y);
    const size_t rows = bands.size() / 2;
    const float rowHeight = size.y / static_cast<float>(rows);
    for (size_t row = 0; row < rows; ++row) {
        const float y = size.y * 0.5f - rowHeight * (static_cast<float>(row) + 0.5f);
        // Half the opening's width on this row (0 where the row misses the circle).
        const float half = std::abs(y) < radius ? std::min(size.x * 0.5f, std::sqrt(radius * radius - y * y)) : 0.0f;
        // With a radius of 165 on a 540 wide screen, the row at y = 0 gets bands 105 wide centred
        // at -217.5 and 217.5. A row at y = 200 misses the circle, so its bands are 270 wide and
        // meet in the middle.
        const float width = size.x * 0.5f - half;
        const float centre = (size.x * 0.5f + half) * 0.5f;
        for (size_t side = 0; side < 2; ++side) {
            engine::RectTransform* band = bands[row * 2 + side].Get();
            if (!band) continue;
            // A pixel more each way, so no seam shows between neighbours.
            band->SetSizeDelta({width > 0.0f ? width + 1.0f : 0.0f, rowHeight + 1.0f});
            band->SetAnchoredPosition({side == 0 ? -centre : centre, y});
        }
    }
}

void Transitions::NextFrame(std::function<void()> action) {
    if (!action) return;
    if (IsActiveAndEnabled()) {
        engine::StartRoutine(*this, RunNextFrame(std::move(action)));
        return;
    }
    // Not running (hidden with its scene): a real-time call a frame from now does the same.
    engine::DelayedCall(1.0f / 120.0f, std::move(action), true);
}
