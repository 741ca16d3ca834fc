/*
 * Fades the black panel's alpha in or out through one shared tween handle, which each fade kills
 * before starting its own so that two never pull at the alpha together.
 */
#include "base/UITeleport.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "kit/UIUtilities.h"

void UITeleport::OnEnable() { FadeIn(FADE_IN_SECONDS); }

void UITeleport::FadeIn(float duration) {
    engine::Image* panel = blackPanel.Get();
    if (!panel) return;
    fade.Kill();
    fade = engine::DoFade(*panel, 1.0f, duration).SetUpdate(true);
}

void UITeleport::FadeOut(float duration) {
    engine::Image* panel = blackPanel.Get();
    if (!panel) return;
    fade.Kill();
    Tamsk::UIUtilities::Fade(*panel, FADE_OUT_START);
    const engine::Ref<engine::GameObject> shown(&panel->GetGameObject());
    // Holds a Ref, so the callback does nothing if the panel is gone by then.
    fade = engine::DoFade(*panel, 0.0f, duration).SetUpdate(true).OnComplete([shown] {
        if (engine::GameObject* o = shown.Get()) o->SetActive(false);
    });
}
