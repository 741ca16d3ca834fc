// A level as the player hears and feels it: its shots, pick-ups and win play their sound types
// through the audio manager, and the stored sound and vibration switches are obeyed.
#include <set>

#include "ScenarioWorld.h"
#include "combat/AudioManager.h"

using scenario::Json;
using scenario::ScenarioWorld;

namespace {

class LevelSoundsTest : public ScenarioWorld {
protected:
    // Every act of the manager since the last call (the console keeps only the latest).
    void Collect() {
        AudioManager* audio = AudioManager::Instance();
        if (!audio) return;
        const uint64_t fresh = audio->PlayedTotal() - seen;
        const size_t count = audio->PlayedCount();
        for (size_t i = fresh < count ? count - static_cast<size_t>(fresh) : 0; i < count; ++i)
            heard.insert(AudioTypeName(audio->PlayedAt(i).type));
        seen = audio->PlayedTotal();
    }
    std::set<std::string> heard;
    uint64_t seen = 0;
};

}  // namespace

TEST_F(LevelSoundsTest, ALevelsShotsPickUpsAndWinPlayTheirTypes) {
    StartAt(0);
    Collect();
    EXPECT_TRUE(heard.count("Background")) << "the scene's music starts with it";
    ASSERT_TRUE(Run("play")["inGameplay"].get<bool>());
    ASSERT_TRUE(StepUntil(
        [&] {
            Collect();
            return !Run("game")["inGameplay"].get<bool>();
        },
        90.0f));
    ASSERT_TRUE(StepUntil(
        [&] {
            Collect();
            return heard.count("CollectSingleCoin") > 0;
        },
        15.0f));
    for (const char* type : {"Rifle", "CollectAllCoin", "CollectSingleCoin"}) EXPECT_TRUE(heard.count(type)) << type;
    EXPECT_FALSE(heard.count("PlayerDeath"));

    const Json audio = Run("audio");
    EXPECT_FLOAT_EQ(audio["listenerVolume"].get<float>(), 1.0f);
    ASSERT_FALSE(audio["played"].empty());
    const Json& last = audio["played"].back();
    EXPECT_TRUE(last.contains("type") && last.contains("action") && last.contains("time"));
    EXPECT_EQ(audio["tracks"].size(), static_cast<size_t>(AUDIO_TYPE_COUNT - 1));
}

TEST_F(LevelSoundsTest, StoredSwitchesSilenceSoundAndVibration) {
    ASSERT_TRUE(Boot());
    Run("pref set \"Sound On\" 0 int");
    Run("pref set \"Vibration On\" 0 int");
    ASSERT_TRUE(LoadMain());
    const Json audio = Run("audio play Click");
    EXPECT_FLOAT_EQ(audio["listenerVolume"].get<float>(), 0.0f) << "sound off mutes the listener";
    EXPECT_EQ(audio["played"].back()["type"], "Click") << "the manager still plays: only the volume is off";
    EXPECT_FALSE(Run("haptics")["active"].get<bool>()) << "vibration off switches haptics off";
}
