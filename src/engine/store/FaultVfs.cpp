/*
 * Puts a layer over SQLite's default VFS that counts opens, writes and syncs and makes a chosen
 * run of one of them fail. Register installs it once under its own name. Open then places a
 * wrapper in front of the platform's file, and the wrapper's methods either return an error or
 * forward the call. Arm, Heal and the counters work on one global plan, so operations are numbered
 * across all files opened through this VFS, not per file.
 */
#include "engine/store/FaultVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace engine {
namespace {

// Atomic because connections on several threads may reach it at once. The failing operations are
// first to last, both included and counted from 1.
struct Plan {
    std::atomic<int> op{static_cast<int>(FaultOp::Write)};
    std::atomic<uint32_t> first{0};  // 0: no faults
    std::atomic<uint32_t> last{0};
    std::atomic<int> error{static_cast<int>(FaultError::IoError)};
    std::atomic<uint32_t> seen[static_cast<int>(FaultOp::COUNT)] = {};
    std::atomic<uint32_t> injected{0};
};
Plan plan;

// Counts one operation; true when it is to fail.
bool Fails(FaultOp op) {
    // fetch_add returns the old count, so the first operation is number 1. Counting happens even
    // with no faults planned, which lets Seen measure a clean run before a fault is placed in it.
    const uint32_t n = plan.seen[static_cast<int>(op)].fetch_add(1) + 1;
    const uint32_t first = plan.first.load();
    // With first 3 and last 4, the third and fourth operations of the planned kind fail and the
    // fifth goes through again.
    if (first == 0 || plan.op.load() != static_cast<int>(op) || n < first || n > plan.last.load()) return false;
    plan.injected.fetch_add(1);
    return true;
}

bool DiskFull() { return plan.error.load() == static_cast<int>(FaultError::DiskFull); }

// SQLite only handles the sqlite3_file pointer, and Real casts it back, so base has to stay the
// first member.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real;  // the platform's file, in the same allocation
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

int Close(sqlite3_file* f) {
    const int rc = Real(f)->pMethods->xClose(Real(f));
    f->pMethods = nullptr;
    return rc;
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Decided before the platform is called, so a failed write leaves the file's bytes untouched.
    if (Fails(FaultOp::Write)) return DiskFull() ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    // The platform's sync is skipped as well, so the failure is not just reported: nothing was
    // flushed by this call.
    if (Fails(FaultOp::Sync)) return DiskFull() ? SQLITE_FULL : SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
// From here to Unfetch calls go straight to the platform's file; they are neither counted nor made
// to fail.
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// The Shm calls are reachable only through tables of version 2 and up, which Open picks only when
// the platform's file has them.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), offset, p); }

// One table per method version, so a file never offers more than the platform's file has.
sqlite3_io_methods methods[3];

// Has to run before the VFS is registered, as each opened file points into these tables.
void FillMethods() {
    for (int v = 1; v <= 3; ++v) {
        sqlite3_io_methods& m = methods[v - 1];
        // Zeroed first, so entries newer than the table's version stay null.
        m = sqlite3_io_methods{};
        m.iVersion = v;
        m.xClose = Close;
        m.xRead = Read;
        m.xWrite = Write;
        m.xTruncate = Truncate;
        m.xSync = Sync;
        m.xFileSize = FileSize;
        m.xLock = Lock;
        m.xUnlock = Unlock;
        m.xCheckReservedLock = CheckReservedLock;
        m.xFileControl = FileControl;
        m.xSectorSize = SectorSize;
        m.xDeviceCharacteristics = DeviceCharacteristics;
        if (v >= 2) {
            m.xShmMap = ShmMap;
            m.xShmLock = ShmLock;
            m.xShmBarrier = ShmBarrier;
            m.xShmUnmap = ShmUnmap;
        }
        if (v >= 3) {
            m.xFetch = Fetch;
            m.xUnfetch = Unfetch;
        }
    }
}

// SQLite keeps the pointer it is given at registration, so this must outlive every connection that
// uses it.
sqlite3_vfs vfs;

// Register stores the wrapped VFS in pAppData.
sqlite3_vfs* Platform() { return static_cast<sqlite3_vfs*>(vfs.pAppData); }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<FaultFile*>(f);
    // SQLite calls xClose after a failed open if pMethods is set. Cleared first, it tells SQLite
    // that a planned failure left nothing to close.
    file->base.pMethods = nullptr;
    // A disk-full plan shows up as SQLITE_CANTOPEN here, unlike the SQLITE_FULL of writes and
    // syncs.
    if (Fails(FaultOp::Open)) return DiskFull() ? SQLITE_CANTOPEN : SQLITE_IOERR;
    // SQLite allocates szOsFile bytes per file, and Register made that the sum of both parts: the
    // wrapper first, the platform's file right behind it.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = Platform()->xOpen(Platform(), name, file->real, flags, outFlags);
    // Tests the methods, not rc: if the platform set them despite an error, SQLite must still be
    // able to close its file through the wrapper.
    if (file->real->pMethods) {
        // A version 1 file gets the table without shared memory or mapping; a version above 3 is
        // offered as 3, the newest forwarded here.
        const int version = std::clamp(file->real->pMethods->iVersion, 1, 3);
        file->base.pMethods = &methods[version - 1];
    }
    return rc;
}

}  // namespace

