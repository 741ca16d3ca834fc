#pragma once
// The real game in-process: an App booted on a temporary data dir, the "Main" scene loaded as
// the binary loads it, and the console driving it as a player would (play, walkto, stick,
// click). The bus log of `events` is drained into one list so that a test reads the whole
// story of a level in order.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/core/SceneManager.h"
#include "foundation/GameEvents.h"
#include "foundation/Observer.h"
#include "foundation/korvane/MessageRouter.h"
#include "foundation/korvane/ServiceFactory.h"
#include "services/Advertisements.h"
#include "support/FakeAds.h"
#include "support/TempDir.h"

namespace scenario {

using Json = nlohmann::json;

constexpr uint64_t SEED = 7;
constexpr float FRAME = 1.0f / 60.0f;
const std::string CONTENT_DIR = HOLDOUT_SOURCE_DIR "/content";

inline Json ReadJsonFile(const std::string& path) {
    std::ifstream in(path);
    return Json::parse(in, nullptr, false);
}

// The shipped design data and environment 0's layout, read as the tests' own reference.
inline const Json& Design() {
    static const Json design = ReadJsonFile(CONTENT_DIR + "/design.json");
    return design;
}
inline const Json& Layout() {
    static const Json layout = ReadJsonFile(CONTENT_DIR + "/maps/env0.json");
    return layout;
}

// A text as one console word.
inline std::string Quoted(const std::string& text) {
    std::string q = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

// Zombies in the wave of a stored level, from the design data.
inline int WaveSize(int level) {
    int n = 0;
    for (const Json& count : Design()["gameDatabase"]["mapData"]["zombieSpawnAmount"][level]["zombieType"])
        n += count.get<int>();
    return n;
}

// Counts one bus event while it lives.
class BusListener {
public:
    explicit BusListener(EventID event) : id(event) {
        Observer::Instance().AddObserver(id, CallbackObserverVoid::Bind(this, &BusListener::Hit));
    }
    ~BusListener() { Observer::Instance().RemoveObserver(id, CallbackObserverVoid::Bind(this, &BusListener::Hit)); }
    BusListener(const BusListener&) = delete;
    BusListener& operator=(const BusListener&) = delete;

    int calls = 0;

private:
    void Hit() { ++calls; }
    EventID id;
};

class ScenarioWorld : public ::testing::Test {
protected:
    void SetUp() override { CleanProcess(); }
    void TearDown() override {
        Close();
        CleanProcess();
    }

    // A game on `dataDir` (the fixture's own by default) with the shipped content; false with
    // the reason when it would not start.
    ::testing::AssertionResult Boot(const std::string& dir = "") {
        holdout::Options options;
        options.quiet = true;
        options.seed = SEED;
        options.headless = true;
        options.dataDir = dir.empty() ? dataDir.Path() : dir;
        options.contentDir = CONTENT_DIR;
        options.scene = firstScene;
        options.faultVfs = faultVfs;
        app = std::make_unique<holdout::App>(options);
        if (!app->Boot()) return ::testing::AssertionFailure() << "the game did not boot on " << options.dataDir;
        if (!newPlayerTutorial) PassTutorial();
        return ::testing::AssertionSuccess();
    }
    // Main, as the binary loads it; one frame later everything has started.
    ::testing::AssertionResult LoadMain() {
        if (!app->GetEngine().Scenes().LoadSceneNow("Main")) return ::testing::AssertionFailure() << "no Main scene";
        Run("frames 1");
        return ::testing::AssertionSuccess();
    }
    // Boot and load Main at a stored level (the progress of a player who got there).
    void StartAt(int level) {
        ASSERT_TRUE(Boot());
        if (level > 0) Run("pref set current_game_level " + std::to_string(level) + " int");
        ASSERT_TRUE(LoadMain());
    }
    // The game quits as the binary's does: the store is made durable, the engine goes.
    void Close() {
        if (!app) return;
        app->Shutdown();
        app.reset();
    }

    // One console line; its answer, which must be ok.
    Json Run(const std::string& line) {
        const Json answer = Json::parse(app->GetConsole().Execute(line));
        EXPECT_EQ(answer.value("ok", false), true) << line << " -> " << answer.dump();
        return answer;
    }
    // One console line whose answer may be a refusal.
    Json Try(const std::string& line) { return Json::parse(app->GetConsole().Execute(line)); }

    // Frames one at a time until `done` holds, for at most `seconds` of real time.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        const int frames = static_cast<int>(seconds / FRAME + 0.5f);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Run("frames 1");
        }
        return done();
    }
    void StepSeconds(float seconds) { Run("step " + std::to_string(seconds)); }

    double RealTime() { return app->GetEngine().GetClock().UnscaledTime(); }
    float TimeScale() { return app->GetEngine().GetClock().TimeScale(); }

