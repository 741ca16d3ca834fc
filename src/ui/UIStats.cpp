/*
 * Fills a weapon's card from its record and its stored level, which is first brought into the
 * range of the stats table. The preview is a second step that builds on the description already on
 * the card, so Display comes before SetPreview.
 */
#include "ui/UIStats.h"

#include <cstdio>
#include <string>

#include "data/PlayerSave.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace {

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* t = ref.Get()) t->SetText(text);
}

// %g drops trailing zeros and keeps six significant digits: 2.5 gives "2.5" and 3.0 gives "3".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

void UIStats::Display(const WeaponLocalData& weapon) {
    const int stored = PlayerSave::GetWeaponLevel(weapon);
    // A negative stored level counts as level 0, which keeps the index and the number of pluses
    // below valid.
    int level = stored < 0 ? 0 : stored;
    if (!weapon.stats.empty() && static_cast<size_t>(level) >= weapon.stats.size()) {
        // A broken store must not read past the table: the last level is shown.
        engine::Log::Error("UIStats: stored level " + std::to_string(stored) + " of " + weapon.itemName + " is past its " +
                           std::to_string(weapon.stats.size()) + " levels; the last one is shown");
        // Levels count from 0: with five entries, a stored 5 becomes 4.
        level = static_cast<int>(weapon.stats.size()) - 1;
    }
    if (StarDisplay* stars = starDisplay.Get()) stars->GetActiveStar(level);
    SetText(nameLabel, weapon.itemName);
    // With an empty table there is nothing to index, so the damage and fire rate labels keep their
    // earlier text.
    if (!weapon.stats.empty()) {
        const Stats& s = weapon.stats[static_cast<size_t>(level)];
        SetText(damage, std::to_string(s.damage));
        SetText(fireRate, Number(s.fireRate));
    }
    // Level 2 appends "++"; level 0 appends nothing.
    SetText(description, weapon.description + std::string(static_cast<size_t>(level), '+'));
    if (engine::Text* t = descriptionPreview.Get()) t->GetGameObject().SetActive(false);
}

// Adds one plus to the text now in the description label, so a card ending in "++" previews as
// "+++". The amounts are shown as passed in, without adding them to the current stats.
void UIStats::SetPreview(float dmgAmount, float fireRateAmount) {
    SetText(damagePreview, Number(dmgAmount));
    SetText(fireRatePreview, Number(fireRateAmount));
    if (engine::Text* t = descriptionPreview.Get()) {
        const engine::Text* d = description.Get();
        t->SetText((d ? d->GetText() : std::string()) + "+");
    }
}
