#pragma once
// Console commands of the preference store:
//   pref get|has|delete <key>, pref set <key> <value> [int|text], pref list, store
#include "console/Console.h"

namespace engine {
class Engine;
}

namespace holdout {

void RegisterStoreCommands(Console& console, engine::Engine& engine);

}  // namespace holdout
