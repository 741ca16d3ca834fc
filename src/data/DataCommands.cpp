/*
 * Runs the design loader's full check on the content directory and reports the map files, the
 * design file's path and the errors found. Nothing is registered with the engine, so the running
 * game keeps its data.
 */
#include "data/DataCommands.h"

#include <string>
#include <vector>

#include "data/DesignLoader.h"
#include "engine/base/Paths.h"

namespace holdout {

void RegisterDataCommands(Console& console) {
    console.Register(
        {"content check", {}, "validates the design data and map layouts on disk", [](const CommandArgs&, Json& r) {
             const std::string& dir = engine::Paths::ContentDirectory();
             std::vector<std::string> errors, files;
             // An empty directory name becomes an ordinary error, so the command fails through the
             // same path as bad content.
             if (dir.empty()) errors.push_back("no content directory was loaded at start");
             else DesignLoader::ValidateDirectory(dir, errors, &files);
             // Every file read after design.json is a map layout.
             r["maps"] = files.size() > 1 ? std::vector<std::string>(files.begin() + 1, files.end())
                                          : std::vector<std::string>{};
             r["file"] = engine::Paths::Join(dir, DesignLoader::FILE_NAME);
             r["errors"] = errors;
             if (!errors.empty()) r["error"] = std::to_string(errors.size()) + " error(s) in the content";
             return errors.empty();
         }});
}

}  // namespace holdout
