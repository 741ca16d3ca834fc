#pragma once
// The large picture of the weapon on show in the guns tab: only its model is on, in the
// normal, locked or golden material, with the matching sparkle; the golden form lights up.
// The look has no 3D art in the interface: a model is a picture, a material its colour.
// No bus events; no clock.
#include <array>
#include <vector>

#include "data/ItemData.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class UIPreviewWeapon : public engine::Component {
public:
    static constexpr int MAT_NORMAL = 0;
    static constexpr int MAT_LOCKED = 1;
    static constexpr int MAT_GOLDEN = 2;
    static constexpr int SPARKLE_NORMAL = 0;
    static constexpr int SPARKLE_GOLDEN = 1;
    static constexpr int SPARKLE_LOCKED = 2;

    std::vector<engine::Ref<engine::Image>> weapons;       // by weapon id
    std::array<engine::Ref<engine::GameObject>, 3> sparkle;  // normal, golden, locked
    engine::Ref<engine::GameObject> pointLight;
    std::array<engine::Color, 3> weaponMat{};               // normal, locked, golden

    void DisplayGun(const WeaponLocalData& weapon);

    // What is on show, for the console.
    int ShownWeapon() const { return shownWeapon; }
    int ShownMaterial() const { return shownMaterial; }
    int PlayingSparkle() const { return playingSparkle; }
    bool LightOn() const;

private:
    void PlaySparkle(int index);
    int shownWeapon = -1;
    int shownMaterial = MAT_NORMAL;
    int playingSparkle = -1;
};
