/*
 * Runs a rise and a fade of equal length side by side whenever the object is enabled. The rise's
 * completion switches the object off, so the popup ends even without a label.
 */
#include "kit/UITextPopup.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void UITextPopup::Awake() {
    if (!label) label = GetGameObject().GetComponent<engine::Text>();
}

void UITextPopup::OnEnable() {
    // Tweens left from an earlier showing would fight the reset below.
    slide.Kill();
    fade.Kill();
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(initLocalPosition);
    const engine::Ref<engine::GameObject> self(&GetGameObject());
    slide = engine::DoLocalMoveY(t, initLocalPosition.y + slideUp, duration)
                .SetEase(engine::Ease::OutSine)
                .SetUpdate(true)
                .OnComplete([self] {
                    if (engine::GameObject* o = self.Get()) o->SetActive(false);
                });
    if (engine::Text* text = label.Get()) {
        // The last fade left the alpha at 0.
        text->SetColor(text->GetColor().WithAlpha(1.0f));
        fade = engine::DoFade(*text, 0.0f, duration).SetEase(engine::Ease::InCirc).SetUpdate(true);
    }
}
