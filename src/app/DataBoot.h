#pragma once
// Start-up steps for data: the design content (checked before anything else) and the
// preference store (opened before any scene loads).
#include <string>

#include "app/Options.h"

namespace engine {
class Engine;
}

namespace holdout {

// --content-dir, else ./content, else <executable dir>/../content; empty with `error` when none holds design.json.
std::string ResolveContentDir(const Options& options, std::string& error);
// Loads and checks design.json into the engine's assets; errors go to stderr.
bool LoadDesignContent(engine::Engine& engine, const std::string& contentDir);
// The store package and the privacy-policy page from content/app.json, when present.
void LoadAppLinks(const std::string& contentDir);
// Reads <contentDir>/ads.json into the local ad network's settings; errors go to stderr.
bool LoadAdNetworkContent(const std::string& contentDir);
// --data-dir, else the default data directory; empty (the reason on stderr) when there is none.
std::string ResolveDataDir(const Options& options);
// Opens the store in --data-dir, else the default data directory, and the analytics log
// (events.db) beside it; refusals go to stderr.
bool OpenPreferenceStore(engine::Engine& engine, const Options& options);
// "holdout validate-content [DIR]": exit code 0 when the content passes.
int RunValidateContent(const Options& options);

}  // namespace holdout
