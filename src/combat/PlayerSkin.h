#pragma once
// Which character model the player shows and what its skin grants: the equipped skin's record
// (stored id), one model per SkinID of which only the equipped one is on, the bonus of a kind
// (the last entry of that kind wins, else the caller's default) and the gold bonus paid at the
// end of a won level (only the skin at position GOLD_BONUS_SKIN).
// Bus: raises ChangeSkin on every equip; hears ChangeSkin (SetCurrentSkinActive) and
// EndGameLevelData (GetSkinBonusGold).
// Clock: none.
#include <cstdint>
#include <vector>

#include "data/ItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class PlayerSkin : public engine::Component {
public:
    static constexpr size_t GOLD_BONUS_SKIN = 4;

    std::vector<engine::Ref<engine::GameObject>> skins;  // by SkinID
    std::vector<SkinBonus> skinDataValueList;            // the bonus list last read
    SkinData curSkinData;                                // of the equipped skin
    float bonusStat = 0.0f;                              // the bonus last read
    float bonusGold = 0.0f;                              // the gold bonus last paid
    // Placeholder link until the currency collector exists: the collector (base layer) binds
    // its count of the gold collected in this level here. Unbound, the count reads 0.
    engine::Delegate<int32_t()> collectedGoldThisLevel;

    void EquipSkin();
    void SetCurrentSkinActive();
    float GetSkinBonusStat(SkinBonusType skinBonusType, float defaultValue);
    void GetSkinBonusGold();
    // The position of the equipped skin's record in the design data.
    int EquippedIndex() const;

    void Start() override;

private:
    mutable int reportedBadId = -1;  // the broken stored id last logged
};
