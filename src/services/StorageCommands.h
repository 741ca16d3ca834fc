#pragma once
// Console commands of the progress storage: storage (kept values, outages, the notice, the
// fault layer's counters), storage fault write|sync|open N [REPEAT] [full|io] (the Nth
// operation from now fails, REPEAT of them; needs --fault-vfs), storage heal, storage retry.
#include "console/Console.h"

namespace holdout {

void RegisterStorageCommands(Console& console);

}  // namespace holdout
