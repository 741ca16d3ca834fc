// The store on the fault-injecting VFS. Each write, sync and open of a stretch of use fails
// in turn (once, or for a run of operations), as a full disk and as an I/O error: reads see
// every value at once, a commit said to have landed is on disk, what the disk refused is
// written once it answers, and each outage is logged once.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Log.h"
#include "engine/store/FaultVfs.h"
#include "engine/store/PrefStore.h"
#include "support/TempDir.h"

using engine::FaultError;
using engine::FaultOp;
using engine::FaultPlan;
using engine::FaultVfs;
using engine::LogLevel;
using engine::PrefStore;
using engine::StoreWrite;
using testing_support::TempDir;

namespace {

using Value = std::variant<std::monostate, int32_t, std::string>;  // monostate: absent
using Values = std::map<std::string, Value>;

// What the store said landed, replayed.
class Acknowledged final : public engine::StoreWatcher {
public:
    Values values;
    int landedCommits = 0;

    void Landing(const StoreWrite* writes, size_t count) override {
        pending.clear();
        for (size_t i = 0; i < count; ++i) {
            const StoreWrite& w = writes[i];
            Value v;
            if (w.kind == StoreWrite::Kind::Int) v = w.intValue;
            if (w.kind == StoreWrite::Kind::Text) v = std::string(w.text);
            pending.emplace_back(std::string(w.key), v);
        }
    }
    void Landed(bool onDisk) override {
        if (!onDisk) return;
        ++landedCommits;
        for (const auto& [key, v] : pending) values[key] = v;
    }

private:
    std::vector<std::pair<std::string, Value>> pending;
};

Value Read(const PrefStore& store, const std::string& key) {
    engine::PrefEntry e;
    if (!store.Read(key, e)) return {};
    if (e.hasInt) return static_cast<int32_t>(e.intValue);
    return e.textValue;
}

// A stretch of use as the game makes it: single writes, two-write scopes (a coin paid),
// texts, a delete and a flush. `model` follows every write; reads must agree at once.
void Stretch(PrefStore& store, Values& model) {
    for (int i = 0; i < 12; ++i) {
        const std::string key = "k" + std::to_string(i % 5);
        store.SetInt(key, i);
        model[key] = i;
        {
            PrefStore::Transaction coin(store);
            store.SetInt("gold", 100 - i);
            store.SetString("map", "{\"paid\":" + std::to_string(i) + "}");
        }
        model["gold"] = 100 - i;
        model["map"] = "{\"paid\":" + std::to_string(i) + "}";
        if (i == 6) {
            store.DeleteKey("k1");
            model["k1"] = std::monostate{};
        }
        if (i == 8) store.Flush();
        for (const auto& [k, v] : model) ASSERT_EQ(Read(store, k), v) << "key " << k << " after step " << i;
    }
}

struct Sweep {
    int runs = 0;
    int refusedAtOpen = 0;
    uint32_t injected = 0;
};

}  // namespace

