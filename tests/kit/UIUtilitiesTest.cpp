/*
 * Checks the helpers behind price buttons, which compare a price with the saved gold or diamonds
 * and then accept, refuse or offer a rewarded video. The outcome is read from the button's
 * movement, the balance left, the number of times the action ran, the videos requested and the
 * analytics recorded. A fake network lets the test decide when and how a video ends, so a purchase
 * is watched twice: right after the tap and again after the video.
 */
#include <string>
#include <vector>

#include "data/PlayerSave.h"
#include "engine/time/Time.h"
#include "kit/InterfaceKit.h"
#include "kit/KitTestWorld.h"
#include "kit/UIUtilities.h"
#include "services/AdsNotAvailable.h"
#include "services/Advertisements.h"
#include "services/AnalyticsManager.h"
#include "support/FakeAds.h"

using kit_test::Feedback;
using Korvane::Ads::Advertisements;
using Tamsk::UIUtilities;

namespace {

// What the network does with a video it is asked for.
enum class Video { NoNetwork, Earned, ClosedEarly, Failed };

class UIUtilitiesTest : public kit_test::KitTestWorld {
protected:
    // The tables below call this again for their cases, so it must leave nothing behind. Clearing
    // the recorded calls keeps one case's spending out of the next one's events.
    void SetUp() override {
        KitTestWorld::SetUp();
        button = InterfaceKit::MakeButton("Upgrade", canvas->GetTransform(),
                                          InterfaceKit::Box::At({0.5f, 0.5f}, {0, 0}, {200, 80}), "40")
                     .button;
        AnalyticsManager::ClearRecorded();
    }
    engine::Transform& Ui() { return button->GetTransform(); }

    // The network the facade asks; none leaves the facade without an adapter.
    FakeAds* Network(Video video) {
        if (video == Video::NoNetwork) return nullptr;
        Advertisements* ads = Advertisements::Instance();
        auto* fake = ads->GetGameObject().AddComponent<FakeAds>();
        // The fake sits on the facade's own object, so it goes when the world is reset. It has to
        // be selected before the button is pressed, since the facade asks whichever adapter is set
        // at that moment.
        ads->selectedAdvertiser = fake;
        return fake;
    }
    static void Finish(FakeAds* fake, Video video) {
        // Without a network there is no video to end. A video closed early also passes through
        // here with nothing reported, neither a reward nor a failure.
        if (!fake) return;
        if (video == Video::Earned) fake->EarnReward();
        if (video == Video::Failed) fake->FailReward();
    }
    static int VideosAsked() {
        Advertisements* ads = engine::FindObjectOfType<Advertisements>(true);
        // A world that has no facade counts as no videos asked.
        return ads ? ads->RewardedRequests() : 0;
    }
    static std::vector<std::string> Events() {
        std::vector<std::string> out;
        // Joins the first three parameters in the order they were logged, as in "40 upgrade
        // InUpgradeZone". A gold_spend event must therefore carry at least three.
        for (const auto& c : AnalyticsManager::Recorded())
            if (c.event == "gold_spend")
                out.push_back(c.parameters[0].second + " " + c.parameters[1].second + " " + c.parameters[2].second);
        return out;
    }

    engine::Button* button = nullptr;
};

}  // namespace

