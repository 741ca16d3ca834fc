#pragma once
// Starting helper programs (the address opener). Programs are started directly with
// their argument vector, never through a shell, so nothing in an argument is interpreted.
// Injectable: tests put a spawner in that records the argv instead.
#include <sys/types.h>

#include <string>
#include <vector>

namespace engine {

class ProcessSpawner {
public:
    virtual ~ProcessSpawner() = default;
    // Starts argv[0] (looked up on PATH) with exactly these arguments; false when it could not start.
    virtual bool Spawn(const std::vector<std::string>& argv) = 0;
    // Collects children that have ended; called once a frame.
    virtual void Reap() {}
};

// posix_spawnp with stdin and stdout on /dev/null (the console speaks JSON on stdout);
// stderr stays, so the helper's complaints reach the terminal.
class PosixProcessSpawner final : public ProcessSpawner {
public:
    ~PosixProcessSpawner() override;
    bool Spawn(const std::vector<std::string>& argv) override;
    void Reap() override;
    // Blocks until every child has ended; returns the exit status of the last one (-1 if none).
    int WaitAll();
    size_t Running() const { return children.size(); }

private:
    std::vector<pid_t> children;
};

}  // namespace engine
