#pragma once
// The guard post's floor marker: the not-hired look before hiring, the hired look (with the
// level) after; at the environment's guard level cap neither shows. When a purchase brings
// the guard to the cap, the post's station closes its buttons and its zone, and between
// levels the HUD gets its play button back as if the player had left the zone.
// Bus: raises OutUpgradeZone when the station closes under the player between levels.
// Clock: real time (the station's PopScale close).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class GuardController;
class InteractableInMap;
class PopScale;

class GuardUI : public engine::Component {
public:
    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::GameObject> notUnlockedUI;  // shown before hiring
    engine::Ref<engine::GameObject> unlockedUI;     // shown after hiring
    // The post's station (its button group and its zone), wired where the station is built.
    engine::Ref<PopScale> groupBtn;
    engine::Ref<InteractableInMap> upgradeInMap;

    void Init(int32_t level, bool isUnlocked);
    void UnlockGuard(int32_t level);
    void SetLevelText(int32_t level);
    // A reaction for onUpgrade, after the post's button has set the guard's new level.
    void MaxLevelFeedback(GuardController& guard);

    // The environment's guard level cap; -1 (none) without a map.
    static int32_t LevelCap();

private:
    static void Show(const engine::Ref<engine::GameObject>& o, bool shown);
};
