/*
 * Starts programs directly, without a shell, and remembers their pids until they are collected.
 * Spawn adds a pid, Reap drops the ended ones without blocking, and WaitAll blocks until the rest
 * are done. An ended child stays a zombie until one of the two collects it.
 */
#include "engine/platform/ApplicationProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

extern char** environ;

namespace engine {

// Does not wait: children still running outlive the spawner.
PosixProcessSpawner::~PosixProcessSpawner() { Reap(); }

bool PosixProcessSpawner::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) {
        Log::Error("No program given to start.");
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings of `argv`, which must stay unchanged until the spawn call
    // returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawnp returns its error code, so the text comes from `rc` and not errno.
        Log::Error("Could not start '" + argv[0] + "': " + std::strerror(rc) + "; is it installed and on PATH?");
        return false;
    }
    children.push_back(pid);
    return true;
}

void PosixProcessSpawner::Reap() {
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // A result of 0 means still running and keeps the pid; ECHILD means there is nothing left
        // to wait for.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

int PosixProcessSpawner::WaitAll() {
    int last = -1;
    for (pid_t pid : children) {
        int status = 0;
        pid_t r;
        do {
            r = waitpid(pid, &status, 0);
        } while (r < 0 && errno == EINTR);
        // Exits of 0 and then 3 return 3; a last child ended by a signal gives -1, as does an
        // empty list.
        if (r == pid) last = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    children.clear();
    return last;
}

}  // namespace engine
