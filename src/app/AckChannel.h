#pragma once
// The game's word on what its store holds, for kill trials: a line file (--ack-file) that
// starts with every stored value, then for each commit the writes it carries before it is
// made ("n", "moment", "writes") and whether it landed after it ("n", "landed"). Each line
// is on disk (fdatasync) before the game goes on, so a line read back after a kill was
// said. A write announced and not answered was in flight when the process died: the store
// may hold it or not, but nothing else (see BooksCheck).
//
// With a kill plan (--kill-at MOMENT:K:MICROS) the process sends itself SIGKILL MICROS
// microseconds after announcing the K-th commit of that moment (0: before it is made).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/StoreWatcher.h"

namespace engine {
class PrefStore;
}

namespace holdout {

class AckChannel final : public engine::StoreWatcher {
public:
    struct KillPlan {
        std::string moment;  // empty: no kill
        int count = 1;
        int micros = 0;
    };

    // The moments a commit can be told apart by, in the order they are tried; a commit
    // matching none is "other". New kinds of progress write (a world rebuilt, ...) get a line here.
    static const char* const* MomentNames(size_t& count);
    // The moment of a commit carrying `writes`.
    static const char* MomentOf(const engine::StoreWrite* writes, size_t count);
    // "payment:3:120" into a plan; false with the reason.
    static bool ParseKillPlan(const std::string& text, KillPlan& plan, std::string& error);

    AckChannel() = default;
    ~AckChannel() override;
    AckChannel(const AckChannel&) = delete;
    AckChannel& operator=(const AckChannel&) = delete;

    // Starts `path` afresh with the store's values and watches the store; false with the reason.
    bool Open(const std::string& path, engine::PrefStore& store, const KillPlan& plan, std::string& error);
    void Close();

    void Landing(const engine::StoreWrite* writes, size_t count) override;
    void Landed(bool onDisk) override;

private:
    void WriteLine(std::string& line);

    engine::PrefStore* store = nullptr;
    int fd = -1;
    uint64_t sequence = 0;
    KillPlan killPlan;
    int seenOfMoment = 0;
    std::string line;
};

}  // namespace holdout
