/*
 * Assembles the bar in one call: a root under the holder carrying Billboard and HealthBar, with
 * two sliced sprites as its children, and returns the HealthBar with the root switched off.
 */
#include "combat/HealthBarPrefab.h"

#include "combat/Billboard.h"
#include "combat/HealthBar.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr const char* BAR_SPRITE = "round_bar";

engine::SpriteRenderer* Sprite(const char* name, engine::Transform& parent, const glm::vec3& at, const glm::vec2& size,
                               const engine::Color& color) {
    engine::GameObject* o = engine::GameObject::Create(name, &parent);
    o->GetTransform().SetLocalPosition(at);
    auto* s = o->AddComponent<engine::SpriteRenderer>();
    s->sprite = BAR_SPRITE;
    s->drawMode = engine::SpriteDrawMode::Sliced;
    s->size = size;
    s->SetColor(color);
    return s;
}

}  // namespace

HealthBar* HealthBarPrefab::Attach(engine::Transform& holder, const glm::vec3& localPosition, const glm::vec2& size,
                                   const engine::Color& fill) {
    engine::GameObject* o = engine::GameObject::Create("HealthBar", &holder);
    o->GetTransform().SetLocalPosition(localPosition);
    o->AddComponent<Billboard>();
    auto* bar = o->AddComponent<HealthBar>();
    // Replaces the component's own default of one second.
    bar->duration = TWEEN_SECONDS;
    // The fill gives up BORDER at both ends of each axis: a 1.0 x 0.2 back gets a 0.96 x 0.16
    // fill.
    bar->healthBarBG =
        Sprite("Back", o->GetTransform(), {0.0f, 0.0f, 0.0f}, size, engine::Color(0.08f, 0.08f, 0.08f, 0.85f));
    // A hair nearer the camera than the back, so it is drawn over it.
    bar->healthBarFill = Sprite("Fill", o->GetTransform(), {0.0f, 0.0f, -0.01f}, size - glm::vec2(2.0f * BORDER), fill);
    // Switching off the root hides both sprites at once, as they are its children.
    o->SetActive(false);  // until the first hit
    return bar;
}
