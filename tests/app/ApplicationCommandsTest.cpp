/*
 * Runs the app inside the test process and checks that a quit requested by a component ends the
 * headless run and then the console session, and that reachability can be forced from the console
 * and released again. Each test builds its own quiet App and reads the console's answers as JSON.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "combat/GameSounds.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"

namespace {

using Json = nlohmann::json;

class QuitAtFrame final : public engine::Component {
public:
    int frames = 0;
    int quitAt = 5;
    int quitNotices = 0;
    void Update() override {
        // The equality makes the request once, in the fifth update by default; later updates would
        // only go on counting.
        if (++frames == quitAt) engine::Application::Quit();
    }
    void OnApplicationQuit() override { ++quitNotices; }
};

holdout::Options Quiet() {
    holdout::Options o;
    o.quiet = true;
    return o;
}

}  // namespace

TEST(ApplicationCommandsTest, QuitStopsTheHeadlessDriverAndTheConsole) {
    holdout::App app(Quiet());
    app.GetEngine().Scenes().LoadSceneNow("Main");
    auto* q = engine::GameObject::Create("quitter")->AddComponent<QuitAtFrame>();
    double ms = 0;
    // Ten seconds is far more than five frames, so a count of 5 shows that the quit ended the run
    // and not the time limit.
    EXPECT_EQ(app.RunHeadless(10.0f, ms), 5u) << "the run ends after the frame that asked";
    EXPECT_EQ(q->quitNotices, 0) << "the notice comes from the driver, once";

    const Json step = Json::parse(app.GetConsole().Execute("step 1"));
    EXPECT_EQ(step["frame"], 5) << "no frames are stepped after a quit";
    // Two commands go in and one answer line comes out: the session answers the command it has
    // read, sees the quit and leaves the second unread.
    std::istringstream in("state\nstate\n");
    std::ostringstream out;
    app.RunConsole(in, out);
    const std::string answers = out.str();
    EXPECT_EQ(std::count(answers.begin(), answers.end(), '\n'), 1) << "the session ends after the next command";
}

TEST(ApplicationCommandsTest, ReachabilityCanBeForcedAndReleased) {
    holdout::App app(Quiet());
    auto& console = app.GetConsole();
    Json r = Json::parse(console.Execute("reachability off"));
    EXPECT_EQ(r["reachability"], "NotReachable");
    EXPECT_EQ(r["forced"], true);
    r = Json::parse(console.Execute("reachability on"));
    EXPECT_EQ(r["reachability"], "ReachableViaLocalAreaNetwork");
    r = Json::parse(console.Execute("reachability auto"));
    EXPECT_EQ(r["forced"], false);
    r = Json::parse(console.Execute("reachability sometimes"));
    EXPECT_EQ(r["ok"], false);

    r = Json::parse(console.Execute("audio"));
    EXPECT_EQ(r["clips"], GameSounds::Set().size()) << "the synthesised set is there at boot";
}
