/*
 * Checks upgrade growth, weapon filtering and skin bonuses on small data sets built by hand, so no
 * content file is read.
 */
#include <gtest/gtest.h>

#include "data/GameDatabase.h"

TEST(GameDatabaseTest, GlobalUpgradesGrowBy15PercentALevel) {
    GameDatabase db;
    db.weaponUpgradeData.globalBaseStat = {2.0f, 0.5f};
    EXPECT_FLOAT_EQ(db.GetGlobalDamageUpgradeAt(0), 2.0f);
    // Growth compounds: two levels give 1.15 * 1.15 = 1.3225, where adding 15 percent of the base
    // twice would give 1.30.
    EXPECT_FLOAT_EQ(db.GetGlobalDamageUpgradeAt(2), 2.0f * 1.3225f);
    EXPECT_FLOAT_EQ(db.GetFireRateUpgradeAt(0), 0.5f);
    EXPECT_FLOAT_EQ(db.GetFireRateUpgradeAt(2), 0.5f * 1.3225f);
}

TEST(GameDatabaseTest, WeaponFilterKeepsListOrder) {
    GameDatabase db;
    for (int i = 0; i < 5; ++i) {
        WeaponLocalData w;
        w.id = i;
        w.isPremium = i == 1 || i == 3;
        db.weaponList.push_back(w);
    }
    auto ids = [](const std::vector<const WeaponLocalData*>& list) {
        std::vector<int> out;
        for (const auto* w : list) out.push_back(w->id);
        return out;
    };
    // A true first flag yields the premium ids 1 and 3 whatever the second flag says; the other
    // ids come back only for false, true.
    EXPECT_EQ(ids(db.GetWeaponDataListWithFilter(true, true)), (std::vector<int>{1, 3}));
    EXPECT_EQ(ids(db.GetWeaponDataListWithFilter(true, false)), (std::vector<int>{1, 3}));
    EXPECT_EQ(ids(db.GetWeaponDataListWithFilter(false, true)), (std::vector<int>{0, 2, 4}));
    EXPECT_TRUE(db.GetWeaponDataListWithFilter(false, false).empty());
}

TEST(GameDatabaseTest, SkinBonusIsTheLastEntryOfItsType) {
    SkinData skin;
    skin.skinBonusValues = {{SkinBonusType::Speed, 1.1f}, {SkinBonusType::Health, 20.0f}, {SkinBonusType::Speed, 1.2f}};
    EXPECT_FLOAT_EQ(skin.GetBonus(SkinBonusType::Speed, 1.0f), 1.2f);
    EXPECT_FLOAT_EQ(skin.GetBonus(SkinBonusType::Health, 0.0f), 20.0f);
    // The skin has no Gold entry, so the fallback passed by the caller comes back.
    EXPECT_FLOAT_EQ(skin.GetBonus(SkinBonusType::Gold, 1.0f), 1.0f);
}
