/*
 * Turns a weapon's stored state into a material, a sparkle and a light, then applies the material
 * to the one picture whose position equals the weapon's id. The choice is made in two passes, the
 * golden look overriding whatever the first pass set.
 */
#include "ui/UIPreviewWeapon.h"

#include "data/PlayerSave.h"

// Switches the chosen sparkle on and the rest off in one pass, so two never show together; an
// index outside the array turns all of them off.
void UIPreviewWeapon::PlaySparkle(int index) {
    for (size_t i = 0; i < sparkle.size(); ++i)
        if (engine::GameObject* s = sparkle[i].Get()) s->SetActive(static_cast<int>(i) == index);
    playingSparkle = index;
}

bool UIPreviewWeapon::LightOn() const {
    const engine::GameObject* light = pointLight.Get();
    return light && light->ActiveSelf();
}

void UIPreviewWeapon::DisplayGun(const WeaponLocalData& weapon) {
    const WeaponState state = PlayerSave::GetWeaponState(weapon);
    // A premium weapon is shown at its best before it is bought; a normal one looks locked.
    if (state != WeaponState::Unlocked && !weapon.isPremium) {
        shownMaterial = MAT_LOCKED;
        PlaySparkle(SPARKLE_LOCKED);
    } else {
        shownMaterial = MAT_NORMAL;
        PlaySparkle(SPARKLE_NORMAL);
    }
    // Turned off first, so the light left on by a golden weapon does not carry over to the next
    // one shown.
    if (engine::GameObject* light = pointLight.Get()) light->SetActive(false);
    // Must come after the choice above: a golden weapon that is not premium has just been given
    // the locked look there. Material and sparkle number golden differently, 2 and 1, so the
    // constants are not interchangeable.
    if (state == WeaponState::Golden) {
        shownMaterial = MAT_GOLDEN;
        PlaySparkle(SPARKLE_GOLDEN);
        if (engine::GameObject* light = pointLight.Get()) light->SetActive(true);
    }
    shownWeapon = weapon.id;
    for (size_t i = 0; i < weapons.size(); ++i) {
        engine::Image* model = weapons[i].Get();
        if (!model) continue;
        const bool shown = static_cast<int>(i) == weapon.id;
        model->GetGameObject().SetActive(shown);
        if (shown) model->SetColor(weaponMat[static_cast<size_t>(shownMaterial)]);
    }
}
