/*
 * Turns argument declarations into usage text and checks a line's tokens against them. The Arg
 * builders make the declarations, Usage words them, and Parse converts each token by its kind into
 * the values a handler reads. The first token that does not fit ends Parse with an error built
 * from the same declaration, so the accepted range and the range shown cannot drift apart.
 */
#include "console/Command.h"

#include <cmath>
#include <cstdio>

#include "console/Console.h"

namespace holdout {
namespace {

// Shortest text that reads back as the same number: ranges show as typed.
std::string NumberText(double v) {
    // Ten significant digits with sign, point and exponent take at most 17 characters, so the
    // buffer cannot overflow.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// Quotes a token for an error answer, cut so that a huge token is not echoed back.
std::string Quoted(const std::string& token) {
    constexpr size_t SHOWN = 40;
    if (token.size() <= SHOWN) return "'" + token + "'";
    return "'" + token.substr(0, SHOWN) + "...'";
}

std::string Joined(const std::vector<std::string>& words, const char* sep) {
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) out += (i ? sep : "") + words[i];
    return out;
}

}  // namespace

Arg Arg::Number(std::string name, double min, double max) {
    Arg a;
    a.name = std::move(name);
    a.kind = ArgKind::Number;
    a.min = min;
    a.max = max;
    return a;
}

// Built on Number, then given its own kind. The bounds are held as double, which is exact for
// whole numbers up to 2^53.
Arg Arg::Integer(std::string name, long long min, long long max) {
    Arg a = Number(std::move(name), static_cast<double>(min), static_cast<double>(max));
    a.kind = ArgKind::Integer;
    return a;
}

// Sets no kind because Word is the default in the declaration.
Arg Arg::Word(std::string name) {
    Arg a;
    a.name = std::move(name);
    return a;
}

Arg Arg::Choice(std::string name, std::vector<std::string> choices) {
    Arg a;
    a.name = std::move(name);
    a.kind = ArgKind::Choice;
    a.choices = std::move(choices);
    return a;
}

Arg Arg::Rest(std::string name) {
    Arg a;
    a.name = std::move(name);
    a.kind = ArgKind::Rest;
    return a;
}

// Returns a changed copy, so it can be chained onto a builder's temporary as in
// Arg::Word("command").Optional().
Arg Arg::Optional() const {
    Arg a = *this;
    a.optional = true;
    return a;
}

// A range follows the name, as in <value 0..1>, while choices take the name's place, as in
// [on|off|clear]. Square brackets mark an optional argument.
std::string Arg::Usage() const {
    std::string inner = name;
    if (kind == ArgKind::Number || kind == ArgKind::Integer) inner += " " + NumberText(min) + ".." + NumberText(max);
    if (kind == ArgKind::Choice) inner = Joined(choices, "|");
    if (kind == ArgKind::Rest) inner += "...";
    return optional ? "[" + inner + "]" : "<" + inner + ">";
}

std::string Command::Usage() const {
    std::string out = name;
    for (const Arg& a : args) out += " " + a.Usage();
    return out;
}

// Omitted optional arguments get no entry in out.values, so handlers must ask Has(i) before
// reading one. After a failure out may hold the values parsed so far and should not be used.
bool Command::Parse(const std::vector<std::string>& tokens, CommandArgs& out, std::string& error) const {
    out.values.clear();
    size_t required = 0;
    for (const Arg& a : args) required += a.optional ? 0 : 1;
    // Rest lifts the upper limit on tokens only as the last argument, since it takes everything
    // that remains.
    const bool rest = !args.empty() && args.back().kind == ArgKind::Rest;
    if (tokens.size() < required || (!rest && tokens.size() > args.size())) {
        const size_t most = args.size();
        // One optional argument gives "0 to 1", two required ones give "2".
        std::string count =
            required == most ? std::to_string(most) : std::to_string(required) + " to " + std::to_string(most);
        if (rest) count = "at least " + std::to_string(required);
        error = name + " takes " + count + (most == 1 && !rest ? " argument" : " arguments") + ": " + Usage();
        return false;
    }
    for (size_t i = 0; i < tokens.size() && i < args.size(); ++i) {
        const Arg& a = args[i];
        CommandArgs::Value v;
        v.text = tokens[i];
        if (a.kind == ArgKind::Rest) {
            // Joins the remaining tokens with single spaces, so the spacing typed between them is
            // lost. The outer loop then ends because Rest is the last argument.
            for (size_t k = i + 1; k < tokens.size(); ++k) v.text += " " + tokens[k];
        }
        // Opens each error below, for example: audio volume: <value> must be a number from 0 to 1,
        // not '2'.
        const std::string where = name + ": <" + a.name + "> ";
        switch (a.kind) {
            case ArgKind::Number:
                if (!Console::ParseNumber(v.text, v.number) || v.number < a.min || v.number > a.max) {
                    error = where + "must be a number from " + NumberText(a.min) + " to " + NumberText(a.max) +
                            ", not " + Quoted(v.text);
                    return false;
                }
                break;
            case ArgKind::Integer:
                if (!Console::ParseInteger(v.text, v.integer) || static_cast<double>(v.integer) < a.min ||
                    static_cast<double>(v.integer) > a.max) {
                    error = where + "must be a whole number from " + NumberText(a.min) + " to " + NumberText(a.max) +
                            ", not " + Quoted(v.text);
                    return false;
                }
                // Copied so that Number(i) and Float(i) also work on an integer argument.
                v.number = static_cast<double>(v.integer);
                break;
            case ArgKind::Choice: {
                bool known = false;
                for (const std::string& c : a.choices) known = known || c == v.text;
                if (!known) {
                    error = where + "must be one of " + Joined(a.choices, ", ") + ", not " + Quoted(v.text);
                    return false;
                }
                break;
            }
            case ArgKind::Word:
            case ArgKind::Rest: break;
        }
        out.values.push_back(std::move(v));
    }
    return true;
}

}  // namespace holdout
