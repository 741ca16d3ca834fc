// The HUD's own controls between levels: the currency counters and their rising texts, the
// add-gold button, and the sound and vibration switches.
#include "HudWorld.h"
#include "base/UITextCountAnimation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Joystick.h"
#include "foundation/PrefKeys.h"
#include "support/TempDir.h"

using ui_test::HudWorld;

namespace {

// Reads the HUD's controls by their path under the HUD object. The helpers dereference what they
// find without a check, so they need a loaded main scene.
class HudControlsTest : public HudWorld {
protected:
    // The texts rising from a counter now.
    static std::vector<std::string> Rising(const char* pool) {
        std::vector<std::string> out;
        // Walks the pool's children and keeps the active ones, in child order; an inactive label
        // is not on its way up, whatever text it still holds.
        for (engine::Transform* label : Find(std::string("UITextPopupManager/") + pool)->GetTransform().Children())
            if (label->GetGameObject().ActiveSelf())
                out.push_back(label->GetGameObject().GetComponent<engine::Text>()->GetText());
        return out;
    }
    // Returned by value, so a stored position stays put while the player walks on.
    static glm::vec3 PlayerAt() { return Tamsk::Utilities::Player()->GetTransform().Position(); }
    float Volume() { return E().GetSubsystem<engine::AudioSystem>().ListenerVolume(); }
    // The toggle's state, read apart from its graphics; SwitchLooks covers those, and a test needs
    // both to see that they agree.
    static bool SwitchIsOn(const char* name) {
        return Find(std::string("Settings/Panel/") + name + "/Switch")->GetComponent<engine::Toggle>()->IsOn();
    }
    // The switch as drawn: "on", "off", or "both"/"none" when its graphics disagree.
    static std::string SwitchLooks(const char* name) {
        // Shown asks for activity in the whole hierarchy, so with the settings panel closed the
        // answer is "none". Open the panel before asking.
        const std::string at = std::string("Settings/Panel/") + name + "/Switch/";
        const bool on = Shown(at + "On"), off = Shown(at + "Off");
        return on && !off ? "on" : off && !on ? "off" : on ? "both" : "none";
    }

    // A member of the fixture, so each test gets its own directory, and it is removed only after
    // TearDown has run.
    testing_support::TempDir dir;
};

}  // namespace

TEST_F(HudControlsTest, CountersFollowTheTotalsAndOnlyGainsRise) {
    Load(0);
    // The totals at the start are read, not assumed, and later amounts are offsets from them.
    const int gold = PlayerSave::Gold(), diamond = PlayerSave::Diamond();
    PlayerSave::SetGold(gold + 1250);
    PlayerSave::SetDiamond(diamond + 3);
    Step();
    // The rising text shows the gain alone, while the counter checked below shows the new total.
    EXPECT_EQ(Rising("GoldTextPool"), std::vector<std::string>{"+1250"});
    EXPECT_EQ(Rising("DiamondTextPool"), std::vector<std::string>{"+3"});
    StepSeconds(1.1f);
    EXPECT_EQ(TextOf("Gold/Value"), UITextCountAnimation::Format(gold + 1250, true));
    EXPECT_EQ(TextOf("Diamond/Value"), std::to_string(diamond + 3));

    StepSeconds(2.0f);  // the texts have risen away
    ASSERT_TRUE(Rising("GoldTextPool").empty());
    // Gold falls by 250, from +1250 to +1000, and diamonds by 3. The gold total is still above
    // where the test began, so this shows that the last change decides, not the overall gain.
    PlayerSave::SetGold(gold + 1000);
    PlayerSave::SetDiamond(diamond);
    StepSeconds(1.1f);
    EXPECT_TRUE(Rising("GoldTextPool").empty()) << "spending shows nothing";
    EXPECT_TRUE(Rising("DiamondTextPool").empty());
    EXPECT_EQ(TextOf("Gold/Value"), UITextCountAnimation::Format(gold + 1000, true));
    EXPECT_EQ(TextOf("Diamond/Value"), std::to_string(diamond));
}

TEST_F(HudControlsTest, TheAddGoldButtonOpensTheFreeGoldOffer) {
    Load(0);
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown("FreeGold"));
    // Tap steps a single frame after the press, so the offer has to be up within that frame.
    ASSERT_TRUE(Tap("AddGold"));
    EXPECT_TRUE(Shown("FreeGold"));
    StepSeconds(0.5f);  // it pops in
    ASSERT_TRUE(Tap("FreeGold/Panel/NoThanks"));
    StepSeconds(0.5f);  // it shrinks away
    EXPECT_FALSE(Shown("FreeGold"));
}

