/*
 * Keeps a bar's fill and its separators in step with the Health found among its parents. Init
 * looks up that Health and measures the background, Start cuts the bar again and subscribes to the
 * bus, and ShowHP moves the fill. Cutting relies on the length Init stored: before Init it is 0
 * and the separators would all lie at the left edge with no width.
 */
#include "combat/PlayerHealthBar.h"

#include <algorithm>
#include <string>

#include "combat/Health.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Observer.h"

Health* PlayerHealthBar::Holder() const { return holder.Get(); }

void PlayerHealthBar::Init() {
    holder = GetGameObject().GetComponentInParent<Health>();
    if (!imageFill) UIFillAnimation::Awake();
    if (const engine::Image* bg = healthBarBG.Get())
        if (const auto* rect = bg->GetGameObject().GetComponent<engine::RectTransform>()) {
            length = rect->Size().x;
            sizeY = rect->Size().y;
        }
    SplitHealthBar();
    SetTargetValue(Fraction(), true);
}

void PlayerHealthBar::Start() {
    // Cut again with the maximum the controller has read by now.
    SplitHealthBar();
    SetTargetValue(Fraction(), true);
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::UpgradeStat, CallbackObserverVoid::Bind(this, &PlayerHealthBar::SplitHealthBar));
    bus.AddObserver(EventID::ChangeSkin, CallbackObserverVoid::Bind(this, &PlayerHealthBar::SplitHealthBar));
}

// Gives 0 without a holder or with a maximum of zero or less, which also keeps the division valid.
// Health 3 of 4 gives 0.75.
float PlayerHealthBar::Fraction() const {
    const Health* h = Holder();
    if (!h || h->maximumHealth <= 0) return 0.0f;
    return std::clamp(static_cast<float>(h->currentHealth) / static_cast<float>(h->maximumHealth), 0.0f, 1.0f);
}

// The passed numbers are ignored; the holder's current values decide the fill.
void PlayerHealthBar::ShowHP(float, float) { SetTargetValue(Fraction(), false); }

void PlayerHealthBar::SplitHealthBar() {
    const Health* h = Holder();
    const int m = h ? h->maximumHealth : 0;
    engine::Image* bg = healthBarBG.Get();
    // A separator for every cut this maximum needs.
    for (int i = static_cast<int>(health.size()); bg && i < m - 1; ++i) {
        // Counting from the list's size makes just the missing ones: with 2 present and a maximum
        // of 5, indices 2 and 3 are added.
        engine::GameObject* o = engine::GameObject::Create("Separator" + std::to_string(i), &bg->GetTransform());
        auto& rect = engine::RequireRectTransform(*o);
        // Pinned to the left edge over the full height, so x counts from the left and a height
        // delta of 0 fills the bar.
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        rect.SetPivot({0.5f, 0.5f});
        auto* image = o->AddComponent<engine::Image>();
        image->SetColor(engine::Color(0.05f, 0.05f, 0.05f, 0.85f));
        image->raycastTarget = false;
        health.emplace_back(image);
    }
    // Thin enough that a bar of many hit points still shows its fill.
    const float width = m > 0 ? std::min(SEPARATOR_WIDTH, SEPARATOR_SHARE * length / static_cast<float>(m)) : 0.0f;
    for (size_t i = 0; i < health.size(); ++i) {
        engine::Image* sep = health[i].Get();
        if (!sep) continue;
        // Surplus separators are hidden, not destroyed, so a maximum that shrinks and grows again
        // reuses them.
        const bool shown = static_cast<int>(i) < m - 1;
        sep->GetGameObject().SetActive(shown);
        if (!shown) continue;
        auto* rect = sep->GetGameObject().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        // At length 100 a maximum of 4 gives the full 1.5, while 50 gives 0.25 * 100 / 50 = 0.5.
        rect->SetSizeDelta({width, 0.0f});
        const glm::vec2 at = rect->AnchoredPosition();
        // At length 100 and a maximum of 4 the cuts stand at 25, 50 and 75. A shown separator
        // implies m is at least 2.
        rect->SetAnchoredPosition({length * static_cast<float>(i + 1) / static_cast<float>(m), at.y});
    }
}
