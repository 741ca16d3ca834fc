// The chests of environment 0 in a headless map: an opened chest never pays twice (a second
// tap or a second video answer), one claimed before it burst open plays nothing more, and one
// opened but never claimed (the game closed during the presentation) keeps its reward and is
// gone on the next load.
#include "MapWorld.h"
#include "base/Chest.h"
#include "base/ChestAnim.h"
#include "base/CurrencyChest.h"
#include "base/DroneChest.h"
#include "combat/AudioManager.h"
#include "combat/AudioManagerPrefab.h"
#include "combat/GameSounds.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/audio/AudioSystem.h"
#include "kit/PopScale.h"

using namespace map_test;

namespace {

class ChestTest : public MapWorld {
protected:
    void SetUp() override {
        MapWorld::SetUp();
        StoreRecord([](MapSaveData& r) {
            r.roomSaveDatas[1].isUnlocked = true;
            r.roomSaveDatas[2].isUnlocked = true;
        });
        BuildMap();
        AddPlayer(PlayerStartPosition());
        Step();
    }
    Chest& ChestAt(size_t id) { return *map->chest[id]; }
    void WalkOnto(Chest& c) {
        player->GetTransform().SetPosition(c.GetTransform().Position());
        Step(2);
    }
    MapSaveData Stored() { return *PlayerSave::DeserializeMapSaveData(); }
};

}  // namespace

TEST_F(ChestTest, AnOpenedChestPaysOnceWhateverAsksAgain) {
    Chest& c = ChestAt(1);
    const auto* content = c.GetGameObject().GetComponent<CurrencyChest>();
    ASSERT_NE(content, nullptr);
    PlayerSave::SetGold(10);
    PlayerSave::SetDiamond(2);
    WalkOnto(c);
    ASSERT_TRUE(c.IsPopUpShown());
    c.OpenBtnFunction();  // the watched video's answer
    c.OpenBtnFunction();  // a second answer, or a tap while the popup shrinks
    c.OpenBtnCase();      // and the open button once more: no second video either
    EXPECT_EQ(PlayerSave::Gold(), 10 + content->goldRewardAmount);
    EXPECT_EQ(PlayerSave::Diamond(), 2 + content->diamondRewardAmount);
    EXPECT_TRUE(c.isOpened);
    EXPECT_TRUE(Stored().chestSaveDatas[1].isOpened);
    c.ClaimBtnFunction();
    c.ClaimBtnFunction();
    EXPECT_EQ(PlayerSave::Gold(), 10 + content->goldRewardAmount);
    EXPECT_FALSE(c.GetGameObject().ActiveSelf());
}

TEST_F(ChestTest, AChestClaimedBeforeItBurstOpenPlaysNothingMore) {
    GameSounds::BuildInto(E().GetSubsystem<engine::AudioSystem>().Clips());
    AudioManager* audio = AudioManagerPrefab::Install();
    Chest& c = ChestAt(0);
    ChestAnim& anim = *c.chestAnim;
    WalkOnto(c);
    c.OpenBtnCase();  // the drone chest opens without a video
    EXPECT_TRUE(PlayerSave::IsDroneUnlocked());
    StepSeconds(1.0f);
    EXPECT_TRUE(anim.HasFallen());
    EXPECT_FALSE(anim.HasOpened());
    c.ClaimBtnFunction();
    StepSeconds(6.0f);
    EXPECT_FALSE(anim.HasOpened());
    EXPECT_FALSE(anim.IsRewardShown());
    EXPECT_EQ(anim.openedParticle->EmittedCount(), 0u);
    std::vector<AudioType> played;
    for (size_t i = 0; i < audio->PlayedCount(); ++i) played.push_back(audio->PlayedAt(i).type);
    EXPECT_EQ(played, std::vector<AudioType>{AudioType::ChestFall}) << "the fall sounded, nothing after it";
    EXPECT_FALSE(audio->IsPlaying(AudioType::ChestReward));
}

TEST_F(ChestTest, AChestOpenedButNeverClaimedIsGoneOnTheNextLoad) {
    Chest& c = ChestAt(0);
    WalkOnto(c);
    c.OpenBtnCase();
    StepSeconds(1.0f);
    // The game closes during the presentation; the next start builds the map from the store.
    engine::Destroy(mapRoot);
    Step();
    BuildMap();
    Step();
    Chest& again = ChestAt(0);
    EXPECT_TRUE(again.isOpened);
    EXPECT_FALSE(again.GetGameObject().ActiveSelf());
    EXPECT_FALSE(again.IsPopUpShown());
    EXPECT_TRUE(PlayerSave::IsDroneUnlocked()) << "the drone stays unlocked; the gameplay's start-up check brings it";
    EXPECT_TRUE(ChestAt(1).GetGameObject().ActiveSelf()) << "the other chest waits";
}
