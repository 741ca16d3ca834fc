#pragma once
// "holdout sheet (--file F | --url U) [--format csv|tsv] [--range A1:C9]": prints the
// records of a spreadsheet export (first row of the range = header) as JSON lines. A file is
// read up to the size a download may have; anything that yields no records exits 1 saying why.
#include "app/Options.h"

namespace holdout {

int RunSheetCommand(const Options& options);

}  // namespace holdout