TEST_F(UIUtilitiesTest, TheUpgradePurchase) {
    struct Case {
        const char* name;
        int gold;
        int storedLevel;
        int next, max;
        bool ads;
        Video video;
        Feedback atOnce;      // feedback before any video ends
        Feedback afterVideo;  // feedback once the video ended
        int goldAfter;
        int actions;
        int videosAsked;
    };
    // The price is 40 throughout, so 100 gold leaves 60 and exactly 40 leaves 0. Stored levels
    // count from zero: 5 is the sixth level and gets a refusal, 6 is the seventh and gets a video.
    // A video replaces the payment, so the 10 gold stay and the action waits for the reward. When
    // next equals max the button refuses before gold or videos matter.
    const Case cases[] = {
        {"at the last level, whatever the gold", 1000, 9, 5, 5, true, Video::Earned, Feedback::Shake, Feedback::None,
         1000, 0, 0},
        {"paid in gold", 100, 0, 1, 5, true, Video::Earned, Feedback::Pulse, Feedback::None, 60, 1, 0},
        {"paid with exactly enough", 40, 0, 1, 5, false, Video::NoNetwork, Feedback::Pulse, Feedback::None, 0, 1, 0},
        {"short on the sixth level: no video", 10, 5, 1, 5, true, Video::Earned, Feedback::Shake, Feedback::None, 10, 0,
         0},
        {"short on the seventh level: the video pays", 10, 6, 1, 5, true, Video::Earned, Feedback::None,
         Feedback::Pulse, 10, 1, 1},
        {"a video closed early grants nothing", 10, 6, 1, 5, true, Video::ClosedEarly, Feedback::None, Feedback::None,
         10, 0, 1},
        {"a failed video shakes", 10, 8, 1, 5, true, Video::Failed, Feedback::None, Feedback::Shake, 10, 0, 1},
        {"no video available: shake at once, the facade still asked", 10, 6, 1, 5, false, Video::NoNetwork,
         Feedback::Shake, Feedback::None, 10, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the old world and builds a new one, which also renews the canvas and button
        // pointers. The balance and level are set afterwards so that they belong to the new world.
        engine.reset();
        SetUp();
        PlayerSave::SetGold(c.gold);
        PlayerSave::SetCurrentGameLevel(c.storedLevel);
        FakeAds* fake = Network(c.video);
        int actions = 0;
        UIUtilities::InteractableBtnResponse(
            Ui(), 40, c.next, c.max, c.ads, [&actions] { ++actions; }, "InUpgradeZone");
        // Watching takes 0.4 s, or 24 frames, which lets the first reaction play before the video
        // ends. Comparing names instead of enum values makes a failure readable.
        EXPECT_STREQ(kit_test::Name(Watch(Ui())), kit_test::Name(c.atOnce));
        Finish(fake, c.video);
        EXPECT_STREQ(kit_test::Name(Watch(Ui())), kit_test::Name(c.afterVideo));
        EXPECT_EQ(PlayerSave::Gold(), c.goldAfter);
        EXPECT_EQ(actions, c.actions);
        EXPECT_EQ(VideosAsked(), c.videosAsked);
        // A changed balance is the sign of a gold purchase. It must log exactly one event, while
        // refusals and purchases paid by video log none.
        const bool paidInGold = c.goldAfter != c.gold;
        EXPECT_EQ(Events(),
                  paidInGold ? std::vector<std::string>{"40 upgrade InUpgradeZone"} : std::vector<std::string>{});
    }
}

TEST_F(UIUtilitiesTest, WithoutAVideoTheFacadeShowsItsNotice) {
    // A stored level of 7 is past the point where videos are offered, so an empty purse leads to
    // the facade and not to a plain refusal.
    PlayerSave::SetGold(0);
    PlayerSave::SetCurrentGameLevel(7);
    UIUtilities::InteractableBtnResponse(
        Ui(), 40, 1, 5, false, [] {}, "InUpgradeZone");
    Korvane::Ads::AdsNotAvailable* notice = engine::FindObjectOfType<Korvane::Ads::AdsNotAvailable>(true);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->ShowCount(), 1);
    EXPECT_EQ(Advertisements::Instance()->LastPlacement(), "InUpgradeZone");
}

