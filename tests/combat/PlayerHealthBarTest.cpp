/*
 * Checks the player's own health bar on an instantiated player prefab: where the separators cut it
 * and how far it is filled. The tests change the save or the health, raise the event or call the
 * method that makes the player take the change, then read the bar's separators and currentValue.
 */
#include "CombatWorld.h"
#include "combat/PlayerController.h"
#include "combat/PlayerHealthBar.h"
#include "combat/PlayerPrefab.h"
#include "combat/PlayerSkin.h"
#include "data/PlayerSave.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "foundation/GameEvents.h"

using namespace engine;

namespace {

class PlayerHealthBarTest : public combat_test::CombatWorld {
protected:
    // The Step lets the controller set the maximum before the bar is read; a bar fetched earlier
    // could still lack its cuts.
    PlayerHealthBar* Spawn() {
        GameObject* o = Instantiate(PlayerPrefab::Make());
        Step();
        player = o->GetComponent<PlayerController>();
        return o->GetComponentInChildren<PlayerHealthBar>(true);
    }
    // The x of each shown separator, as fractions of the bar.
    static std::vector<float> Cuts(const PlayerHealthBar& bar) {
        std::vector<float> at;
        for (const Ref<Image>& s : bar.health)
            if (s && s->GetGameObject().ActiveSelf())
                at.push_back(s->GetGameObject().GetComponent<RectTransform>()->AnchoredPosition().x / bar.length);
        return at;
    }
    PlayerController* player = nullptr;
};

// The size check is fatal because the loop indexes both vectors; it leaves only this helper, and
// the calling test goes on.
void ExpectCuts(const std::vector<float>& cuts, const std::vector<float>& expected) {
    ASSERT_EQ(cuts.size(), expected.size());
    for (size_t i = 0; i < cuts.size(); ++i) EXPECT_NEAR(cuts[i], expected[i], 1e-5f) << i;
}

}  // namespace

TEST_F(PlayerHealthBarTest, OneSegmentPerHitPointCutAgainWhenTheMaximumChanges) {
    // One maximum per upgrade level, 0 to 2. A maximum of n gives n - 1 cuts at i / n, so 4 gives
    // 1/4, 2/4 and 3/4.
    db->playerUpgradeData.healthStat = {4, 1, 5};
    PlayerHealthBar* bar = Spawn();
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->length, 0.0f);
    // Maximum 4, read after the controller set it.
    ExpectCuts(Cuts(*bar), {0.25f, 0.5f, 0.75f});

    PlayerSave::SetPlayerHealthLevel(1);
    Raise<EventID::UpgradeStat>();
    EXPECT_TRUE(Cuts(*bar).empty()) << "maximum 1: no cut";
    PlayerSave::SetPlayerHealthLevel(2);
    Raise<EventID::UpgradeStat>();
    ExpectCuts(Cuts(*bar), {0.2f, 0.4f, 0.6f, 0.8f});
    db->skinDatas[3].skinBonusValues = {{SkinBonusType::Health, 3.0f}};
    PlayerSave::SetSkinIsUsing(3);
    // Level 2 gives 5 and the skin adds 3: 8 segments, 7 cuts.
    player->skinController->EquipSkin();
    EXPECT_EQ(Cuts(*bar).size(), 7u) << "a skin's health bonus cuts it too";
}

TEST_F(PlayerHealthBarTest, TheFillFollowsThePlayersHealthWhateverItIsShown) {
    PlayerHealthBar* bar = Spawn();
    EXPECT_FLOAT_EQ(bar->currentValue, 1.0f);
    player->health->SufferDamage(2, 0.0f);
    // Half a second lets the fill settle before it is compared exactly.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(bar->currentValue, 0.6f) << "3 of 5";
    bar->ShowHP(100.0f, 100.0f);  // its arguments are not read
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(bar->currentValue, 0.6f);
    player->RestoreFullHealth();
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(bar->currentValue, 1.0f);
}