TEST(PrefStoreFaultTest, EveryOperationOfAStretchFailsInTurnAndNothingIsLost) {
    ASSERT_TRUE(FaultVfs::Register());
    std::map<std::string, Sweep> figures;
    for (const FaultOp op : {FaultOp::Write, FaultOp::Sync, FaultOp::Open}) {
        for (const FaultError error : {FaultError::DiskFull, FaultError::IoError}) {
            for (const uint32_t repeat : {1u, 6u}) {
                const std::string name = std::string(FaultVfs::OpName(op)) + "/" + FaultVfs::ErrorName(error) + "/x" +
                                         std::to_string(repeat);
                Sweep& sweep = figures[name];
                for (uint32_t nth = 1;; ++nth) {
                    SCOPED_TRACE(name + " from the operation " + std::to_string(nth));
                    TempDir tmp;
                    engine::Log::Capture log;
                    Acknowledged said;
                    Values model;
                    {
                        PrefStore store;
                        store.UseVfs(FaultVfs::NAME);
                        FaultVfs::Arm(FaultPlan{op, nth, repeat, error});
                        const auto opened = store.OpenDirectory(tmp.Path());
                        if (!opened.IsOpen()) {
                            // Refused at start with the reason and nothing written: the game does not start on it.
                            EXPECT_EQ(opened.status, engine::StoreOpenStatus::Failed);
                            EXPECT_NE(opened.message.find("prefs.db"), std::string::npos) << opened.message;
                            ++sweep.refusedAtOpen;
                            ++sweep.runs;
                            sweep.injected += FaultVfs::Injected();
                            continue;
                        }
                        store.SetWatcher(&said);
                        Stretch(store, model);
                        if (HasFatalFailure()) return;
                        const uint32_t injected = FaultVfs::Injected();
                        FaultVfs::Heal();
                        EXPECT_TRUE(store.Flush()) << "the disk answers again: what was kept is written";
                        EXPECT_FALSE(store.IsHolding());
                        size_t refusals = 0;
                        for (const auto& e : log.Entries())
                            refusals += e.text.find("kept in memory and written") != std::string::npos ? 1 : 0;
                        EXPECT_LE(refusals, store.Outages()) << "one log line an outage";
                        EXPECT_LE(store.Outages(), injected);
                        ++sweep.runs;
                        sweep.injected += injected;
                        store.SetWatcher(nullptr);
                        store.Close();
                        if (injected == 0 && FaultVfs::Seen(op) < nth) break;  // past the stretch's last operation
                    }
                    PrefStore disk;  // the platform's own files
                    ASSERT_TRUE(disk.OpenDirectory(tmp.Path()).IsOpen());
                    for (const auto& [k, v] : model) EXPECT_EQ(Read(disk, k), v) << "key " << k << " on disk";
                    for (const auto& [k, v] : said.values)
                        EXPECT_EQ(Read(disk, k), model[k]) << "acknowledged key " << k;
                    EXPECT_EQ(disk.IntegrityCheck(), "ok");
                }
            }
        }
    }
    int runs = 0;
    uint32_t injected = 0;
    for (const auto& [name, s] : figures) {
        std::printf("fault sweep %s: %d runs, %u faults injected, %d refused at open\n", name.c_str(), s.runs,
                    s.injected, s.refusedAtOpen);
        runs += s.runs;
        injected += s.injected;
        EXPECT_GT(s.injected, 0u) << name << " never hit an operation";
    }
    std::printf("fault sweep: %d runs, %u faults injected\n", runs, injected);
}

// A scope whose commit the disk refuses keeps both of its writes in memory; the watcher
// hears that it did not land, and both land in one later commit.
TEST(PrefStoreFaultTest, ARefusedCommitKeepsItsScopeWholeUntilTheDiskAnswers) {
    ASSERT_TRUE(FaultVfs::Register());
    TempDir tmp;
    engine::Log::Capture log;
    Acknowledged said;
    PrefStore store;
    store.UseVfs(FaultVfs::NAME);
    ASSERT_TRUE(store.OpenDirectory(tmp.Path()).IsOpen());
    store.SetWatcher(&said);
    ASSERT_TRUE(store.SetInt("gold", 10));
    FaultVfs::Arm(FaultPlan{FaultOp::Write, 1, 1000000, FaultError::IoError});
    {
        PrefStore::Transaction coin(store);
        store.SetInt("gold", 9);
        store.SetString("map", "paid 1");
    }
    EXPECT_TRUE(store.IsHolding());
    EXPECT_EQ(store.GetInt("gold"), 9);
    EXPECT_EQ(store.GetString("map"), "paid 1");
    EXPECT_FALSE(store.RetryHeld()) << "the disk still refuses";
    EXPECT_EQ(said.values["gold"], Value(int32_t{10})) << "only the first commit landed";
    EXPECT_EQ(said.landedCommits, 1);
    EXPECT_EQ(store.Outages(), 1u);
    FaultVfs::Heal();
    EXPECT_TRUE(store.RetryHeld());
    EXPECT_EQ(said.landedCommits, 2) << "the two writes land in one commit";
    EXPECT_EQ(said.values["map"], Value(std::string("paid 1")));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "the disk answers again"));
    store.SetWatcher(nullptr);
    store.Close();
    PrefStore disk;
    ASSERT_TRUE(disk.OpenDirectory(tmp.Path()).IsOpen());
    EXPECT_EQ(disk.GetInt("gold"), 9);
    EXPECT_EQ(disk.GetString("map"), "paid 1");
}
