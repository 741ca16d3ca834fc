/*
 * Adds the console commands that inspect the progress storage and make its file operations fail on
 * request. Each handler does its action first and then calls StorageState, so the reply describes
 * the storage after the command. That state is gathered from the preference store, the storage
 * notice and the static counters of the fault layer; the handlers keep nothing of their own
 * between calls.
 */
#include "services/StorageCommands.h"

#include <cstdint>

#include "engine/core/World.h"
#include "engine/store/FaultVfs.h"
#include "engine/store/Prefs.h"
#include "services/StorageNotice.h"

namespace holdout {
namespace {

using engine::FaultOp;
using engine::FaultVfs;

// The store and the notice may both be absent, and a missing one is reported as false or 0. A held
// count of 0 with "open" false can therefore mean that there is no store at all.
void StorageState(Json& r) {
    const engine::PrefStore* store = engine::Prefs::Store();
    r["open"] = store && store->IsOpen();
    r["holding"] = store && store->IsHolding();
    r["held"] = store ? store->HeldCount() : 0;
    r["outages"] = store ? store->Outages() : 0;
    const StorageNotice* notice = engine::FindObjectOfType<StorageNotice>(true);
    r["noticeShown"] = notice && notice->IsShown();
    r["noticeShows"] = notice ? notice->ShowCount() : 0;
    Json seen = Json::object();
    for (const FaultOp op : {FaultOp::Write, FaultOp::Sync, FaultOp::Open}) seen[FaultVfs::OpName(op)] = FaultVfs::Seen(op);
    r["faultsSeen"] = seen;
    r["faultsInjected"] = FaultVfs::Injected();
}

}  // namespace

void RegisterStorageCommands(Console& console) {
    console.Register({"storage",
                      {},
                      "progress storage: values kept in memory, outages, the notice, the fault layer's counters",
                      [](const CommandArgs&, Json& r) {
                          StorageState(r);
                          return true;
                      }});
    console.Register({"storage fault",
                      {Arg::Choice("operation", {"write", "sync", "open"}), Arg::Integer("nth", 1, 1000000000),
                       Arg::Integer("repeat", 1, 1000000000).Optional(), Arg::Choice("error", {"full", "io"}).Optional()},
                      "the Nth file operation of that kind from now fails (REPEAT of them; io or a full disk)",
                      [](const CommandArgs& a, Json& r) {
                          engine::FaultPlan plan;
                          // The argument's choices are write, sync and open, so the last branch
                          // stands for open; a further choice needs its own test here or it would
                          // arm Open.
                          plan.op = a.Text(0) == "write" ? FaultOp::Write : a.Text(0) == "sync" ? FaultOp::Sync : FaultOp::Open;
                          // The argument's upper bound of 1000000000 fits in 32 unsigned bits.
                          // "storage fault write 3 2 full" gives nth 3, repeat 2 and DiskFull;
                          // "storage fault write 3" gives repeat 1 and IoError.
                          plan.nth = static_cast<uint32_t>(a.Integer(1));
                          plan.repeat = a.Has(2) ? static_cast<uint32_t>(a.Integer(2)) : 1;
                          plan.error = a.Has(3) && a.Text(3) == "full" ? engine::FaultError::DiskFull
                                                                       : engine::FaultError::IoError;
                          FaultVfs::Arm(plan);
                          StorageState(r);
                          return true;
                      }});
    console.Register({"storage heal",
                      {},
                      "no more file faults",
                      [](const CommandArgs&, Json& r) {
                          FaultVfs::Heal();
                          StorageState(r);
                          return true;
                      }});
    console.Register({"storage retry",
                      {},
                      "writes what is kept in memory now; answers written",
                      [](const CommandArgs&, Json& r) {
                          engine::PrefStore* store = engine::Prefs::Store();
                          // Runs before StorageState so that the held count reflects this attempt;
                          // without a store the answer is false.
                          r["written"] = store && store->RetryHeld();
                          StorageState(r);
                          return true;
                      }});
}

}  // namespace holdout
