#pragma once
// Where the program keeps its files. Data (the preference store) goes to the directory
// the program names, else $XDG_DATA_HOME/<app>, else ~/.local/share/<app>. Read-only
// content is the first of the program's candidate folders that holds its probe file.
#include <string>
#include <vector>

namespace engine {

class Paths {
public:
    // The data directory for `appName` when no directory was given; empty (and `error`
    // set) when neither XDG_DATA_HOME nor a home directory is known.
    static std::string DefaultDataDirectory(const std::string& appName, std::string& error);

    // mkdir -p; directories it creates get user-only permissions (0700).
    static bool CreatePrivateDirectories(const std::string& path, std::string& error);

    // Directory of the running executable, empty when unknown.
    static std::string ExecutableDirectory();

    // <executable dir>/<relative>, made canonical; empty when the executable is unknown.
    static std::string BesideExecutable(const std::string& relative);
    // The first candidate that holds `probeFile`; empty if none does.
    static std::string FindContentDirectory(const std::vector<std::string>& candidates, const std::string& probeFile);

    // The content directory the program booted with, for modules that read content files.
    static void SetContentDirectory(std::string dir);
    static const std::string& ContentDirectory();

    static bool IsDirectory(const std::string& path);
    static bool IsFile(const std::string& path);
    static std::string Join(const std::string& dir, const std::string& name);
};

}  // namespace engine