TEST_F(UIUtilitiesTest, TheDiamondPurchase) {
    struct Case {
        const char* name;
        int diamonds;
        int storedLevel;
        bool ads;
        Video video;
        Feedback atOnce;
        Feedback afterVideo;
        int diamondsAfter;
        int actions;
        int videosAsked;
    };
    // The price is 20, so 30 diamonds leave 10. Here videos start at stored level 4, earlier than
    // for gold: with 5 diamonds, level 3 is refused and level 4 gets the video, which leaves the 5
    // untouched.
    const Case cases[] = {
        {"paid in diamonds", 30, 0, true, Video::Earned, Feedback::Pulse, Feedback::None, 10, 1, 0},
        {"short before the basic tutorial is passed", 5, 3, true, Video::Earned, Feedback::Shake, Feedback::None, 5, 0,
         0},
        {"short after it: the video pays", 5, 4, true, Video::Earned, Feedback::None, Feedback::Pulse, 5, 1, 1},
        {"short after it, no video available", 5, 4, false, Video::NoNetwork, Feedback::Shake, Feedback::None, 5, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        SetUp();
        PlayerSave::SetDiamond(c.diamonds);
        PlayerSave::SetCurrentGameLevel(c.storedLevel);
        FakeAds* fake = Network(c.video);
        int actions = 0;
        UIUtilities::InteractableBtnDiamondResponse(
            Ui(), 20, c.ads, [&actions] { ++actions; }, "Rebuild_Barrier");
        EXPECT_STREQ(kit_test::Name(Watch(Ui())), kit_test::Name(c.atOnce));
        Finish(fake, c.video);
        EXPECT_STREQ(kit_test::Name(Watch(Ui())), kit_test::Name(c.afterVideo));
        EXPECT_EQ(PlayerSave::Diamond(), c.diamondsAfter);
        EXPECT_EQ(actions, c.actions);
        EXPECT_EQ(VideosAsked(), c.videosAsked);
        // The search is for any event name containing _spend, so a spend logged under another
        // currency's name would be caught too.
        for (const auto& call : AnalyticsManager::Recorded())
            EXPECT_EQ(call.event.find("_spend"), std::string::npos) << "diamond purchases log no spend here";
    }
}

TEST_F(UIUtilitiesTest, PlainChecksGiveFeedbackButNeverDeduct) {
    PlayerSave::SetGold(50);
    PlayerSave::SetDiamond(5);
    // This form takes no action to run and returns whether the balance covers the price. Having
    // exactly 50 is enough for 50, and 51 is refused.
    EXPECT_TRUE(UIUtilities::InteractableBtnResponse(Ui(), 50));
    // Watching also gives the pulse time to finish, so the shake that follows is measured from a
    // button at rest.
    EXPECT_EQ(Watch(Ui()), Feedback::Pulse);
    EXPECT_FALSE(UIUtilities::InteractableBtnResponse(Ui(), 51));
    EXPECT_EQ(Watch(Ui()), Feedback::Shake);
    EXPECT_TRUE(UIUtilities::InteractableBtnDiamondResponse(Ui(), 5));
    EXPECT_EQ(Watch(Ui()), Feedback::Pulse);
    EXPECT_FALSE(UIUtilities::InteractableBtnDiamondResponse(Ui(), 6));
    EXPECT_EQ(Watch(Ui()), Feedback::Shake);
    EXPECT_EQ(PlayerSave::Gold(), 50);
    EXPECT_EQ(PlayerSave::Diamond(), 5);
}

TEST_F(UIUtilitiesTest, ThePulseRunsOnGameTimeTheShakeOnRealTime) {
    engine::Time::SetTimeScale(0.0f);
    UIUtilities::InteractableResponse(Ui());
    EXPECT_EQ(Watch(Ui()), Feedback::None) << "a paused game holds the pulse";
    UIUtilities::NotInteractableResponse(Ui());
    EXPECT_EQ(Watch(Ui()), Feedback::Shake);
    engine::Time::SetTimeScale(1.0f);
    // The pulse was held and not dropped: it plays now, without a new call, once game time runs
    // again.
    EXPECT_EQ(Watch(Ui()), Feedback::Pulse);
    EXPECT_FLOAT_EQ(Ui().LocalScale().x, 1.0f);
}

TEST_F(UIUtilitiesTest, RepeatedRefusalsLeaveTheButtonWhereItWas) {
    const glm::vec3 rest = Ui().LocalPosition();
    for (int i = 0; i < 4; ++i) {
        // A new shake starts while the last one still has the button off its place. If it took
        // that spot as its resting point, the button would drift a little with every tap.
        UIUtilities::NotInteractableResponse(Ui());
        Step(4);  // tapped again mid-shake
    }
    StepSeconds(0.5f);
    EXPECT_NEAR(Ui().LocalPosition().x, rest.x, 1e-3f);
    EXPECT_NEAR(Ui().LocalPosition().y, rest.y, 1e-3f);
}

TEST_F(UIUtilitiesTest, PriceLabelsAndFades) {
    PlayerSave::SetGold(120);
    PlayerSave::SetDiamond(3);
    engine::Text* price = InterfaceKit::MakeLabel("Price", canvas->GetTransform(), InterfaceKit::Box::Fill(), "");
    struct Case {
        bool diamond;
        int amount;
        const char* text;
        engine::Color color;
    };
    // A price equal to the balance is white and one more than it is red. The last row also shows
    // that a large price is written out in full, with no separators or shortening.
    const Case cases[] = {{false, 120, "120", engine::Color::White()},
                          {false, 121, "121", engine::Color::Red()},
                          {true, 3, "3", engine::Color::White()},
                          {true, 1000000, "1000000", engine::Color::Red()}};
    for (const Case& c : cases) {
        if (c.diamond) UIUtilities::EnoughDiamondTextResponse(c.amount, *price);
        else UIUtilities::EnoughGoldTextResponse(c.amount, *price);
        EXPECT_EQ(price->GetText(), c.text);
        EXPECT_EQ(price->GetColor(), c.color) << c.text;
    }
    price->SetColor(engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    UIUtilities::Fade(*price, 0.25f);
    // Fading replaces the alpha and keeps red, green and blue, so a label coloured for its price
    // keeps that colour.
    EXPECT_EQ(price->GetColor(), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
}