TEST_F(HudControlsTest, SoundAndVibrationSwitchesAreStoredAndSurviveAReopenedStore) {
    auto& store = E().GetSubsystem<engine::PrefStore>();
    // Opened before the scene loads, so that the HUD starts from this empty directory and later
    // writes land in it.
    ASSERT_TRUE(store.OpenDirectory(dir.Path()).IsOpen());
    Load(0);
    StepSeconds(0.5f);
    EXPECT_EQ(Volume(), 1.0f);
    EXPECT_TRUE(engine::Haptics::IsActive());
    ASSERT_TRUE(Tap("SettingsButton"));
    ASSERT_TRUE(Shown("Settings"));
    EXPECT_EQ(SwitchLooks("Sound"), "on");
    EXPECT_EQ(SwitchLooks("Vibration"), "on");

    // The switches take a finger's tap, and the open panel covers the play button below it.
    ASSERT_TRUE(Tap("Settings/Panel/Sound/Switch"));
    ASSERT_TRUE(Tap("Settings/Panel/Vibration/Switch"));
    EXPECT_FALSE(Gameplay().IsInGameplay);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::KEY_SOUND_ON_PANEL, -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::KEY_VIBRATION_ON_PANEL, -1), 0);
    EXPECT_EQ(Volume(), 0.0f);
    EXPECT_FALSE(engine::Haptics::IsActive());
    EXPECT_EQ(SwitchLooks("Sound"), "off");
    EXPECT_EQ(SwitchLooks("Vibration"), "off");
    ASSERT_TRUE(Tap("Settings/Panel/Close"));

    // As the next run finds it: the store opened again, sound and haptics at their defaults.
    ASSERT_TRUE(store.OpenDirectory(dir.Path()).IsOpen());
    // Without these two resets the silence and the idle haptics left by the first half would
    // satisfy the checks after Load, even if the HUD had read nothing from the store.
    E().GetSubsystem<engine::AudioSystem>().SetListenerVolume(1.0f);
    engine::Haptics::SetActive(true);
    Load(0);
    StepSeconds(0.5f);
    EXPECT_EQ(Volume(), 0.0f) << "applied when the HUD starts";
    EXPECT_FALSE(engine::Haptics::IsActive());
    ASSERT_TRUE(Tap("SettingsButton"));
    EXPECT_FALSE(SwitchIsOn("Sound"));
    EXPECT_FALSE(SwitchIsOn("Vibration"));
    EXPECT_EQ(SwitchLooks("Sound"), "off");
    EXPECT_EQ(SwitchLooks("Vibration"), "off");

    // Only the sound goes back on; vibration stays off to show that the two settings do not move
    // together.
    ASSERT_TRUE(Tap("Settings/Panel/Sound/Switch"));
    EXPECT_EQ(Volume(), 1.0f);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::KEY_SOUND_ON_PANEL, -1), 1);
    EXPECT_EQ(SwitchLooks("Sound"), "on");
    EXPECT_FALSE(engine::Haptics::IsActive()) << "each switch alone";
}

TEST_F(HudControlsTest, AFingerDraggedOnTheStickAreaSteersThePlayer) {
    Load(0);
    StepSeconds(0.5f);
    const auto* stick = engine::FindObjectOfType<engine::Joystick>();
    auto& input = E().GetSubsystem<engine::Input>();
    const glm::vec2 at{270, 250};  // below the buttons
    const glm::vec3 from = PlayerAt();
    // Tap would release at once, so the finger is driven by hand here: down, move and up each get
    // a frame of their own.
    input.InjectPointer(0, engine::PointerPhase::Down, at);
    Step();
    input.InjectPointer(0, engine::PointerPhase::Move, at + glm::vec2(80, 0));
    Step();
    EXPECT_GT(stick->Direction().x, 0.5f);
    // No pointer event is sent during this second. The finger counts as held where it was left,
    // and the stick has to keep its direction.
    StepSeconds(1.0f);
    EXPECT_GT(glm::length(PlayerAt() - from), 0.5f) << "the player walks";
    input.InjectPointer(0, engine::PointerPhase::Up, at + glm::vec2(80, 0));
    Step();
    // An exact comparison: letting go must return the stick to zero, not merely near it.
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}
