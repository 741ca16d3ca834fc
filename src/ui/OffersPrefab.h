#pragma once
// The reward offers of the HUD and their manager: the free-gold and not-enough-diamond modal
// panels (made by the HUD's modal maker, so they look and stack as its other panels), the
// end-of-level bonus, the try-weapon offer and the two floating bonuses. Element names are
// stable: "FreeGold", "NotEnoughDiamond", "EndLevelBonus", "TryWeapon", "FloatingGold",
// "FloatingDiamond", with buttons "Earn", "NoThanks", "Bonus" and "Try".
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class UIAdsManager;

class OffersPrefab {
public:
    // Makes a hidden modal panel under the HUD: its root, whose first child is the panel body.
    using ModalMaker = std::function<engine::GameObject*(const char* name, const char* title, glm::vec2 size)>;

    static UIAdsManager* Build(engine::Transform& root, int sortingOrder, const ModalMaker& makeModal);
};
