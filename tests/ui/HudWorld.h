#pragma once
// A headless main scene for the HUD tests, composed as the game's is: the driver and the
// concrete gameplay (which builds environment 0's map from the shipped design data), the
// player, the HUD and the placeholder tutorial. Taps go through the input queue as a
// finger's would, so a tap lands only on an element that is shown, grown and uncovered.
#include <functional>
#include <string>
#include <vector>

#include "base/MapManager.h"
#include "base/ZombieSpawner.h"
#include "combat/Barrier.h"
#include "combat/Health.h"
#include "combat/PlayerController.h"
#include "combat/PlayerPrefab.h"
#include "combat/Zombie.h"
#include "data/DesignLoader.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/EventSystem.h"
#include "foundation/GameEvents.h"
#include "gameplay/GPExecutor.h"
#include "gameplay/GameLayers.h"
#include "kit/AdsNotAvailablePrefab.h"
#include "level/GPBrenvale.h"
#include "services/AdsNotAvailable.h"
#include "services/Advertisements.h"
#include "services/RemoteConfigManager.h"
#include "support/FakeAds.h"
#include "support/GameTestWorld.h"
#include "ui/HudPrefab.h"
#include "foundation/PrefKeys.h"
#include "ui/TutorialPrefab.h"
#include "ui/UIManager.h"

namespace ui_test {

// Counts one bus event while it lives, with the stored level at each.
class BusCount {
public:
    explicit BusCount(EventID event) : id(event) { Observer::Instance().AddObserver(id, Callback()); }
    ~BusCount() { Observer::Instance().RemoveObserver(id, Callback()); }
    BusCount(const BusCount&) = delete;
    BusCount& operator=(const BusCount&) = delete;

