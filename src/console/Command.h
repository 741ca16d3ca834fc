#pragma once
// A console command declares its arguments (name, kind, range); the console checks a line
// against them before the handler runs, and makes the usage text and every error answer
// from the same declaration, so no handler parses or words a usage of its own.
//
// Names may be one word ("step") or a noun and a verb ("pref get"): commands are grouped by
// noun, and each game folder registers its own nouns.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace holdout {

enum class ArgKind : uint8_t {
    Number,   // a finite decimal number within [min, max]
    Integer,  // a whole decimal number within [min, max]
    Word,     // any one token (quote it when it has spaces)
    Choice,   // one of `choices`
    Rest,     // the rest of the line, one or more tokens joined by single spaces
};

struct Arg {
    std::string name;
    ArgKind kind = ArgKind::Word;
    double min = 0.0;
    double max = 0.0;
    std::vector<std::string> choices;
    bool optional = false;  // only trailing arguments may be optional

    static Arg Number(std::string name, double min, double max);
    static Arg Integer(std::string name, long long min, long long max);
    static Arg Word(std::string name);
    static Arg Choice(std::string name, std::vector<std::string> choices);
    static Arg Rest(std::string name);
    Arg Optional() const;

    // "<seconds 0..3600>", "[value 0..100]", "<phase down|move|up>".
    std::string Usage() const;
};

// The values of one line, checked against the declaration.
class CommandArgs {
public:
    size_t Count() const { return values.size(); }
    bool Has(size_t i) const { return i < values.size(); }
    double Number(size_t i) const { return values[i].number; }
    float Float(size_t i) const { return static_cast<float>(values[i].number); }
    long long Integer(size_t i) const { return values[i].integer; }
    // The token as typed (every kind has it).
    const std::string& Text(size_t i) const { return values[i].text; }

    struct Value {
        std::string text;
        double number = 0.0;
        long long integer = 0;
    };
    std::vector<Value> values;
};

using Json = nlohmann::ordered_json;

struct Command {
    // Fill `reply` and return true, or return false with reply["error"] set.
    using Handler = std::function<bool(const CommandArgs& args, Json& reply)>;

    std::string name;
    std::vector<Arg> args;
    std::string summary;  // one line: what it does or answers
    Handler handler;

    std::string Usage() const;
    // Checks `tokens` (the words after the name); false with `error` set when they do not fit.
    bool Parse(const std::vector<std::string>& tokens, CommandArgs& out, std::string& error) const;
};

}  // namespace holdout
