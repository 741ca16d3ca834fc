/*
 * Logs each store commit as a pair of JSON lines and can kill the process at a chosen one. Open
 * writes the stored values first and only then registers as the store's watcher. From there
 * Landing names the commit by the keys it carries, writes its numbered line and checks the kill
 * plan, and Landed writes the outcome under the same number. The two must therefore be called in
 * turn, since Landed has only the latest number to go by.
 */
#include "app/AckChannel.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/PrefStore.h"
#include "foundation/PrefKeys.h"

namespace holdout {
namespace {

using Json = nlohmann::json;
using engine::StoreWrite;

// Compares keys alone, so deleting a key counts as carrying it too.
bool Carries(const StoreWrite* writes, size_t count, std::string_view key) {
    for (size_t i = 0; i < count; ++i)
        if (writes[i].key == key) return true;
    return false;
}

// A level bought with its price (a level written alone is a station showing what is stored).
bool CarriesUpgrade(const StoreWrite* w, size_t n) {
    if (!Carries(w, n, PrefKeys::KEY_GOLD)) return false;
    for (std::string_view key : {PrefKeys::KEY_PLAYER_HEALTH, PrefKeys::KEY_PLAYER_SPEED, PrefKeys::KEY_WEAPON_GLOBAL_DAMAGE,
                                 PrefKeys::KEY_WEAPON_GLOBAL_FIRERATE, PrefKeys::KEY_BARRIER, PrefKeys::KEY_TRAP})
        if (Carries(w, n, key)) return true;
    return false;
}

// Only currency totals: a pick-up (or a spend with nothing else to show for it).
bool OnlyCurrency(const StoreWrite* w, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (w[i].key != PrefKeys::KEY_GOLD && w[i].key != PrefKeys::KEY_DIAMOND) return false;
    // An empty commit passes the loop untouched; this test makes it "other" instead of a pickup.
    return n > 0;
}

struct Moment {
    const char* name;
    bool (*matches)(const StoreWrite* writes, size_t count);
};

// First match wins. The first run's defaults carry the level counter too; the world rebuild
// at a checkpoint marks the map state afresh.
constexpr Moment MOMENTS[] = {
    {"level-end",
     [](const StoreWrite* w, size_t n) {
         return Carries(w, n, PrefKeys::KEY_CURRENT_GAME_LEVEL) && !Carries(w, n, PrefKeys::KEY_ALREADY_INIT);
     }},
    {"next-world", [](const StoreWrite* w, size_t n) { return Carries(w, n, PrefKeys::KEY_ALREADY_INIT_MAP_DATA); }},
    {"payment",
     [](const StoreWrite* w, size_t n) {
         // Stands before "upgrade", so a commit with map data, gold and a player level counts as a
         // payment.
         return Carries(w, n, PrefKeys::KEY_MAP_SAVE_DATA) && Carries(w, n, PrefKeys::KEY_GOLD);
     }},
    {"upgrade", CarriesUpgrade},
    {"pickup", OnlyCurrency},
};

// Must repeat the names in MOMENTS, in the same order. The assert compares only the lengths, and
// ParseKillPlan accepts only names listed here.
constexpr const char* MOMENT_NAMES[] = {"level-end", "next-world", "payment", "upgrade", "pickup"};
static_assert(std::size(MOMENT_NAMES) == std::size(MOMENTS));

// The field name tells the kind of write: an integer 120 is stored under "i", a text under "t",
// and a deletion has "d" set to true.
Json WriteJson(const StoreWrite& w) {
    Json j = Json::object();
    switch (w.kind) {
        case StoreWrite::Kind::Int: j = {{"k", w.key}, {"i", w.intValue}}; break;
        case StoreWrite::Kind::Text: j = {{"k", w.key}, {"t", w.text}}; break;
        case StoreWrite::Kind::Delete: j = {{"k", w.key}, {"d", true}}; break;
        case StoreWrite::Kind::DeleteAll: j = {{"all", true}}; break;
    }
    return j;
}

}  // namespace

const char* const* AckChannel::MomentNames(size_t& count) {
    count = std::size(MOMENT_NAMES);
    return MOMENT_NAMES;
}

const char* AckChannel::MomentOf(const StoreWrite* writes, size_t count) {
    for (const Moment& m : MOMENTS)
        if (m.matches(writes, count)) return m.name;
    return "other";
}

bool AckChannel::ParseKillPlan(const std::string& text, KillPlan& plan, std::string& error) {
    // For "payment:3:120" a is 7 and b is 9, giving "3" and "120". Without a colon the whole text
    // is taken as the moment, so a bare "payment" passes the name check and fails on the format.
    const size_t a = text.find(':');
    const size_t b = a == std::string::npos ? a : text.find(':', a + 1);
    auto number = [](std::string_view s, int lo, int hi, int& out) {
        const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        // The end pointer must reach the end of the text, which refuses "3x"; a number too large
        // for int is refused through ec.
        return !s.empty() && r.ec == std::errc{} && r.ptr == s.data() + s.size() && out >= lo && out <= hi;
    };
    KillPlan p;
    p.moment = text.substr(0, a);
    bool known = false;
    for (const char* name : MOMENT_NAMES) known = known || p.moment == name;
    if (!known) {
        error = "'" + p.moment + "' is not a moment (level-end, next-world, payment, upgrade, pickup)";
        return false;
    }
    if (b == std::string::npos || !number(std::string_view(text).substr(a + 1, b - a - 1), 1, 1000000, p.count) ||
        !number(std::string_view(text).substr(b + 1), 0, 10000000, p.micros)) {
        error = "'" + text + "' is not MOMENT:COUNT:MICROS (count 1 to 1000000, micros 0 to 10000000)";
        return false;
    }
    // Assigned only once everything has parsed, so a failure leaves the caller's plan as it was.
    plan = p;
    return true;
}

AckChannel::~AckChannel() { Close(); }

bool AckChannel::Open(const std::string& path, engine::PrefStore& s, const KillPlan& plan, std::string& error) {
    // Reopening detaches from the former store and closes its file before fd is overwritten.
    Close();
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot write the acknowledgement file '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::vector<engine::PrefEntry> all;
    s.ReadAll(all);
    Json base = Json::object();
    for (const engine::PrefEntry& e : all) {
        if (e.hasInt) base[e.key] = e.intValue;
        else if (e.hasText) base[e.key] = e.textValue;
        else base[e.key] = nullptr;
    }
    line = Json{{"base", base}}.dump();
    WriteLine(line);
    killPlan = plan;
    seenOfMoment = 0;
    sequence = 0;
    // The watcher is set last, so the base line is already written and the counters are reset
    // before a commit can be announced.
    store = &s;
    store->SetWatcher(this);
    return true;
}

void AckChannel::Close() {
    // Detaches before closing the file, so no callback meets a closed descriptor. The store must
    // still exist here, so close the channel before destroying the store.
    if (store) store->SetWatcher(nullptr);
    store = nullptr;
    if (fd >= 0) close(fd);
    fd = -1;
}

// Appends the newline to the caller's string. A partial write resumes at done, and an interrupted
// one is retried.
void AckChannel::WriteLine(std::string& text) {
    text += '\n';
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the trial's checker finds the line missing and says so
        done += static_cast<size_t>(n);
    }
    fdatasync(fd);
}

