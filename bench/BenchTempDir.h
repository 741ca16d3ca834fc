#pragma once
// A scratch directory for file-store benchmarks, removed at the end.
#include <cstdlib>
#include <filesystem>
#include <string>

class BenchTempDir {
public:
    BenchTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "holdout-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~BenchTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    const std::string& Path() const { return path; }

private:
    std::string path;
};