bool FaultVfs::Register() {
    static std::once_flag once;
    // Static, so later calls return the outcome of the single attempt; it stays an error when no
    // default VFS is found.
    static int rc = SQLITE_ERROR;
    std::call_once(once, [] {
        sqlite3_vfs* platform = sqlite3_vfs_find(nullptr);
        if (!platform) return;
        FillMethods();
        vfs = *platform;  // every other call goes straight to the platform's VFS
        vfs.zName = NAME;
        vfs.pNext = nullptr;
        vfs.pAppData = platform;
        vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + platform->szOsFile;
        vfs.xOpen = Open;
        // The forwarders hand over the platform's own VFS instead of this one, because its
        // functions may read their settings through that pointer.
        vfs.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
            return Platform()->xDelete(Platform(), name, syncDir);
        };
        vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return Platform()->xAccess(Platform(), name, flags, out);
        };
        vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
            return Platform()->xFullPathname(Platform(), name, n, out);
        };
        vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return Platform()->xDlOpen(Platform(), name); };
        vfs.xDlError = [](sqlite3_vfs*, int n, char* out) { Platform()->xDlError(Platform(), n, out); };
        vfs.xDlSym = [](sqlite3_vfs*, void* handle, const char* symbol) {
            return Platform()->xDlSym(Platform(), handle, symbol);
        };
        vfs.xDlClose = [](sqlite3_vfs*, void* handle) { Platform()->xDlClose(Platform(), handle); };
        vfs.xRandomness = [](sqlite3_vfs*, int n, char* out) { return Platform()->xRandomness(Platform(), n, out); };
        vfs.xSleep = [](sqlite3_vfs*, int micros) { return Platform()->xSleep(Platform(), micros); };
        vfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return Platform()->xCurrentTime(Platform(), out); };
        vfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) { return Platform()->xGetLastError(Platform(), n, out); };
        // The copied iVersion tells SQLite which entries exist, so only those the platform
        // provides are replaced.
        if (platform->iVersion >= 2 && platform->xCurrentTimeInt64)
            vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
                return Platform()->xCurrentTimeInt64(Platform(), out);
            };
        if (platform->iVersion >= 3) {
            vfs.xSetSystemCall = [](sqlite3_vfs*, const char* name, sqlite3_syscall_ptr p) {
                return Platform()->xSetSystemCall(Platform(), name, p);
            };
            vfs.xGetSystemCall = [](sqlite3_vfs*, const char* name) {
                return Platform()->xGetSystemCall(Platform(), name);
            };
            vfs.xNextSystemCall = [](sqlite3_vfs*, const char* name) {
                return Platform()->xNextSystemCall(Platform(), name);
            };
        }
        // The 0 keeps the platform's VFS as the default; only connections opened with this VFS's
        // name see faults.
        rc = sqlite3_vfs_register(&vfs, 0);
    });
    return rc == SQLITE_OK;
}

void FaultVfs::Arm(const FaultPlan& p) {
    // Zero switches faults off while the other fields change, and first is stored last to switch
    // the finished plan on.
    plan.first.store(0);
    for (auto& n : plan.seen) n.store(0);
    plan.injected.store(0);
    plan.op.store(static_cast<int>(p.op));
    plan.error.store(static_cast<int>(p.error));
    // nth 3 with repeat 2 gives last 4. The sum is made in 64 bits and capped: nth 2 with repeat
    // 4294967295 would wrap to 0 in 32 bits, but here means every operation from the second on.
    const uint64_t last = p.nth == 0 || p.repeat == 0 ? 0 : static_cast<uint64_t>(p.nth) + p.repeat - 1;
    plan.last.store(static_cast<uint32_t>(std::min<uint64_t>(last, UINT32_MAX)));
    plan.first.store(p.repeat == 0 ? 0 : p.nth);
}

// Only the faults end; Seen goes on counting and Injected keeps its total until the next Arm.
void FaultVfs::Heal() { plan.first.store(0); }

uint32_t FaultVfs::Seen(FaultOp op) { return plan.seen[static_cast<int>(op)].load(); }

uint32_t FaultVfs::Injected() { return plan.injected.load(); }

const char* FaultVfs::OpName(FaultOp op) {
    switch (op) {
        case FaultOp::Write: return "write";
        case FaultOp::Sync: return "sync";
        case FaultOp::Open: return "open";
        case FaultOp::COUNT: break;
    }
    return "?";
}

const char* FaultVfs::ErrorName(FaultError error) { return error == FaultError::DiskFull ? "full" : "io"; }

}  // namespace engine
