/*
 * Shows as many planks of each look as the health calls for, recounting only when the health
 * numbers change.
 */
#include "combat/BarrierWear.h"

#include <algorithm>

// With 3 planks and health 100 of 200, (300 + 199) / 200 gives 2; at 1 of 200 it gives 1. The
// product is 64-bit so that large health values do not overflow.
int BarrierWear::Standing(int count, int32_t current, int32_t maximum) {
    if (count <= 0 || current <= 0) return 0;
    if (maximum <= 0 || current >= maximum) return count;
    // Rounded up: a barrier with any health left keeps a plank.
    const int64_t standing = (static_cast<int64_t>(count) * current + maximum - 1) / maximum;
    return static_cast<int>(std::clamp<int64_t>(standing, 1, count));
}

void BarrierWear::LateUpdate() {
    const Health* h = health.Get();
    if (!h || (h->currentHealth == seenCurrent && h->maximumHealth == seenMaximum)) return;
    seenCurrent = h->currentHealth;
    seenMaximum = h->maximumHealth;
    // Hidden looks are updated as well, so one that BarrierSkin shows later already has the right
    // planks.
    for (const auto& look : planks) {
        const int standing = Standing(static_cast<int>(look.size()), seenCurrent, seenMaximum);
        for (size_t i = 0; i < look.size(); ++i)
            if (engine::GameObject* plank = look[i].Get()) plank->SetActive(static_cast<int>(i) < standing);
    }
}
