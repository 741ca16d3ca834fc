#pragma once
// An SQLite VFS over the platform's own that fails chosen file operations on purpose: the
// Nth write, sync or open (counted from Arm) answers as a full disk or an I/O error, for a
// stretch of `repeat` operations of that kind, then the disk answers again. A store opened
// on it (PrefStore::UseVfs(NAME)) meets the faults a real disk gives, at any point of play.
// Counters are atomic: the store's checkpoint worker has a connection of its own.
#include <cstdint>

namespace engine {

enum class FaultOp : uint8_t { Write, Sync, Open, COUNT };
enum class FaultError : uint8_t { DiskFull, IoError };

struct FaultPlan {
    FaultOp op = FaultOp::Write;
    uint32_t nth = 0;     // 1 = the first operation of that kind after Arm; 0 = none
    uint32_t repeat = 1;  // operations that fail from the Nth on (UINT32_MAX: until Heal)
    FaultError error = FaultError::IoError;
};

class FaultVfs {
public:
    static constexpr const char* NAME = "fault";

    // Registers the VFS once (not as the default); false when SQLite refuses.
    static bool Register();
    // Starts counting afresh under `plan`.
    static void Arm(const FaultPlan& plan);
    // No more faults; the counters keep running.
    static void Heal();
    // Operations of `op` seen since the last Arm.
    static uint32_t Seen(FaultOp op);
    // Operations failed on purpose since the last Arm.
    static uint32_t Injected();

    // "write", "sync", "open"; "full", "io".
    static const char* OpName(FaultOp op);
    static const char* ErrorName(FaultError error);
};

}  // namespace engine
