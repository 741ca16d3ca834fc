#pragma once
// Where the program keeps its files. Data (the preference store) goes to the directory
// given on the command line, else $XDG_DATA_HOME/<app>, else ~/.local/share/<app>.
// Read-only content is looked up as ./content, then <executable dir>/../content, so a
// build in <tree>/build finds <tree>/content from any working directory.
#include <string>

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

    // First of ./<name> and <executable dir>/../<name> that holds `probeFile`; empty if none.
    static std::string FindContentDirectory(const std::string& name, const std::string& probeFile);

    // The content directory the program booted with, for modules that read content files.
    static void SetContentDirectory(std::string dir);
    static const std::string& ContentDirectory();

    static bool IsDirectory(const std::string& path);
    static bool IsFile(const std::string& path);
    static std::string Join(const std::string& dir, const std::string& name);
};

}  // namespace engine
