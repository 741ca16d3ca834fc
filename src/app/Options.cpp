/*
 * Turns the command line into an `Options` record with CLI11. The validators at the top look at
 * the raw text of a value and answer with an error message, or with an empty string when they
 * accept it. `ParseOptions` binds the options to fields of the record, so a field whose option is
 * absent keeps the value it had on entry, except the scene, which is preset first. Errors and help
 * requests both end in one catch block that sets the exit code.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <CLI/CLI.hpp>

namespace holdout {
namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Writes the fewest digits that read back as the same double, so 86400.0 becomes "86400". The
// longest such text has about 24 characters, so the buffer of 32 cannot run out and the error code
// needs no check.
std::string Shortest(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Every float option goes through this: CLI::Range lets NaN through (every comparison with it is false), and a NaN
// run length never ends.
CLI::Validator FiniteRange(double lo, double hi) {
    // Built once and captured by value, because the validator is used long after this call has
    // returned.
    const std::string range = Shortest(lo) + " to " + Shortest(hi);
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            const auto parsed = std::from_chars(text.data(), end, value);
            // The whole text must be consumed: "12abc" stops at the "a" and is refused. A number
            // too large to hold passes this test, so that the next one can give it a fitting
            // message.
            if (parsed.ptr != end || text.empty() ||
                (parsed.ec != std::errc{} && parsed.ec != std::errc::result_out_of_range))
                return Quoted(text) + " is not a number";
            // `from_chars` reads "nan" and "inf" without an error, so `isfinite` has to catch
            // them. For "1e999" it leaves `value` at 0, which would pass a range that starts at 0,
            // hence the test of the error code before the range.
            if (parsed.ec == std::errc::result_out_of_range || !std::isfinite(value))
                return Quoted(text) + " is not a finite number";
            if (value < lo || value > hi) return Quoted(text) + " is outside " + range;
            return {};
        },
        range, "FiniteRange");
}

// Decimal digits only, so a sign, hex or an overflow cannot quietly become another seed.
const CLI::Validator SEED_NUMBER(
    [](std::string& text) -> std::string {
        uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto parsed = std::from_chars(text.data(), end, value);
        // In 18446744073709551616, one above the maximum, every digit is consumed, so only the
        // error code reveals the overflow. "0x10" stops at the "x" and fails the end test.
        if (text.empty() || text[0] < '0' || text[0] > '9' || parsed.ptr != end || parsed.ec != std::errc{})
            return Quoted(text) + " is not a whole number from 0 to " +
                   std::to_string(std::numeric_limits<uint64_t>::max());
        return {};
    },
    "0 to 2^64-1", "Seed");

// An empty value would read as "not given" and quietly pick the default (the real store, for --data-dir).
const CLI::Validator NOT_EMPTY([](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
                               "", "NotEmpty");

// The sheet import's rule: only http and https addresses are fetched.
const CLI::Validator WEB_ADDRESS(
    [](std::string& text) -> std::string {
        const auto starts = [&](const char* p) { return text.rfind(p, 0) == 0; };
        return starts("http://") || starts("https://") ? "" : Quoted(text) + " is not an http:// or https:// address";
    },
    "URL", "WebAddress");

}  // namespace

// Fields are written while parsing, so after a false return the record may be partly filled and
// the caller should use only `exitCode`.
bool ParseOptions(int argc, char** argv, Options& o, int& exitCode) {
    CLI::App app{"Holdout: defend the base against the waves."};
    app.add_flag("--headless", o.headless, "Run without a window (fixed 1/60 s frames, silent audio)");
    app.add_flag("--console", o.console, "Read automation commands on standard input, answer JSON lines");
    app.add_option("--data-dir", o.dataDir, "Directory of the preference store (default $XDG_DATA_HOME/holdout)")
        ->check(NOT_EMPTY);
    app.add_option("--seed", o.seed, "Seed of the random service")->check(SEED_NUMBER);
    app.add_option("--seconds", o.seconds, "Game seconds a headless run lasts without a console")
        ->check(FiniteRange(0.0, 86400.0));
    app.add_option("--screenshot", o.screenshot, "Render, write a PNG to FILE and quit")->check(NOT_EMPTY);
    app.add_option("--after", o.screenshotAfter, "Seconds to run before --screenshot")->check(FiniteRange(0.0, 3600.0));
    app.add_flag("--quiet", o.quiet, "Silence the developer log");
    app.add_option("--autoplay", o.autoplay, "Let the bot play N levels from the stored progress, one line per level")
        ->check(CLI::Range(1, 10000));
    // The program starts through the start-up scene; code that makes its own options opens Main.
    o.scene = "preload";
    app.add_option("--scene", o.scene,
                   "The scene to open: preload (the start-up, default), main (the game at once), menu, or sample")
        ->check(CLI::IsMember({"preload", "main", "menu", "sample"}));
    app.add_option("--content-dir", o.contentDir,
                   "Directory of design.json (default ./content, else next to the build)")
        ->check(NOT_EMPTY);
    app.add_option("--remote-config", o.remoteConfig,
                   "http(s) address of the remote configuration (default: remote_config.json of the content)")
        ->check(WEB_ADDRESS);
    app.add_option("--day-of-year", o.dayOfYear,
                   "Calendar day (1-366) counted as today for days played (default: the clock's; day 1 headless)")
        ->check(CLI::Range(1, 366));

    CLI::App* validate = app.add_subcommand("validate-content", "Check the design data and exit (non-zero on errors)");
    // Shares its field with --content-dir. DIR is optional, and without it the field keeps what
    // that option gave, or stays empty.
    validate->add_option("DIR", o.contentDir, "Content directory to check")->check(NOT_EMPTY);
    CLI::App* sheet = app.add_subcommand("sheet", "Print the records of a spreadsheet export as JSON lines");
    CLI::Option_group* source = sheet->add_option_group("source", "Where the sheet text comes from (one of)");
    source->add_option("--file", o.sheetFile, "Exported sheet text")->check(NOT_EMPTY);
    source->add_option("--url", o.sheetUrl, "http(s) address of the export")->check(NOT_EMPTY);
    // Exactly one of --file and --url must be given; neither or both is a parse error.
    source->require_option(1);
    sheet->add_option("--format", o.sheetFormat, "csv or tsv")->check(CLI::IsMember({"csv", "tsv"}));
    sheet->add_option("--range", o.sheetRange, "Cell range in A1 notation, e.g. A1:C9")->check(NOT_EMPTY);
    CLI::App* analytics = app.add_subcommand("analytics", "Print the stored analytics events as JSON lines");
    // 0 is refused here because it is the field's value for "all", which is asked for by leaving
    // the option out.
    analytics->add_option("--last", o.analyticsLast, "Only the last N events")->check(CLI::Range(1, 100000000));
    // Options the subcommand doesn't know go to the main program, so "analytics --data-dir DIR"
    // works with the option after the subcommand's name.
    analytics->fallthrough();
    CLI::App* preview = app.add_subcommand("map-preview", "Draw an environment's map from above into a PNG");
    preview->add_option("ENV", o.previewEnvironment, "Environment 0, 1 or 2")->required()->check(CLI::Range(0, 2));
    preview->add_option("FILE", o.previewFile, "PNG file to write")->required()->check(NOT_EMPTY);
    preview->fallthrough();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // `exit` prints the message and returns the code; a help request also arrives as an
        // exception, with code 0.
        exitCode = app.exit(e);
        return false;
    }
    // With no subcommand parsed, `command` keeps its empty default, which means the game. If
    // several were parsed, the last matching test wins.
    if (validate->parsed()) o.command = "validate-content";
    if (sheet->parsed()) o.command = "sheet";
    if (analytics->parsed()) o.command = "analytics";
    if (preview->parsed()) o.command = "map-preview";
    return true;
}

}  // namespace holdout
