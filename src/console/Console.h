#pragma once
// The automation console: one command per line in, one JSON object per line out,
// {"ok":true,...} or {"ok":false,"error":"..."}. Each folder registers its own commands,
// grouped by noun, with declared arguments (Command.h), so that every capability can be
// driven and checked from outside. Nothing a line holds can crash the program or make an
// answer longer than a bounded echo of it.
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "console/Command.h"

namespace holdout {

class Console {
public:
    // Longer lines are refused with an error answer; nothing is echoed back of them.
    static constexpr size_t MAX_LINE_BYTES = 64 * 1024;

    // Starts with its own commands: help and quit.
    Console();

    // A second command of the same name replaces the first.
    void Register(Command command);
    // Runs one line; never throws.
    std::string Execute(const std::string& line);
    // Reads until end of input or "quit"; answers each line.
    void Run(std::istream& in, std::ostream& out);
    bool QuitRequested() const { return quit; }
    void RequestQuit() { quit = true; }
    // Checked after each command: the application may end the session (it quit).
    void StopWhen(std::function<bool()> condition) { stopWhen = std::move(condition); }

    // Commands by name, for help.
    const std::map<std::string, Command>& Commands() const { return commands; }

    // One line of at most MAX_LINE_BYTES + 1 bytes (the rest of a longer line is read and
    // dropped, so Execute refuses it); false at the end of input.
    static bool ReadLine(std::istream& in, std::string& line);
    static std::vector<std::string> Tokenize(const std::string& line);
    // Strict decimal numbers: the whole token, no blanks, no hex, no inf or nan.
    static bool ParseNumber(const std::string& text, double& out);
    static bool ParseFloat(const std::string& text, float& out);
    static bool ParseInteger(const std::string& text, long long& out);

private:
    const Command* Find(const std::vector<std::string>& tokens, size_t& words) const;

    std::map<std::string, Command> commands;
    std::map<std::string, std::vector<std::string>> verbsOf;  // noun -> its verbs, for "pref" alone
    bool quit = false;
    std::function<bool()> stopWhen;
};

}  // namespace holdout
