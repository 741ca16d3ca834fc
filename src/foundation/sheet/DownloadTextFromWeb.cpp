/*
 * Fetches text over HTTP with one worker thread per request while a routine polls for the end.
 * IGetRequest checks the address, starts the worker on a shared PendingGet and yields frame by
 * frame until done is set, then joins and calls back. RunGet drives curl on the worker, with
 * WriteBody and Progress as its hooks into the same PendingGet. If the routine frame is destroyed
 * earlier, CancelOnExit raises cancel and passes the request to Abandoned, which joins the thread
 * later.
 */
#include "foundation/sheet/DownloadTextFromWeb.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

namespace Plugins::Ubrix::FetchGoogleSheet {
namespace {

constexpr long CONNECT_TIMEOUT_SECONDS = 15;
constexpr long TOTAL_TIMEOUT_SECONDS = 60;
constexpr long MAX_REDIRECTS = 5;

// One GET in flight. The worker writes the result fields and then sets `done`; the
// main thread reads them only after seeing `done`.
struct PendingGet {
    std::string url;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    bool success = false;
    // The answer's text on success; after a failure, the detail for the log, which is empty when
    // the answer was too large.
    std::string body;
    std::string failure;
    std::thread worker;
};

// Joins workers whose routine went away before they finished; the last ones at exit.
class Abandoned {
public:
    static Abandoned& Get() {
        static Abandoned instance;
        return instance;
    }
    void Add(std::shared_ptr<PendingGet> get) {
        std::lock_guard<std::mutex> guard(lock);
        // Finished requests are cleared on each Add, so the list does not grow for the whole run.
        // Their joins are short, because done is the last thing a worker sets.
        Reap();
        gets.push_back(std::move(get));
    }
    // Destroying a std::thread that is still joinable ends the program, so every worker left is
    // waited for. Their cancel flag is already set, which lets curl stop before the full timeout.
    ~Abandoned() {
        std::lock_guard<std::mutex> guard(lock);
        for (auto& g : gets)
            if (g->worker.joinable()) g->worker.join();
    }

private:
    void Reap() {
        std::erase_if(gets, [](const std::shared_ptr<PendingGet>& g) {
            if (!g->done.load()) return false;
            if (g->worker.joinable()) g->worker.join();
            return true;
        });
    }
    std::mutex lock;
    std::vector<std::shared_ptr<PendingGet>> gets;
};

void InitCurlOnce() {
    static std::once_flag once;
    // Has to happen before a worker calls curl_easy_init, which would otherwise do the global
    // set-up itself, and that is not thread-safe in every curl build.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsWebUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        const std::string p(prefix);
        if (url.size() < p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* get = static_cast<PendingGet*>(user);
    const size_t bytes = size * count;
    // Returning a count other than the one received makes curl fail with CURLE_WRITE_ERROR, which
    // RunGet reports as "DataProcessingError". A body of exactly 16777216 bytes still fits.
    if (get->body.size() + bytes > DownloadTextFromWeb::MAX_BODY_BYTES) return 0;  // aborts the transfer
    get->body.append(data, bytes);
    return bytes;
}

// A nonzero result makes curl abort. curl also calls this while no data arrives, so a stalled
// request notices cancel as well.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<PendingGet*>(user)->cancel.load() ? 1 : 0;
}

void RunGet(PendingGet& get) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        get.failure = "ConnectionError";
        get.body = "could not start a request";
        return;
    }
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, get.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are limited separately, so an accepted address cannot lead on to another scheme
    // such as file.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, CONNECT_TIMEOUT_SECONDS);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, TOTAL_TIMEOUT_SECONDS);
    // Keeps curl from using signals for its timeouts, which does not work well with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &get);
    // curl calls the progress function only when this is 0; without it cancel would have no
    // effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &get);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "holdout-sheet-import");

    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    if (rc == CURLE_WRITE_ERROR) {
        get.failure = "DataProcessingError";
        // Drops the part received before the limit was hit.
        get.body.clear();
    } else if (rc != CURLE_OK) {
        get.failure = "ConnectionError";
        // Replaces any partial body. The error buffer holds the more exact text, but curl may
        // leave it empty, and then the general text for the code is used.
        get.body = message[0] ? message : curl_easy_strerror(rc);
    } else if (status >= 400) {
        // curl returns CURLE_OK for these because CURLOPT_FAILONERROR is not set. A 404 leaves
        // "HTTP 404" here in place of the page that came with it.
        get.failure = "ProtocolError";
        get.body = "HTTP " + std::to_string(status);
    } else {
        get.success = true;
    }
}

// Hands an unfinished request to the reaper when the routine frame is destroyed.
struct CancelOnExit {
    std::shared_ptr<PendingGet> get;
    ~CancelOnExit() {
        if (!get) return;
        if (get->done.load()) {
            if (get->worker.joinable()) get->worker.join();
            return;
        }
        // Set before the hand-over, so that a later join waits for an aborting transfer and not a
        // full one.
        get->cancel.store(true);
        Abandoned::Get().Add(std::move(get));
    }
};

}  // namespace

void DownloadTextFromWeb::GetRawTextFromUrl(engine::Component&, const std::string&, ResultCallback) {}

engine::Routine DownloadTextFromWeb::IGetRequest(std::string url, ResultCallback onGetResult) {
    engine::Log::Message("<b>GET</b> data from <color=yellow>" + url + "</color>");
    if (!IsWebUrl(url)) {
        engine::Log::Error("GET refused: only http:// and https:// addresses are fetched, not '" + url + "'.");
        if (onGetResult) onGetResult(false, "ConnectionError");
        co_return;
    }
    InitCurlOnce();
    auto get = std::make_shared<PendingGet>();
    get->url = url;
    CancelOnExit guard{get};
    // The raw pointer stays valid because the routine, and after it Abandoned, holds the
    // PendingGet until the thread is joined.
    get->worker = std::thread([g = get.get()] {
        RunGet(*g);
        // Must stay last: this store is what makes the result fields visible to the main thread.
        g->done.store(true);
    });
    while (!get->done.load()) co_await engine::NextFrame{};
    get->worker.join();
    guard.get.reset();  // released: nothing left to cancel

    if (get->success) {
        if (onGetResult) onGetResult(true, get->body);
        co_return;
    }
    engine::Log::Error("GET " + url + " failed (" + get->failure + "): " + get->body);
    if (onGetResult) onGetResult(false, get->failure);
}

}  // namespace Plugins::Ubrix::FetchGoogleSheet