    int n = 0;
    std::vector<int> levels;

private:
    CallbackObserverVoid Callback() { return CallbackObserverVoid::Bind(this, &BusCount::Hit); }
    void Hit() {
        ++n;
        levels.push_back(PlayerSave::CurrentGameLevel());
    }
    EventID id;
};

inline void BuildMain(engine::Scene& scene) {
    engine::GameObject* gameplayObject = scene.CreateGameObject("Gameplay");
    auto* driver = gameplayObject->AddComponent<GPExecutor>();
    auto* gameplay = gameplayObject->AddComponent<GPBrenvale>();
    driver->gameplay = gameplay;
    engine::GameObject* player = engine::Instantiate(PlayerPrefab::Make());
    auto* controller = player->GetComponent<PlayerController>();
    gameplay->player = controller;
    HudPrefab::Parts hud = HudPrefab::Build(scene);
    gameplay->variableJoystick = hud.joystick;
    controller->joystick = hud.joystick;
    gameplay->tutorial = TutorialPrefab::Make(hud.manager);
}

class HudWorld : public testing_support::GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        ASSERT_TRUE(GameLayers::Register());
        GameLayers::ApplyCollisionMatrix();
        std::vector<std::string> errors;
        ASSERT_TRUE(
            DesignLoader::LoadInto(E().GetSubsystem<engine::AssetRegistry>(), HOLDOUT_SOURCE_DIR "/content", errors))
            << (errors.empty() ? "" : errors.front());
        RemoteConfigManager::ResetToDefaults();
        Korvane::Ads::AdsNotAvailable::SetDefaultTemplate(AdsNotAvailablePrefab::Make());
        E().Scenes().Register("Main", BuildMain);
    }
    void TearDown() override {
        RemoteConfigManager::ResetToDefaults();
        engine::Haptics::SetActive(true);
        GameTestWorld::TearDown();
    }

    // The main scene at stored level `level` (from 0); one frame later everything has started.
    void Load(int level) {
        PlayerSave::SetCurrentGameLevel(level);
        // Past the tutorial's steps: the play button is there from the start.
        for (const std::string_view key : {PrefKeys::DRAG_TO_MOVE_TUTORIAL, PrefKeys::UNLOCK_ROOM_TUTORIAL,
                                           PrefKeys::UPGRADE_GUN_TUTORIAL, PrefKeys::REBUILD_TUTORIAL})
            PlayerSave::DoCompleteTutorial(key);
        ASSERT_TRUE(E().Scenes().LoadSceneNow("Main"));
        Step();
    }

    static engine::GameObject* Find(const std::string& path) { return engine::FindGameObject("HUD/" + path); }
    static bool Shown(const std::string& path) {
        const engine::GameObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    static std::string TextOf(const std::string& path) {
        const engine::GameObject* o = Find(path);
        const engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->GetText() : "<no text at " + path + ">";
    }

    // A finger's tap (or `taps` quick ones) on the element's centre: refused when it is hidden,
    // not grown to its size yet or covered; otherwise pressed and released in the next frame.
    ::testing::AssertionResult Tap(const std::string& path, int taps = 1) {
        engine::GameObject* o = Find(path);
        if (!o) return ::testing::AssertionFailure() << path << " does not exist";
        if (!o->ActiveInHierarchy()) return ::testing::AssertionFailure() << path << " is hidden";
        auto& events = E().GetSubsystem<engine::EventSystem>();
        glm::vec2 at{0.0f};
        if (!events.ScreenPointOf(*o, at)) return ::testing::AssertionFailure() << path << " is off screen";
        engine::GameObject* handler = engine::EventSystem::ClickHandlerOf(events.Raycast(at));
        if (handler != engine::EventSystem::ClickHandlerOf(o))
            return ::testing::AssertionFailure() << path << " is covered by " << (handler ? handler->Path() : "nothing");
        auto& input = E().GetSubsystem<engine::Input>();
        for (int i = 0; i < taps; ++i) {
            input.InjectPointer(0, engine::PointerPhase::Down, at);
            input.InjectPointer(0, engine::PointerPhase::Up, at);
        }
        Step();
        return ::testing::AssertionSuccess();
    }

    static UIManager& Hud() { return *UIManager::Instance(); }
    static MapManager& Map() { return *Tamsk::Utilities::MapManager(); }
    static ZombieSpawner& Spawner() { return *Map().zombieSpawner.Get(); }
    static GPBase& Gameplay() { return *Tamsk::Utilities::Gameplay(); }
    static Health& PlayerHealth() { return *Tamsk::Utilities::Player()->health.Get(); }

    // Starts a level and, once a zombie is on the field, lets the player fall to a lethal hit;
    // true once the game-over panel is up.
    bool DieInLevel() {
        if (!Gameplay().IsInGameplay && !Tap("PlayButton")) return false;
        if (!StepUntil([] { return Spawner().zombieActiveCount > 0; }, 10.0f)) return false;
        PlayerHealth().SufferDamage(PlayerHealth().currentHealth, 0.0f);
        return StepUntil([] { return Shown("GameOver"); }, 2.0f);
    }

    // Steps frames until `done` holds, at most `seconds` of frames; true when it held.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // Every zombie on the field dies at once, as from a lethal hit; how many died.
    static int KillZombies(int atMost = 1 << 30) {
        std::vector<Zombie*> zombies;
        engine::FindObjectsOfType(zombies);
        int killed = 0;
        for (Zombie* z : zombies) {
            Health* h = z->health.Get();
            if (killed == atMost || !h || z->zombieState == ZombieState::Die || h->currentHealth <= 0) continue;
            h->SetDeath();
            ++killed;
        }
        return killed;
    }
    // Waits for `n` zombies to come and kills them one by one.
    bool KillNext(int n) {
        for (int i = 0; i < n; ++i)
            if (!StepUntil([] { return KillZombies(1) == 1; }, 10.0f)) return false;
        return true;
    }

    // Presses play and kills the wave as it comes, until the spawner ends the level.
    ::testing::AssertionResult WinLevel() {
        if (!Gameplay().IsInGameplay) {
            auto tapped = Tap("PlayButton");
            if (!tapped) return tapped;
        }
        BusCount ended(EventID::EndGameLevel);
        if (!StepUntil(
                [&] {
                    KillZombies();
                    return ended.n > 0;
                },
                120.0f))
            return ::testing::AssertionFailure() << "the wave did not end";
        return ::testing::AssertionSuccess();
    }

    // An ad network that does as the test says, behind the facade.
    FakeAds* InstallAds() {
        Korvane::Ads::Advertisements* ads = Korvane::Ads::Advertisements::Instance();
        auto* fake = ads->GetGameObject().AddComponent<FakeAds>();
        ads->selectedAdvertiser = fake;
        return fake;
    }
};

}  // namespace ui_test
