/*
 * Finds the content folder, reads the design data and the optional app.json and ads.json from it,
 * and opens the preference store and event log in the data directory. The path from
 * ResolveContentDir feeds the loaders, and the engine learns of the folder only after the design
 * data has loaded. The boolean steps return false when start-up cannot go on, while problems with
 * links or the event log are only reported. RunValidateContent checks the same content without an
 * engine, so it changes no running state.
 */
#include "app/DataBoot.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "data/DesignLoader.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/store/EventStore.h"
#include "engine/store/FaultVfs.h"
#include "engine/store/PrefStore.h"
#include "services/AdNetworkSettings.h"
#include "services/LocalAdNetwork.h"
#include "ui/DialogManager.h"

namespace holdout {
namespace {

constexpr const char* APP_NAME = "holdout";
constexpr const char* CONTENT_DIR_NAME = "content";

void PrintErrors(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
}

}  // namespace

std::string ResolveContentDir(const Options& options, std::string& error) {
    // An explicit folder is final: there is no fallback to the candidates below. It is only
    // checked for being a directory, so whether it holds the design file is left to the loader.
    if (!options.contentDir.empty()) {
        if (!engine::Paths::IsDirectory(options.contentDir)) {
            error = "content directory '" + options.contentDir + "' does not exist";
            return {};
        }
        return options.contentDir;
    }
    // ./content, then beside the build (<tree>/build/holdout finds <tree>/content), then the
    // installed folder, then the source tree this binary was built from (a build elsewhere).
    const std::vector<std::string> candidates = {
        CONTENT_DIR_NAME,
        engine::Paths::BesideExecutable(std::string("../") + CONTENT_DIR_NAME),
        engine::Paths::BesideExecutable(std::string("../") + HOLDOUT_INSTALL_CONTENT_DIR),
        HOLDOUT_SOURCE_CONTENT_DIR,
    };
    std::string dir = engine::Paths::FindContentDirectory(candidates, DesignLoader::FILE_NAME);
    if (dir.empty()) {
        error = std::string("no content directory holds ") + DesignLoader::FILE_NAME + " (looked in";
        // Empty candidates are left out so that the message does not show a bare pair of quotes.
        for (const std::string& c : candidates)
            if (!c.empty()) error += " '" + c + "'";
        error += "); pass --content-dir DIR";
    }
    return dir;
}

bool LoadDesignContent(engine::Engine& e, const std::string& contentDir) {
    std::vector<std::string> errors;
    if (!DesignLoader::LoadInto(e.GetSubsystem<engine::AssetRegistry>(), contentDir, errors)) {
        PrintErrors(errors);
        std::fprintf(stderr,
                     "holdout: the content (design data and map layouts) has %zu error(s); fix them and start again "
                     "(nothing was saved).\n",
                     errors.size());
        return false;
    }
    // Set only after the load has passed, so a failed load leaves the engine's content directory
    // and the links as they were. LoadAppLinks returns nothing, so a bad app.json cannot turn this
    // success into a failure.
    engine::Paths::SetContentDirectory(contentDir);
    LoadAppLinks(contentDir);
    return true;
}

void LoadAppLinks(const std::string& contentDir) {
    const std::string file = contentDir + "/app.json";
    std::ifstream in(file);
    if (!in) return;  // the built-in store package and privacy page stay
    std::stringstream text;
    // An empty file makes this insertion set failbit on `text`, but str() still returns the empty
    // string, which LoadLinks then gets to judge.
    text << in.rdbuf();
    std::string error;
    // Not fatal: a bad link is refused and the built-in one kept, so nothing unsafe is opened.
    if (!Korvane::DialogManager::LoadLinks(text.str(), file, error))
        std::fprintf(stderr, "holdout: %s (the built-in value is kept)\n", error.c_str());
}

bool LoadAdNetworkContent(const std::string& contentDir) {
    std::vector<std::string> errors;
    Korvane::Ads::AdNetworkSettings settings;
    const std::string path = contentDir + "/" + Korvane::Ads::AdNetworkSettings::FILE_NAME;
    // A content folder without the file runs the network on its built-in settings.
    if (!std::filesystem::exists(path)) {
        engine::Log::Message("no " + path + "; the local ad network keeps its built-in settings");
        Korvane::Ads::LocalAdNetwork::SetDefaultSettings(settings);
        return true;
    }
    // The settings reach LocalAdNetwork only when the whole file loads, so values read before an
    // error are dropped with the local object.
    if (!Korvane::Ads::AdNetworkSettings::LoadFile(path, settings, errors)) {
        PrintErrors(errors);
        std::fprintf(stderr, "holdout: the ad network settings have %zu error(s); fix them and start again (nothing was saved).\n",
                     errors.size());
        return false;
    }
    Korvane::Ads::LocalAdNetwork::SetDefaultSettings(settings);
    return true;
}

std::string ResolveDataDir(const Options& options) {
    // Returned unchecked: a folder that cannot be used shows up when the store is opened in it.
    if (!options.dataDir.empty()) return options.dataDir;
    std::string error;
    const std::string dir = engine::Paths::DefaultDataDirectory(APP_NAME, error);
    if (dir.empty()) std::fprintf(stderr, "holdout: %s; pass --data-dir DIR\n", error.c_str());
    return dir;
}

bool OpenPreferenceStore(engine::Engine& e, const Options& options) {
    const std::string dir = ResolveDataDir(options);
    if (dir.empty()) return false;
    engine::PrefStore& store = e.GetSubsystem<engine::PrefStore>();
    if (options.faultVfs) {
        // The order matters: the layer is registered, then chosen by name, and only then does
        // OpenDirectory run, so the store's files go through it from the start.
        if (!engine::FaultVfs::Register()) {
            std::fprintf(stderr, "holdout: the fault-injecting file layer could not be set up\n");
            return false;
        }
        store.UseVfs(engine::FaultVfs::NAME);
    }
    // A message and an open store are independent: a store can open and still have something to
    // say, so the message is handled before the test for failure.
    const engine::StoreOpenResult result = store.OpenDirectory(dir);
    // What the store says is for the player (a file moved aside, a refusal): the developer
    // log shows it on stderr, and with the log silenced it is printed here instead.
    if (!result.message.empty() && !engine::Log::IsEnabled())
        std::fprintf(stderr, "holdout: %s\n", result.message.c_str());
    if (!result.IsOpen()) {
        std::fprintf(stderr,
                     "holdout: cannot keep progress in '%s'; start with --data-dir DIR to use another folder.\n",
                     dir.c_str());
        return false;
    }
    // The analytics log lives beside the store; one it cannot keep costs no progress.
    std::string error;
    e.GetSubsystem<engine::EventStore>().OpenDirectory(dir, error);
    if (!error.empty() && !engine::Log::IsEnabled()) std::fprintf(stderr, "holdout: %s\n", error.c_str());
    return true;
}

// The exit code is 2 when no content folder is found, 1 when the content has errors and 0 when it
// passes. Errors go to stderr, the list of checked files to stdout.
int RunValidateContent(const Options& options) {
    std::string error;
    const std::string dir = ResolveContentDir(options, error);
    if (dir.empty()) {
        std::fprintf(stderr, "holdout: %s\n", error.c_str());
        return 2;
    }
    std::vector<std::string> errors, files;
    Korvane::Ads::AdNetworkSettings ads;
    const std::string adsPath = dir + "/" + Korvane::Ads::AdNetworkSettings::FILE_NAME;
    const bool adsPresent = std::filesystem::exists(adsPath);
    // A missing ads file counts as valid. The result is kept instead of returned at once, so that
    // one run reports the errors of both the ads file and the design data.
    const bool adsOk = !adsPresent || Korvane::Ads::AdNetworkSettings::LoadFile(adsPath, ads, errors);
    // ValidateDirectory stands first in the condition so that it runs even when the ads file has
    // already failed.
    if (!DesignLoader::ValidateDirectory(dir, errors, &files) || !adsOk) {
        PrintErrors(errors);
        std::fprintf(stderr, "%zu error(s) in the content in %s\n", errors.size(), dir.c_str());
        return 1;
    }
    if (adsPresent) files.push_back(adsPath);
    std::string list;
    for (const std::string& f : files) list += (list.empty() ? "" : ", ") + f;
    std::printf("content OK: %s\n", list.c_str());
    return 0;
}

}  // namespace holdout
