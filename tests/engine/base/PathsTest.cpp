/*
 * Checks where the data directory lands for different environments, and which candidate directory
 * is picked for content. Both depend on state of the whole process, environment variables and the
 * working directory, so each test puts back what it changed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/base/Paths.h"
#include "support/TempDir.h"

namespace {

// Sets or unsets an environment variable for one scope.
class EnvVar {
public:
    // Keeps the name as a pointer, so it must outlive this object, as a literal does. The old
    // value is copied, since setenv may invalidate what getenv returned.
    EnvVar(const char* variable, const char* value) : name(variable) {
        if (const char* old = std::getenv(name)) saved = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        // An empty optional means the variable was not set, which differs from set to an empty
        // string.
        if (saved) setenv(name, saved->c_str(), 1);
        else unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> saved;
};

}  // namespace

TEST(PathsTest, DefaultDataDirectoryFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/p", "/xdg/data/holdout"},
        {"relative/data", "/home/p", "/home/p/.local/share/holdout"},  // the XDG rules ignore relative paths
        {"", "/home/p", "/home/p/.local/share/holdout"},
        {nullptr, "/home/p/", "/home/p/.local/share/holdout"},
    };
    for (const Case& c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        std::string error;
        EXPECT_EQ(engine::Paths::DefaultDataDirectory("holdout", error), c.expected) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_TRUE(error.empty());
    }
}

TEST(PathsTest, ContentIsLookedUpInTheWorkingDirectoryFirst) {
    testing_support::TempDir tmp;
    std::filesystem::create_directories(tmp / "content");
    std::ofstream(tmp / "content/design.json") << "{}";
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(tmp.Path());
    // The first two do not hold the file, so the search must pass over them; the match comes back
    // as written, still relative.
    const std::vector<std::string> candidates = {"", "nowhere", "content",
                                                 engine::Paths::BesideExecutable("../content")};
    EXPECT_EQ(engine::Paths::FindContentDirectory(candidates, "design.json"), "content");
    EXPECT_EQ(engine::Paths::FindContentDirectory(candidates, "missing.json"), "") << "no candidate holds it";
    // Runs before tmp goes out of scope, so the directory is not the working directory when it is
    // cleaned up.
    std::filesystem::current_path(saved);
}
