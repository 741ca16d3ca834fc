/*
 * Runs a program to its end or to a time limit, feeding its input while collecting both outputs.
 * One poll loop serves all the pipes, so a child that fills an output pipe before reading its
 * input does not block both sides. Afterwards a child with an output still open is killed, and the
 * child is reaped for its exit code.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace testing_support {

ProcessResult RunProcess(const std::string& binary, const std::vector<std::string>& args, const std::string& input,
                         int timeoutSeconds) {
    ProcessResult result;
    int in[2], out[2], err[2];
    // Without pipes nothing is started, and the exit code stays -1.
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(in[1]);
        close(out[0]);
        close(err[0]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // Writing to a child that has stopped reading now returns an error instead of ending the test
    // process. The setting is process-wide and stays after the return.
    signal(SIGPIPE, SIG_IGN);
    size_t written = 0;
    if (input.empty()) close(in[1]);
    // A large write would otherwise block until the child made room, with its output left
    // undrained.
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool outOpen = true, errOpen = true, inOpen = !input.empty();
    char buffer[4096];
    while ((outOpen || errOpen) && std::chrono::steady_clock::now() < deadline) {
        pollfd fds[3];
        int n = 0;
        if (outOpen) fds[n++] = {out[0], POLLIN, 0};
        if (errOpen) fds[n++] = {err[0], POLLIN, 0};
        if (inOpen) fds[n++] = {in[1], POLLOUT, 0};
        // Waits at most 200 ms, so the deadline is checked even when the child is silent.
        if (poll(fds, static_cast<nfds_t>(n), 200) <= 0) continue;
        for (int i = 0; i < n; ++i) {
            // A hang-up is reported too, and the read below then returns 0 as the end.
            if (!fds[i].revents) continue;
            if (fds[i].fd == in[1]) {
                // Continues after a partial write: with 4096 of 10000 bytes taken, the next starts
                // at byte 4096.
                const ssize_t w = write(in[1], input.data() + written, input.size() - written);
                if (w > 0) written += static_cast<size_t>(w);
                if (w < 0 || written == input.size()) {
                    close(in[1]);
                    inOpen = false;
                }
                continue;
            }
            const ssize_t r = read(fds[i].fd, buffer, sizeof buffer);
            if (r <= 0) {
                if (fds[i].fd == out[0]) outOpen = false;
                else errOpen = false;
                continue;
            }
            (fds[i].fd == out[0] ? result.out : result.err).append(buffer, static_cast<size_t>(r));
        }
    }
    if (inOpen) close(in[1]);
    if (outOpen || errOpen) kill(pid, SIGKILL);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace testing_support
