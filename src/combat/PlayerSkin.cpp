/*
 * Copies the equipped skin's record from the design data, announces it on the bus and switches on
 * the matching model. EquippedIndex turns the stored id into a usable position for both steps.
 * Bonus queries read the copied record, so a newly stored id changes the models on ChangeSkin,
 * while its bonuses count only after EquipSkin.
 */
#include "combat/PlayerSkin.h"

#include <string>

#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "foundation/GameEvents.h"

int PlayerSkin::EquippedIndex() const {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    const int id = PlayerSave::GetSkinIsUsing();
    const size_t count = db ? db->skinDatas.size() : 0;
    if (id >= 0 && static_cast<size_t>(id) < count) return id;
    if (reportedBadId != id) {
        reportedBadId = id;
        engine::Log::Error("PlayerSkin: the stored equipped skin " + std::to_string(id) +
                           " (skin_using) is not one of the " + std::to_string(count) +
                           " skins of the design data; using skin 0.");
    }
    return 0;
}

void PlayerSkin::Start() {
    EquipSkin();
    // EquipSkin raised ChangeSkin before this component was listening, so the models are set
    // directly.
    SetCurrentSkinActive();
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::ChangeSkin, CallbackObserverVoid::Bind(this, &PlayerSkin::SetCurrentSkinActive));
    bus.AddObserver(EventID::EndGameLevelData, CallbackObserverVoid::Bind(this, &PlayerSkin::GetSkinBonusGold));
}

void PlayerSkin::EquipSkin() {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    // The empty check is needed because EquippedIndex answers 0 even without skins. The copy comes
    // before ChangeSkin, since PlayerWeapon answers that event by reading bonuses from it.
    if (db && !db->skinDatas.empty()) curSkinData = db->skinDatas[static_cast<size_t>(EquippedIndex())];
    else curSkinData = SkinData{};
    Raise<EventID::ChangeSkin>();
}

void PlayerSkin::SetCurrentSkinActive() {
    const int equipped = EquippedIndex();
    for (size_t i = 0; i < skins.size(); ++i)
        if (engine::GameObject* model = skins[i].Get()) model->SetActive(static_cast<int>(i) == equipped);
}

float PlayerSkin::GetSkinBonusStat(SkinBonusType skinBonusType, float defaultValue) {
    skinDataValueList = curSkinData.skinBonusValues;
    bonusStat = curSkinData.GetBonus(skinBonusType, defaultValue);
    return bonusStat;
}

void PlayerSkin::GetSkinBonusGold() {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    if (!db || db->skinDatas.size() <= GOLD_BONUS_SKIN || curSkinData.id != db->skinDatas[GOLD_BONUS_SKIN].id) return;
    const int32_t collected = collectedGoldThisLevel ? collectedGoldThisLevel() : 0;
    // The product is cut to whole gold when paid: 35 collected at a bonus of 0.5 gives 17.5 and
    // pays 17.
    bonusGold = GetSkinBonusStat(SkinBonusType::Gold, 1.0f) * static_cast<float>(collected);
    PlayerSave::SetGold(PlayerSave::Gold() + static_cast<int32_t>(bonusGold));
}
