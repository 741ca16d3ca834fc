#include "data/DataCommands.h"

#include <string>
#include <vector>

#include "data/DesignLoader.h"
#include "engine/base/Paths.h"

namespace holdout {

void RegisterDataCommands(Console& console) {
    console.Register(
        {"content check", {}, "validates the design data the game started with", [](const CommandArgs&, Json& r) {
             const std::string& dir = engine::Paths::ContentDirectory();
             std::vector<std::string> errors;
             if (dir.empty()) errors.push_back("no content directory was loaded at start");
             else DesignLoader::ValidateDirectory(dir, errors);
             r["file"] = engine::Paths::Join(dir, DesignLoader::FILE_NAME);
             r["errors"] = errors;
             if (!errors.empty()) r["error"] = std::to_string(errors.size()) + " error(s) in the design data";
             return errors.empty();
         }});
}

}  // namespace holdout
