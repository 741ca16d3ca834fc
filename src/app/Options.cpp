#include "app/Options.h"

#include <CLI/CLI.hpp>

namespace holdout {

bool ParseOptions(int argc, char** argv, Options& o, int& exitCode) {
    CLI::App app{"Holdout: defend the base against the waves."};
    app.add_flag("--headless", o.headless, "Run without a window (fixed 1/60 s frames, silent audio)");
    app.add_flag("--console", o.console, "Read automation commands on standard input, answer JSON lines");
    app.add_option("--data-dir", o.dataDir, "Directory of the preference store (default $XDG_DATA_HOME/holdout)");
    app.add_option("--seed", o.seed, "Seed of the random service")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", o.seconds, "Game seconds a headless run lasts without a console")
        ->check(CLI::Range(0.0f, 86400.0f));
    app.add_option("--screenshot", o.screenshot, "Render, write a PNG to FILE and quit");
    app.add_option("--after", o.screenshotAfter, "Seconds to run before --screenshot")->check(CLI::Range(0.0f, 3600.0f));
    app.add_flag("--quiet", o.quiet, "Silence the developer log");
    app.add_option("--content-dir", o.contentDir,
                   "Directory of design.json (default ./content, else next to the build)");

    CLI::App* validate = app.add_subcommand("validate-content", "Check the design data and exit (non-zero on errors)");
    validate->add_option("DIR", o.contentDir, "Content directory to check");
    CLI::App* sheet = app.add_subcommand("sheet", "Print the records of a spreadsheet export as JSON lines");
    CLI::Option_group* source = sheet->add_option_group("source", "Where the sheet text comes from (one of)");
    source->add_option("--file", o.sheetFile, "Exported sheet text");
    source->add_option("--url", o.sheetUrl, "http(s) address of the export");
    source->require_option(1);
    sheet->add_option("--format", o.sheetFormat, "csv or tsv")->check(CLI::IsMember({"csv", "tsv"}));
    sheet->add_option("--range", o.sheetRange, "Cell range in A1 notation, e.g. A1:C9");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = app.exit(e);
        return false;
    }
    if (validate->parsed()) o.command = "validate-content";
    if (sheet->parsed()) o.command = "sheet";
    return true;
}

}  // namespace holdout
