/*
 * Works out where data and content live and creates directories, using POSIX calls and
 * std::filesystem. The data path comes from the environment, then from the user database. Content
 * is found by probing candidates in order, and the chosen folder is kept in one process-wide slot
 * that stays empty until it is set. Failed lookups come back as an empty string.
 */
#include "engine/base/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

std::string& ContentDirSlot() {
    static std::string dir;
    return dir;
}

std::string HomeDirectory() {
    // An empty HOME counts as unset and falls through to the user database.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace

std::string Paths::DefaultDataDirectory(const std::string& appName, std::string& error) {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return Join(xdg, appName);
    const std::string home = HomeDirectory();
    if (home.empty()) {
        error = "no data directory: XDG_DATA_HOME and HOME are unset";
        return {};
    }
    return Join(Join(home, ".local/share"), appName);
}

bool Paths::CreatePrivateDirectories(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "empty directory name";
        return false;
    }
    std::string partial;
    size_t pos = 0;
    // Each turn takes a longer prefix, so parents come first: "/a/b" yields "", "/a" and "/a/b",
    // and the empty one is skipped.
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        partial = path.substr(0, next);
        pos = next + 1;
        if (partial.empty() || partial == "." || partial == "..") continue;
        if (mkdir(partial.c_str(), 0700) == 0) continue;
        // An existing directory is accepted and keeps its permissions. Since stat follows links, a
        // link to a directory passes too, while a plain file ends the call with an error.
        if (errno == EEXIST && IsDirectory(partial)) continue;
        error = "cannot create directory '" + partial + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string Paths::ExecutableDirectory() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

std::string Paths::BesideExecutable(const std::string& relative) {
    const std::string exeDir = ExecutableDirectory();
    if (exeDir.empty()) return {};
    std::error_code ec;
    // Resolves links and ".." where the path exists, and still succeeds when its last parts do
    // not.
    const auto path = std::filesystem::weakly_canonical(std::filesystem::path(exeDir) / relative, ec);
    return ec ? std::string() : path.string();
}

std::string Paths::FindContentDirectory(const std::vector<std::string>& candidates, const std::string& probeFile) {
    for (const std::string& dir : candidates)
        if (!dir.empty() && IsFile(Join(dir, probeFile))) return dir;
    return {};
}

void Paths::SetContentDirectory(std::string dir) { ContentDirSlot() = std::move(dir); }
const std::string& Paths::ContentDirectory() { return ContentDirSlot(); }

bool Paths::IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Paths::IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Paths::Join(const std::string& dir, const std::string& name) {
    // An empty dir gives the bare name; adding a slash would move it to the root.
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

}  // namespace engine