    // The bus log since the last call, added to `events`.
    const std::vector<Json>& DrainEvents() {
        const Json answer = Run("events");
        for (const Json& e : answer["events"]) events.push_back(e);
        return events;
    }
    // Positions in `events` of every event with that id.
    std::vector<size_t> EventsNamed(const std::string& id) {
        DrainEvents();
        std::vector<size_t> at;
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i]["id"] == id) at.push_back(i);
        return at;
    }
    void ForgetEvents() {
        Run("events clear");
        events.clear();
    }

    int PrefInt(const std::string& key) { return Run("pref get " + key).value("int", -1); }
    bool InLevel() { return Run("game")["inGameplay"].get<bool>(); }
    bool PlayerDead() { return Run("player")["dead"].get<bool>(); }
    Json Zombies() { return Run("zombie list")["zombies"]; }

    // The upgrade station's entry in `map stations`.
    Json Station(const std::string& name) {
        const Json answer = Run("map stations");
        for (const Json& s : answer["stations"])
            if (s["name"] == name) return s;
        ADD_FAILURE() << "no station " << name;
        return Json::object();
    }
    // An upgrade of a station, by its button's name.
    Json Upgrade(const std::string& station, const std::string& button) {
        const Json s = Station(station);
        for (const Json& u : s["upgrades"])
            if (u["button"] == button) return u;
        ADD_FAILURE() << "no upgrade " << button << " at " << station;
        return Json::object();
    }
    // Walks onto the station and waits for its group to pop up.
    void WalkOnto(const std::string& name) {
        const Json s = Station(name);
        Run("walkto " + std::to_string(s["x"].get<double>()) + " " + std::to_string(s["z"].get<double>()));
        ASSERT_TRUE(StepUntil([&] { return Station(name)["shown"].get<bool>(); }, 2.0f)) << Station(name).dump();
        StepSeconds(0.5f);  // the pop-in ends
    }
    // Taps the button; the price it showed.
    int Buy(const std::string& station, const std::string& button) {
        const Json before = Upgrade(station, button);
        EXPECT_FALSE(before["max"].get<bool>()) << before.dump();
        const int gold = Run("game")["gold"].get<int>();
        Run("click " + button);
        EXPECT_EQ(Run("game")["gold"].get<int>(), gold - before["price"].get<int>()) << button;
        EXPECT_EQ(Upgrade(station, button)["level"], before["level"].get<int>() + 1) << "the next level is on show";
        return before["price"].get<int>();
    }
    // The stand-in ad network behind the advertising facade, as the HUD tests plug it.
    FakeAds* InstallAds() {
        Korvane::Ads::Advertisements* ads = Korvane::Ads::Advertisements::Instance();
        auto* fake = ads->GetGameObject().AddComponent<FakeAds>();
        ads->selectedAdvertiser = fake;
        return fake;
    }

    // A purchase short of diamonds brought up the not-enough-diamond offer: its no-thanks
    // button shows after three real seconds and closes it.
    void DeclineNotEnoughDiamond() {
        ASSERT_TRUE(Run("offers")["offers"]["notEnoughDiamond"]["shown"].get<bool>()) << "no offer after the refusal";
        ASSERT_TRUE(StepUntil([&] { return Try("click HUD/NotEnoughDiamond/Panel/NoThanks").value("ok", false); }, 4.0f));
        StepSeconds(0.5f);  // it shrinks away
    }

    // Presses play and lets the player's gun clear the wave while the player stands still;
    // false when the level did not end in `seconds`.
    ::testing::AssertionResult WinStandingStill(float seconds = 90.0f) {
        if (!Run("play")["inGameplay"].get<bool>()) return ::testing::AssertionFailure() << "play started no level";
        if (!StepUntil([&] { return !InLevel(); }, seconds))
            return ::testing::AssertionFailure() << "the level did not end: " << Run("map spawner").dump();
        return ::testing::AssertionSuccess();
    }

    // A player past the tutorial's steps, so that a level plays from the start; the tutorial's
    // own tests meet it as a new player.
    void PassTutorial() {
        for (const char* key : {"drag_to_move_tutorial", "unlock_room_tutorial", "upgrade_gun_tutorial", "rebuild_tutorial"})
            Run(std::string("pref set ") + key + " 1 int");
    }
    bool newPlayerTutorial = false;
    // "preload" for a cold start through the start-up scene (then load "Preload" yourself).
    std::string firstScene = "main";
    bool faultVfs = false;  // the store on the fault-injecting VFS (console: storage fault)

    testing_support::TempDir dataDir;
    std::unique_ptr<holdout::App> app;
    std::vector<Json> events;

private:
    // The bus and the service registry belong to the process: nothing of one game reaches the next.
    static void CleanProcess() {
        Observer::Instance().RemoveAllObserver();
        auto& services = Korvane::ServiceFactory::Instance();
        services.Reset();
        if (auto router = services.Resolve<Korvane::MessageRouter>()) router->Reset();
        services = Korvane::ServiceFactory();
    }
};

}  // namespace scenario
