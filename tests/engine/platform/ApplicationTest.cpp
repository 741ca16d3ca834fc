/*
 * Exercises the static application interface: handing addresses to an external opener, judging
 * network reachability, passing pause, focus and quit on to components, and holding display
 * settings within range. The fixture swaps in a spawner that only records, so an opened address
 * ends up as an argument list in the fixture's vector and no program starts; the test of
 * PosixProcessSpawner is the one that runs a real child. Notices are counted by a component in the
 * test world, where posted events take effect on the next step and direct notifications at once.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Application takes ownership of the spawner, so the calls go to a vector the test keeps; that
// vector must outlive every Spawn.
class RecordingSpawner final : public ProcessSpawner {
public:
    explicit RecordingSpawner(std::vector<std::vector<std::string>>& log, bool ok = true) : calls(log), result(ok) {}
    bool Spawn(const std::vector<std::string>& argv) override {
        calls.push_back(argv);
        // The call is recorded even when ok is false, so a failing start can still be inspected.
        return result;
    }
    std::vector<std::vector<std::string>>& calls;
    bool result;
};

class NoticeCounter final : public Component {
public:
    int pauses = 0, resumes = 0, focusLost = 0, quits = 0;
    // The conditional yields the counter itself, not a copy, so true raises pauses and false
    // raises resumes.
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
    void OnApplicationFocus(bool focused) override { focusLost += focused ? 0 : 1; }
    void OnApplicationQuit() override { ++quits; }
};

class ApplicationTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Application::SetSpawner(std::make_unique<RecordingSpawner>(spawned));
    }
    std::vector<std::vector<std::string>> spawned;
};

// Every entry has an accepted scheme and must open, yet holds text a shell would split or act on.
// The third also has its scheme in capitals, so the scheme match must ignore case.
const char* const HOSTILE_URLS[] = {
    "https://example.com/a b;rm -rf ~|cat /etc/passwd&$(id)`id`>x<y\"'\\*?",
    "market://details?id=com.example.game&x=$(reboot)",
    "HTTP://Example.com/$HOME;exit",
    "http://example.com/--help -e 'open'",
};

}  // namespace

TEST_F(ApplicationTest, AnAddressWithShellMetacharactersReachesTheOpenerAsOneArgument) {
    for (const char* url : HOSTILE_URLS) {
        SCOPED_TRACE(url);
        // Emptied for each address so that the size check counts this call alone.
        spawned.clear();
        EXPECT_TRUE(Application::OpenURL(url));
        ASSERT_EQ(spawned.size(), 1u);
        // The whole list is compared: splitting at a space would give more elements, and lowering
        // the case would change the third address.
        EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", url}));
    }
}

// The real spawner: the child sees the address as one argument, byte for byte.
TEST_F(ApplicationTest, PosixSpawnHandsTheArgumentOverUnsplit) {
    // The process id keeps test processes running at the same time off each other's file.
    const std::string out =
        (std::filesystem::temp_directory_path() / ("holdout_spawn_" + std::to_string(getpid()))).string();
    PosixProcessSpawner spawner;
    // After the script, sh -c takes the next word as $0, so the address becomes $1 and the path
    // $2. Expanded inside double quotes they are neither split nor evaluated again, and printf
    // '%s' adds no newline, so the file holds just what the child received.
    ASSERT_TRUE(spawner.Spawn({"/bin/sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", HOSTILE_URLS[0], out}));
    // The child writes the file in its own process, so it has to finish before the file is read.
    EXPECT_EQ(spawner.WaitAll(), 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), HOSTILE_URLS[0]);
    std::filesystem::remove(out);

    Log::Capture log;
    // A program that cannot be found shows in Spawn's own result, and the logged error names it.
    EXPECT_FALSE(spawner.Spawn({"holdout-no-such-program"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "holdout-no-such-program"));
}

TEST_F(ApplicationTest, OnlyHttpHttpsAndMarketAddressesAreOpened) {
    // The prefix adds 20 characters to the limit, so the address is too long whatever the limit
    // is.
    const std::string tooLong = "https://example.com/" + std::string(Application::MAX_URL_LENGTH, 'a');
    // Several are near misses: a space or dash before a good scheme, a scheme with no host, a line
    // break further on, and "httpsx", which merely begins like an accepted scheme.
    const std::string refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com",
        "mailto:a@b.c",
        " https://example.com",
        "-https://example.com",
        "https://",
        "https:///etc/passwd",
        "https://example.com/\n--evil",
        "httpsx://example.com",
        "market:",
        tooLong,
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url.substr(0, 40));
        // A capture for each address, so the message found belongs to this refusal and not to an
        // earlier one.
        Log::Capture log;
        EXPECT_FALSE(Application::OpenURL(url));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "OpenURL refused"));
    }
    // Refusal comes before the spawner is asked, so not even an attempt is recorded.
    EXPECT_TRUE(spawned.empty());

    // Installed after the emptiness check, because this spawner records its call too before it
    // reports failure.
    Application::SetSpawner(std::make_unique<RecordingSpawner>(spawned, false));
    EXPECT_FALSE(Application::OpenURL("https://example.com")) << "an opener that fails to start is reported";
}

TEST_F(ApplicationTest, ReachabilityIsProbedOverriddenAndReadFromInterfaces) {
    auto answer = NetworkReachability::NotReachable;
    // The probe reads answer by reference, so the changed result below shows that it is asked
    // again and its first answer is not kept.
    Application::SetReachabilityProbe([&answer] { return answer; });
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
    answer = NetworkReachability::ReachableViaLocalAreaNetwork;
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
    // An empty override gives the decision back to the probe, whose last answer shows again.
    Application::SetReachabilityOverride(std::nullopt);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

    using A = InterfaceAddress;
    // Only wired has the first two flags set, is no loopback and has a routable address. The
    // others each miss at least one of these; linkLocal and linkLayer differ from it by address
    // alone.
    const NetworkInterfaceInfo loopback{true, true, true, A::Loopback};
    const NetworkInterfaceInfo wired{true, true, false, A::Routable};
    const NetworkInterfaceInfo down{false, false, false, A::Routable};
    const NetworkInterfaceInfo noCarrier{true, false, false, A::Routable};
    const NetworkInterfaceInfo linkLocal{true, true, false, A::LinkLocal};
    const NetworkInterfaceInfo linkLayer{true, true, false, A::None};
    struct Case {
        std::vector<NetworkInterfaceInfo> interfaces;
        NetworkReachability expected;
    };
    // The third case joins all the interfaces that do not count, to show that they do not add up
    // to a connection; in the fourth a single good one among them is enough.
    const Case cases[] = {
        {{}, NetworkReachability::NotReachable},
        {{loopback}, NetworkReachability::NotReachable},
        {{loopback, down, noCarrier, linkLocal, linkLayer}, NetworkReachability::NotReachable},
        {{loopback, linkLocal, wired}, NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases) EXPECT_EQ(ReachabilityOf(c.interfaces), c.expected);

    std::vector<NetworkInterfaceInfo> real;
    ASSERT_TRUE(ListNetworkInterfaces(real));
    bool sawLoopback = false;
    // Flag and address kind must agree on the same entry; two entries with one each would not do.
    for (const auto& i : real) sawLoopback |= i.loopback && i.address == A::Loopback;
    EXPECT_TRUE(sawLoopback) << "this machine's loopback is seen for what it is";
}

TEST_F(ApplicationTest, PauseFocusAndQuitReachComponentsOncePerChange) {
    auto* counter = GameObject::Create("listener")->AddComponent<NoticeCounter>();
    Application::NotifyPause(true);
    Application::NotifyPause(true);
    EXPECT_EQ(counter->pauses, 1);
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_FALSE(Application::ShouldRunFrames());
    // The application stays paused; the setting only lets frames run in spite of it.
    Application::SetRunInBackground(true);
    EXPECT_TRUE(Application::ShouldRunFrames());

    Application::PostEvent(ApplicationEvent::Resume);
    Application::PostEvent(ApplicationEvent::FocusLost);
    EXPECT_EQ(counter->resumes, 0) << "posted events wait for the next frame";
    // One step delivers both posted events.
    Step();
    EXPECT_EQ(counter->resumes, 1);
    EXPECT_EQ(counter->focusLost, 1);

    Application::Quit(3);
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(counter->quits, 0) << "a quit request leaves the frame to finish";
    Application::NotifyQuit();
    Application::NotifyQuit();
    EXPECT_EQ(counter->quits, 1);
    EXPECT_EQ(Application::ExitCode(), 3);
}

TEST_F(ApplicationTest, DisplaySettingsKeepOnlySaneValues) {
    Log::Capture log;
    Application::SetTargetFrameRate(60);
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    // Zero is a valid count here, unlike the frame rate above, and must not add a warning.
    Application::SetVSyncCount(0);
    EXPECT_EQ(Application::VSyncCount(), 0);
    Application::SetSleepTimeout(Application::SLEEP_NEVER);
    Application::SetSleepTimeout(-7);
    EXPECT_EQ(Application::SleepTimeout(), Application::SLEEP_NEVER);
    // One warning for the frame rate of 0 and one for the timeout of -7; both left the earlier
    // value in place.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}
