#pragma once
// Console commands of the dialogs: `panel` (the open panels, top first, each with its title,
// whether it pauses the game and the paths of its buttons for `click`; the popup the back
// key would close; the addresses handed to the URL opener), `panel back` (presses the back
// key), `panel open settings|rate|consent` (as the app shell opens them).
#include "console/Console.h"

namespace holdout {

void RegisterDialogCommands(Console& console);

}  // namespace holdout
