/*
 * Runs the web text download against a small HTTP server on a thread of the test process, so no
 * outside network is needed. A request is a routine on a host component, and it moves on only
 * while the test steps frames. The waiting loops therefore mix frames with short real sleeps,
 * which give the server thread time to reply. The last test covers the calls the game itself uses,
 * which are expected to do nothing.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "foundation/sheet/DownloadTextFromWeb.h"
#include "foundation/sheet/FetchGoogleSheet.h"
#include "support/TestWorld.h"

using namespace Plugins::Ubrix::FetchGoogleSheet;

namespace {

// Binds `fd` to a free loopback port and returns the port.
uint16_t BindLoopback(int fd) {
    // The port stays 0 from the zeroed struct, which asks the system to pick a free one.
    // getsockname then reads the choice back, and ntohs turns it into host byte order.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// A one-thread HTTP server on 127.0.0.1: /ok answers a sheet, /slow answers late,
// anything else 404.
class LocalServer {
public:
    LocalServer() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        port = BindLoopback(fd);
        listen(fd, 8);
        // Started last: the socket already listens and the port is known, so a request may be sent
        // as soon as the constructor returns.
        thread = std::thread([this] { Serve(); });
    }
    ~LocalServer() {
        // The flag is set before the shutdown that wakes a blocked accept, so the loop ends
        // wherever it stands. The join comes last because the thread uses these members; it may
        // wait out a slow reply.
        stop = true;
        shutdown(fd, SHUT_RDWR);
        close(fd);
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

private:
    void Serve() {
        while (!stop) {
            const int client = accept(fd, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buf[1024];
            // The blank line ends the request header, and one recv may bring only part of it. A
            // closed or failed connection leaves the loop with whatever has arrived.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            // A prefix test; the space after the path makes it exact, so "/okay" would not match.
            // "/slow" is no match either and gets the 404 after its delay.
            const bool ok = request.rfind("GET /ok ", 0) == 0;
            if (request.rfind("GET /slow ", 0) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            const std::string body = ok ? "id,name\n7,Rifle\n" : "no such sheet";
            const std::string reply = std::string(ok ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                                      "\r\nContent-Length: " + std::to_string(body.size()) +
                                      "\r\nConnection: close\r\n\r\n" + body;
            // The client may be gone by now, as when its host was destroyed. Without MSG_NOSIGNAL,
            // writing to the closed connection could raise SIGPIPE and end the test process.
            send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(client);
        }
    }
    int fd = -1;
    uint16_t port = 0;
    // Written by the test thread and read by the server thread, hence atomic.
    std::atomic<bool> stop{false};
    std::thread thread;
};

class Host : public engine::Component {};

struct Answer {
    bool success = false;
    std::string text;
    std::thread::id thread;
};

class DownloadTextFromWebTest : public testing_support::TestWorld {
protected:
    // Starts the GET on a fresh host and steps frames until it answers (or `seconds` pass).
    std::optional<Answer> Get(const std::string& url, float seconds = 10.0f) {
        std::optional<Answer> answer;
        host = engine::GameObject::Create("host")->AddComponent<Host>();
        engine::StartRoutine(*host, DownloadTextFromWeb::IGetRequest(url, [&answer](bool ok, const std::string& text) {
            answer = Answer{ok, text, std::this_thread::get_id()};
        }));
        // Each turn sleeps 10 ms, so seconds * 100 turns make up the limit: the default 10 gives
        // 1000 frames.
        for (int i = 0; !answer && i < seconds * 100; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return answer;
    }
    Host* host = nullptr;
};

}  // namespace

TEST_F(DownloadTextFromWebTest, AnswersOnTheMainThreadWithTheBodyOrTheFailureKind) {
    LocalServer server;
    engine::Log::Capture log;
    auto ok = Get(server.Url("/ok"));
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->success);
    EXPECT_EQ(ok->text, "id,name\n7,Rifle\n");
    EXPECT_EQ(ok->thread, std::this_thread::get_id());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Message,
                             "<b>GET</b> data from <color=yellow>" + server.Url("/ok") + "</color>"));

    auto missing = Get(server.Url("/missing"));
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->success);
    // On failure the text names the kind of failure; the body the server sent, "no such sheet", is
    // not passed on.
    EXPECT_EQ(missing->text, "ProtocolError");

    // A port nobody listens on.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    const uint16_t unused = BindLoopback(probe);
    close(probe);
    auto refused = Get("http://127.0.0.1:" + std::to_string(unused) + "/x");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->success);
    EXPECT_EQ(refused->text, "ConnectionError");
}

TEST_F(DownloadTextFromWebTest, OnlyWebAddressesAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "/etc/passwd"}) {
        engine::Log::Capture log;
        // These addresses are turned down without any transfer, so a tenth of a second, about ten
        // frames, is enough. The failure kind equals that of a refused connection; only the log
        // tells them apart.
        auto answer = Get(url, 0.1f);
        ASSERT_TRUE(answer) << url;
        EXPECT_FALSE(answer->success);
        EXPECT_EQ(answer->text, "ConnectionError");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "only http:// and https://")) << url;
    }
}

TEST_F(DownloadTextFromWebTest, AHostThatGoesAwayHearsNothing) {
    LocalServer server;
    bool called = false;
    host = engine::GameObject::Create("host")->AddComponent<Host>();
    engine::StartRoutine(*host, DownloadTextFromWeb::IGetRequest(
                                    server.Url("/slow"), [&called](bool, const std::string&) { called = true; }));
    Step();
    engine::Destroy(&host->GetGameObject());
    // 200 turns of 10 ms last at least 2 seconds, longer than the server's 1.5 second delay, so a
    // late answer would have had time to arrive.
    for (int i = 0; i < 200; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(called);
}

TEST_F(DownloadTextFromWebTest, TheGameFetchIsInert) {
    LocalServer server;
    host = engine::GameObject::Create("host")->AddComponent<Host>();
    struct Row : IGoogleSheetDataSetter {
        void SetDataFromSheet(const SheetRecord&) override {}
    };
    // Three rows, because the sheet at /ok would give two records, the data row and the empty last
    // one; a fetch that filled the list would change the count.
    std::vector<Row> rows(3);
    bool called = false;
    DownloadTextFromWeb::GetRawTextFromUrl(*host, server.Url("/ok"), [&](bool, const std::string&) { called = true; });
    FetchGoogleSheet<Row>::SheetToList(*host, server.Url("/ok"), rows);
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_FALSE(called);
    EXPECT_EQ(rows.size(), 3u);
}