void AckChannel::Landing(const StoreWrite* writes, size_t count) {
    const char* moment = MomentOf(writes, count);
    Json list = Json::array();
    for (size_t i = 0; i < count; ++i) list.push_back(WriteJson(writes[i]));
    line = Json{{"n", ++sequence}, {"moment", moment}, {"writes", list}}.dump();
    WriteLine(line);
    // The order of the tests matters: the counter rises only for commits of the planned moment.
    // With count 3 the first two return here, the third goes on to the kill, and later ones no
    // longer match.
    if (killPlan.moment.empty() || killPlan.moment != moment || ++seenOfMoment != killPlan.count) return;
    // SIGKILL cannot be caught, so no destructor or flush runs; the announcement was written
    // beforehand.
    if (killPlan.micros == 0) ::kill(getpid(), SIGKILL);
    const auto delay = std::chrono::microseconds(killPlan.micros);
    // Waits on a thread of its own so that Landing can return and the commit proceed while the
    // delay runs. The delay is captured by value because the thread outlives this call.
    std::thread([delay] {
        std::this_thread::sleep_for(delay);
        ::kill(getpid(), SIGKILL);
    }).detach();
}

void AckChannel::Landed(bool onDisk) {
    line = Json{{"n", sequence}, {"landed", onDisk}}.dump();
    WriteLine(line);
}

}  // namespace holdout
