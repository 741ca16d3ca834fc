// The console's line reader, tokenizer and argument parsing on any bytes: every line gets one
// answer that is a JSON object with "ok" (and "error" when false), bounded whatever the line
// holds (beyond an escaped echo of the line), and a handler only ever sees values that fit
// its declaration. The store's own commands (pref, store) run on the engine's in-memory store.
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "console/Console.h"
#include "console/StoreCommands.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"

namespace {

using holdout::Arg;
using holdout::ArgKind;
using holdout::Command;
using holdout::CommandArgs;
using holdout::Console;
using holdout::Json;

// The most an answer may hold besides an echo of the line: the help list of the commands below, or an
// error's usage and cut echo. An echo of the input's tokens (pref set answers with its key and value,
// pref list with every key) may grow by JSON escaping, at most six bytes for one.
constexpr size_t MAX_ANSWER_BYTES = 4096;
constexpr size_t ESCAPED_BYTES_PER_BYTE = 6;

// Checks the values the console hands over against the declaration, then answers with a cut echo.
Command::Handler Checked(const std::string& name, const std::vector<Arg>& args) {
    return [name, args](const CommandArgs& a, Json& reply) {
        size_t required = 0;
        for (const Arg& arg : args) required += arg.optional ? 0 : 1;
        fuzz::Check(a.Count() >= required && a.Count() <= args.size(), "a handler gets its declared argument count",
                    name);
        for (size_t i = 0; i < a.Count(); ++i) {
            const Arg& arg = args[i];
            switch (arg.kind) {
                case ArgKind::Number:
                    fuzz::Check(std::isfinite(a.Number(i)) && a.Number(i) >= arg.min && a.Number(i) <= arg.max,
                                "a number argument is finite and in range", a.Text(i));
                    break;
                case ArgKind::Integer: {
                    long long again = 0;
                    fuzz::Check(Console::ParseInteger(a.Text(i), again) && again == a.Integer(i) &&
                                    static_cast<double>(a.Integer(i)) >= arg.min &&
                                    static_cast<double>(a.Integer(i)) <= arg.max,
                                "a whole-number argument is the token's value and in range", a.Text(i));
                    break;
                }
                case ArgKind::Choice: {
                    bool known = false;
                    for (const std::string& c : arg.choices) known = known || c == a.Text(i);
                    fuzz::Check(known, "a choice argument is one of its choices", a.Text(i));
                    break;
                }
                case ArgKind::Rest:
                case ArgKind::Word: break;
            }
        }
        if (name == "fail" && a.Has(0) && a.Text(0) == "throw") throw std::runtime_error("thrown on purpose");
        if (name == "fail") return false;
        reply["echo"] = a.Has(0) ? a.Text(0).substr(0, 40) : "";
        return true;
    };
}

// Built afresh for each input: quit is sticky, and help and quit hold their console.
engine::Engine& FuzzEngine() {
    static engine::Engine engine;
    return engine;
}

void AddCommands(Console& c) {
    RegisterStoreCommands(c, FuzzEngine());
    const auto add = [&c](const std::string& name, std::vector<Arg> args) {
        c.Register({name, args, "fuzzed", Checked(name, args)});
    };
    add("walk", {Arg::Number("x", -50, 50), Arg::Integer("steps", 1, 10).Optional()});
    add("map rooms", {Arg::Choice("which", {"open", "shut"})});
    add("map pads", {});
    add("say", {Arg::Rest("words")});
    add("wide",
        {Arg::Number("v", -std::numeric_limits<double>::max(), std::numeric_limits<double>::max()),
         Arg::Integer("n", std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max()).Optional()});
    add("small", {Arg::Number("f", -3.4e38, 3.4e38).Optional()});
    add("fail", {Arg::Word("how").Optional()});
}

// `echoed`: the bytes of the input so far (pref list answers with every key stored by its lines).
void CheckAnswer(size_t echoed, const std::string& answer) {
    fuzz::Check(answer.size() <= MAX_ANSWER_BYTES + ESCAPED_BYTES_PER_BYTE * echoed, "an answer is bounded", answer);
    const Json reply = Json::parse(answer, nullptr, false);
    fuzz::Check(!reply.is_discarded() && reply.is_object(), "an answer is a JSON object", answer);
    fuzz::Check(reply.contains("ok") && reply["ok"].is_boolean(), "an answer says ok", answer);
    if (!reply["ok"].get<bool>())
        fuzz::Check(reply.contains("error") && reply["error"].is_string(), "a refusal says why", answer);
}

// The number readers agree with each other on every token.
void CheckNumbers(const std::string& token) {
    double d = 0.0;
    const bool number = Console::ParseNumber(token, d);
    if (number) fuzz::Check(std::isfinite(d), "a number read is finite", token);
    float f = 0.0f;
    if (Console::ParseFloat(token, f))
        fuzz::Check(number && std::isfinite(f), "a float read is a finite number", token);
    long long n = 0;
    if (Console::ParseInteger(token, n))
        fuzz::Check(number && d == static_cast<double>(n), "a whole number reads as the same number", token);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    Console console;
    // Each input starts on an empty store, so that pref list stays an echo of this input's lines.
    FuzzEngine().GetSubsystem<engine::PrefStore>().DeleteAll();
    AddCommands(console);
    const std::string input(reinterpret_cast<const char*>(data), size);

    std::istringstream in(input);
    std::string line;
    size_t lines = 0, read = 0;
    bool quit = false;
    while (!quit && Console::ReadLine(in, line)) {
        ++lines;
        read += line.size() + 1;
        fuzz::Check(line.size() <= Console::MAX_LINE_BYTES + 1, "a line read is cut after the limit");
        fuzz::Check(line.find('\n') == std::string::npos, "a line read holds no line feed");
        for (const std::string& token : Console::Tokenize(line)) CheckNumbers(token);
        const std::string answer = console.Execute(line);
        fuzz::Check(answer.find('\n') == std::string::npos, "an answer is one line", answer);
        CheckAnswer(read, answer);
        quit = console.QuitRequested();
    }
    // Run answers the same lines one each, in order.
    FuzzEngine().GetSubsystem<engine::PrefStore>().DeleteAll();
    Console again;
    AddCommands(again);
    std::istringstream in2(input);
    std::ostringstream out;
    again.Run(in2, out);
    const std::string answers = out.str();
    size_t count = 0;
    for (const char c : answers) count += c == '\n' ? 1 : 0;
    fuzz::Check(count == lines, "Run answers every line once");
    return 0;
}
