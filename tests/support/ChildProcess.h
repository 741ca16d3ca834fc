/*
 * Lets a test talk to a running program line by line, or run one to its end through RunProgram.
 * The constructor forks and keeps the parent's ends of the pipes; Write and ReadLine use them, and
 * Wait collects the exit status. A program that reads until end of file needs CloseInput before
 * ReadAllOutput, or both sides wait for each other.
 */
#pragma once
// Runs a program with pipes on its standard input and output; standard error goes to a
// file that is read at the end.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// Owns the process, its pipe ends and the error file, hence no copying.
class ChildProcess {
public:
    // The first argument must be a path to the program, since execv does not search PATH.
    explicit ChildProcess(const std::vector<std::string>& args) {
        char errName[] = "/tmp/holdout-child-err-XXXXXX";
        const int errFd = mkstemp(errName);
        errPath = errName;
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(errFd, 2);
            // If the child kept this write end, its own standard input would never reach end of
            // file.
            close(in[1]);
            close(out[0]);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // inherited from the parent.
            _exit(127);
        }
        close(errFd);
        close(in[0]);
        // With this copy open, reading would not end when the child exits.
        close(out[1]);
        toChild = in[1];
        fromChild = fdopen(out[0], "r");
    }
    ~ChildProcess() {
        if (pid > 0 && !waited) {
            kill(pid, SIGKILL);
            // Reaps the killed child so that no zombie stays behind.
            Wait();
        }
        if (fromChild) fclose(fromChild);
        if (toChild >= 0) close(toChild);
        std::remove(errPath.c_str());
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Write(const std::string& text) {
        if (toChild >= 0 && write(toChild, text.data(), text.size()) < 0) CloseInput();
    }
    // One line of standard output without its line feed; empty at the end.
    std::string ReadLine() {
        std::string line;
        for (int c; fromChild && (c = fgetc(fromChild)) != EOF && c != '\n';) line += static_cast<char>(c);
        return line;
    }
    void CloseInput() {
        if (toChild >= 0) close(toChild);
        toChild = -1;
    }
    std::string ReadAllOutput() {
        std::string all;
        for (int c; fromChild && (c = fgetc(fromChild)) != EOF;) all += static_cast<char>(c);
        return all;
    }
    // Sends `signal` (a kill at any moment by default); Wait tells how it ended.
    void Kill(int signal = SIGKILL) {
        if (pid > 0 && !waited) kill(pid, signal);
    }
    // Exit code, or 128 + signal.
    int Wait() {
        // A process can be reaped only once, so later calls return the kept status.
        if (waited) return status;
        int raw = 0;
        waitpid(pid, &raw, 0);
        waited = true;
        // A child ended by SIGKILL, signal 9, gives 137.
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return status;
    }
    std::string ErrorOutput() const {
        std::ifstream in(errPath);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    pid_t pid = -1;
    int toChild = -1;
    FILE* fromChild = nullptr;
    std::string errPath;
    bool waited = false;
    int status = -1;
};

struct RunResult {
    int exitCode;
    std::string out;
    std::string err;
};

inline RunResult RunProgram(const std::vector<std::string>& args, const std::string& input = "") {
    ChildProcess p(args);
    p.Write(input);
    p.CloseInput();
    std::string out = p.ReadAllOutput();
    const int code = p.Wait();
    // Read after Wait, when the child has finished writing its errors.
    return {code, out, p.ErrorOutput()};
}

}  // namespace testing_support
