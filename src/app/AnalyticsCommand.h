#pragma once
// "holdout analytics [--last N]": prints the events stored in events.db of the data directory
// (--data-dir, else the default) as JSON lines, oldest first; exits 1 saying why when there is
// no readable log.
#include "app/Options.h"

namespace holdout {

int RunAnalyticsCommand(const Options& options);

}  // namespace holdout
