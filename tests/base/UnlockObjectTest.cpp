// An unlock stand selling a stand-in unlockable: the price on the floor from the start, the
// popup's price colour following the gold while the player stands on it, a short tap that
// shakes and changes nothing, and a sale that takes the whole price once.
#include <cmath>
#include <string>

#include "base/IUnlockObject.h"
#include "base/UnlockObject.h"
#include "base/UnlockObjectPrefab.h"
#include "data/PlayerSave.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameLayers.h"
#include "kit/PopScale.h"
#include "services/AnalyticsManager.h"
#include "support/GameTestWorld.h"

namespace {

constexpr int32_t PRICE = 150;

// Its cost stays 0 until Init runs, so a price of 150 on the stand proves that the stand called
// Init before reading the cost. `unlocked` counts sales, so a double sale shows up as 2.
class StandInUnlockable : public engine::Component, public IUnlockObject {
public:
    int32_t GetUnlockCost() const override { return unlockCost; }
    void SetUnlockCost(int32_t cost) override { unlockCost = cost; }
    void Init() override { SetUnlockCost(PRICE); }
    void UnlockSuccessfully() override { ++unlocked; }

    int32_t unlockCost = 0;
    int unlocked = 0;
};

class UnlockObjectTest : public testing_support::GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        GameLayers::Register();
        // The recorded calls are shared by the whole program; without this, GoldSpends would count
        // those of earlier tests too.
        AnalyticsManager::ClearRecorded();
        // The name given here comes back as the third parameter of the gold_spend record, which is
        // how a sale tells what was bought.
        engine::GameObject* o = engine::Instantiate(engine::Prefab{"GuardPost", [](engine::GameObject& root) {
                                                        root.AddComponent<StandInUnlockable>();
                                                        UnlockObjectPrefab::Attach(root);
                                                    }});
        stand = o->GetComponent<UnlockObject>();
        sold = o->GetComponent<StandInUnlockable>();
        player = engine::GameObject::Create("Player");
        player->SetLayer(GameLayers::PLAYER);
        // Ten units off, clear of the stand, so a test starts with the popup closed and has to
        // walk on.
        player->GetTransform().SetPosition({10, 0, 0});
        player->AddComponent<engine::CapsuleCollider>()->SetRadius(0.4f);
        player->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        Step();
    }

    // Puts the player at `x` in one jump, then gives two frames for the contact to be reported and
    // the stand to react.
    void Walk(float x) {
        player->GetTransform().SetPosition({x, 0, 0});
        Step(2);
    }
    engine::GameObject& Popup() { return *stand->canvasPopUp->go; }  // the canvas the popup shows on
    bool Red() { return stand->unlockCostText->GetColor() == engine::Color::Red(); }
    // The largest sideways move of the price button over the next 0.4 s.
    float Shaken() {
        engine::Transform& t = stand->unlockBtnTransform->GetTransform();
        const float rest = t.LocalPosition().x;
        float moved = 0.0f;
        // 24 frames at 60 a second. The largest offset is kept because a shake swings back through
        // its rest position, where a single reading could show nothing.
        for (int i = 0; i < 24; ++i) {
            Step();
            moved = std::max(moved, std::abs(t.LocalPosition().x - rest));
        }
        return moved;
    }
    static int GoldSpends() {
        int n = 0;
        for (const auto& c : AnalyticsManager::Recorded()) n += c.event == "gold_spend" ? 1 : 0;
        return n;
    }

    UnlockObject* stand = nullptr;
    StandInUnlockable* sold = nullptr;
    engine::GameObject* player = nullptr;
};

}  // namespace

TEST_F(UnlockObjectTest, ThePriceIsOnTheFloorFromTheStartAndThePopupShowsOnlyWhileThePlayerStandsOnIt) {
    EXPECT_EQ(stand->Unlockable(), sold);
    EXPECT_EQ(sold->unlockCost, PRICE) << "the unlockable set its price in Init";
    EXPECT_EQ(stand->unlockCostGroundText->GetText(), std::to_string(PRICE));
    EXPECT_FALSE(Popup().ActiveSelf());
    Walk(0.3f);
    EXPECT_TRUE(stand->inUnlockZone);
    EXPECT_TRUE(Popup().ActiveSelf());
    EXPECT_EQ(stand->unlockCostText->GetText(), std::to_string(PRICE));
    Walk(10.0f);
    EXPECT_FALSE(stand->inUnlockZone);
    // Leaving clears inUnlockZone within two frames, but the canvas stays active until its shrink
    // has finished.
    StepSeconds(0.5f);
    EXPECT_FALSE(Popup().ActiveSelf()) << "it shrank away";
}

// The colour is checked right after SetGold with no frame between, so the stand has to react to
// the gold change itself and not on its next update.
TEST_F(UnlockObjectTest, ThePopupPriceIsRedWhileTheGoldIsShortAndWhiteOnTheGoldChangeThatMakesItAffordable) {
    PlayerSave::SetGold(PRICE - 1);
    Walk(0.3f);
    EXPECT_TRUE(Red());
    PlayerSave::SetGold(PRICE);
    EXPECT_FALSE(Red());
    Walk(10.0f);
    // The price was white when the player left. Gold 0 would turn it red if the stand were still
    // listening.
    PlayerSave::SetGold(0);
    EXPECT_FALSE(Red()) << "off the stand it does not follow the gold";
}

// With 149 gold a tap only shakes the button; with 300 two taps must still make one sale.
TEST_F(UnlockObjectTest, TooLittleGoldShakesTheButtonAndChangesNothingEnoughBuysItOnce) {
    PlayerSave::SetGold(PRICE - 1);
    Walk(0.3f);
    stand->unlockBtn->onClick.Invoke();
    EXPECT_GT(Shaken(), 10.0f);
    EXPECT_EQ(PlayerSave::Gold(), PRICE - 1);
    EXPECT_EQ(sold->unlocked, 0);
    EXPECT_EQ(GoldSpends(), 0);

    // Enough for two sales, so a lack of gold cannot be what stops the second tap: 300 less one
    // price leaves 150, while a second sale would leave 0.
    PlayerSave::SetGold(2 * PRICE);
    stand->unlockBtn->onClick.Invoke();
    stand->unlockBtn->onClick.Invoke();  // a second tap while the stand is still there
    EXPECT_EQ(PlayerSave::Gold(), PRICE) << "the whole price, once";
    EXPECT_EQ(sold->unlocked, 1);
    // An assertion rather than an expectation, because the lines below read the last recorded call
    // and its parameters.
    ASSERT_EQ(GoldSpends(), 1);
    const AnalyticsManager::Call& spend = AnalyticsManager::Recorded().back();
    // The parameters are checked by position: the amount, the reason for spending, then the object
    // sold.
    EXPECT_EQ(spend.parameters[0].second, std::to_string(PRICE));
    EXPECT_EQ(spend.parameters[1].second, "unlock");
    EXPECT_EQ(spend.parameters[2].second, "GuardPost");
}
