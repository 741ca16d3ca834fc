#pragma once
// Runs the game binary with arguments and standard input; collects its output.
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// args are passed as separate argv entries (no shell).
ProcessResult RunProcess(const std::string& binary, const std::vector<std::string>& args, const std::string& input = "",
                         int timeoutSeconds = 120);

}  // namespace testing_support
