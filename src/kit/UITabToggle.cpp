/*
 * Follows a toggle: Awake finds it and subscribes, OnEnable replays its present state, and both
 * routes meet in OnToggleValueChange, which starts the scale tween and swaps the sprite.
 */
#include "kit/UITabToggle.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void UITabToggle::Awake() {
    if (!toggle) toggle = GetGameObject().GetComponent<engine::Toggle>();
    if (engine::Toggle* t = toggle.Get())
        t->onValueChanged.AddListener(engine::Delegate<void(bool)>::Bind(this, &UITabToggle::OnToggleValueChange));
    else engine::Log::Error("UITabToggle on '" + GetGameObject().Path() + "' has no toggle to follow.");
}

void UITabToggle::OnEnable() {
    if (engine::Toggle* t = toggle.Get()) OnToggleValueChange(t->IsOn());
}

void UITabToggle::OnToggleValueChange(bool value) {
    // A quick second change must not leave two tweens pulling on the same scale.
    tween.Kill();
    // Captured by itself, so the update callback depends on the row and not on this component.
    const engine::Ref<engine::HorizontalLayoutGroup> row = hg;
    tween = engine::DoScale(GetTransform(), value ? scaleOnSelect : glm::vec3(1.0f), SCALE_SECONDS)
                .SetUpdate(true)
                .OnUpdate([row] {
                    if (engine::HorizontalLayoutGroup* group = row.Get()) group->LayoutNow();
                });
    const size_t sprite = value ? 0 : 1;
    if (engine::Image* image = curImg.Get(); image && sprite < img.size()) image->SetSprite(img[sprite]);
}
