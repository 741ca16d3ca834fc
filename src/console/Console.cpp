/*
 * Reads command lines from a stream and answers each with one line of JSON. Run takes a line
 * through ReadLine to Execute, which tokenizes it, finds the command, has it parse its arguments
 * and calls the handler. Refusals, unknown names and standard exceptions from handlers all become
 * replies with ok false, so the session goes on after them. Commands must be registered before a
 * line can reach them; help and quit are there from construction.
 */
#include "console/Console.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace holdout {
namespace {

// Lines may carry any bytes; a reply quoting invalid UTF-8 shows U+FFFD instead of throwing.
std::string Dump(const Json& reply) { return reply.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string Failure(const std::string& error) {
    Json reply;
    reply["ok"] = false;
    reply["error"] = error;
    return Dump(reply);
}

// Counts bytes, so the cut may split a UTF-8 character; Dump then replaces the broken piece.
std::string Cut(const std::string& token) {
    constexpr size_t SHOWN = 40;
    return token.size() <= SHOWN ? token : token.substr(0, SHOWN) + "...";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [+-] digits [. digits] [e [+-] digits], with digits on at least one side of the point.
bool IsDecimal(const std::string& t, bool whole) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." alone does not.
    size_t digits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    // Whole numbers stop here, which refuses "5.0" and "1e3" even though their values are whole.
    if (whole) return digits > 0 && i == t.size();
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < t.size() && IsDigit(t[i])) ++i, ++exponent;
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (exponent == 0) return false;
    }
    return i == t.size();
}

}  // namespace

Console::Console() {
    Register({"help",
              {Arg::Word("command").Optional()},
              "every command with its usage, or one command's",
              [this](const CommandArgs& a, Json& r) {
                  Json list = Json::object();
                  for (const auto& [name, command] : commands) {
                      // Matches the exact name or a noun's verbs: "help audio" lists both "audio"
                      // and "audio volume". The added space keeps a longer word that merely starts
                      // with the same letters out of the list.
                      if (a.Has(0) && name != a.Text(0) && name.rfind(a.Text(0) + " ", 0) != 0) continue;
                      Json entry;
                      entry["usage"] = command.Usage();
                      entry["summary"] = command.summary;
                      list[name] = std::move(entry);
                  }
                  // Only a filter can empty the list, since help itself is registered, so Text(0)
                  // exists here.
                  if (list.empty()) {
                      r["error"] = "no command '" + Cut(a.Text(0)) + "'";
                      return false;
                  }
                  r["commands"] = std::move(list);
                  return true;
              }});
    Register({"quit", {}, "ends the session", [this](const CommandArgs&, Json&) {
                  // Only sets the flag; Run still writes this command's reply before it tests the
                  // flag again.
                  quit = true;
                  return true;
              }});
}

// Registering a name again replaces the command, and its verb is not listed twice. For "audio
// volume" the verb "volume" is filed under "audio", which Execute uses to word its hint.
void Console::Register(Command command) {
    // Copied because the command is moved from below while its name is still needed as the key.
    const std::string name = command.name;
    if (const size_t space = name.find(' '); space != std::string::npos) {
        auto& verbs = verbsOf[name.substr(0, space)];
        const std::string verb = name.substr(space + 1);
        if (std::find(verbs.begin(), verbs.end(), verb) == verbs.end()) verbs.push_back(verb);
    }
    commands[name] = std::move(command);
}

// Returns false only when there is nothing more to read. A last line without a newline is still
// returned; the end-of-file bit set with it makes the next call fail.
bool Console::ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    if (!buf || !in.good()) return false;
    bool any = false;
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        // Keeps at most one byte over the limit: enough for Execute to see that the line is too
        // long, while the rest is consumed without using memory and the next read starts on a
        // fresh line.
        if (line.size() <= MAX_LINE_BYTES) line.push_back(static_cast<char>(c));
    }
}

// Quotes group text and may sit inside a token: a"b c"d gives the single token ab cd. A quote left
// open runs to the end of the line.
std::vector<std::string> Console::Tokenize(const std::string& line) {
    std::vector<std::string> tokens;
    std::string current;
    // has marks that a token was begun even if it is still empty, so "" yields an empty token
    // while repeated spaces yield none.
    bool inQuotes = false, has = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            inQuotes = !inQuotes;
            has = true;
        } else if (c == '\\' && inQuotes && i + 1 < line.size()) {
            // Inside quotes a backslash takes the next character literally, which is how a quote
            // gets into a token. Outside quotes it is an ordinary character.
            current += line[++i];
        } else if (!inQuotes && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (has) tokens.push_back(std::move(current));
            current.clear();
            has = false;
        } else {
            current += c;
            has = true;
        }
    }
    if (has) tokens.push_back(std::move(current));
    return tokens;
}

bool Console::ParseNumber(const std::string& text, double& out) {
    // strtod alone would also take leading spaces, hex, "inf" and "nan", and would stop quietly at
    // trailing text; the form is checked first to rule these out. On failure out is left
    // untouched.
    if (!IsDecimal(text, false)) return false;
    // Cleared because strtod sets errno on a range error but does not reset it on success.
    errno = 0;
    const double v = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool Console::ParseFloat(const std::string& text, float& out) {
    double v = 0.0;
    // A value such as 1e39 fits a double but not a float, so the narrowed value is tested too.
    if (!ParseNumber(text, v) || !std::isfinite(static_cast<float>(v))) return false;
    out = static_cast<float>(v);
    return true;
}

bool Console::ParseInteger(const std::string& text, long long& out) {
    if (!IsDecimal(text, true)) return false;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    out = v;
    return true;
}

// Needs at least one token; Execute refuses empty lines first. words tells the caller how many
// tokens the name used up.
const Command* Console::Find(const std::vector<std::string>& tokens, size_t& words) const {
    // The two-word name is tried first, or "audio volume 0.5" would match "audio" and pass
    // "volume" on as an argument.
    if (tokens.size() >= 2) {
        if (auto it = commands.find(tokens[0] + " " + tokens[1]); it != commands.end()) {
            words = 2;
            return &it->second;
        }
    }
    if (auto it = commands.find(tokens[0]); it != commands.end()) {
        words = 1;
        return &it->second;
    }
    return nullptr;
}

std::string Console::Execute(const std::string& line) {
    if (line.size() > MAX_LINE_BYTES)
        return Failure("line longer than " + std::to_string(MAX_LINE_BYTES) + " bytes refused");
    const std::vector<std::string> tokens = Tokenize(line);
    if (tokens.empty()) return Failure("empty command; try 'help'");
    size_t words = 0;
    const Command* command = Find(tokens, words);
    if (!command) {
        // Reached when the noun has verbs but is no command by itself; the answer names the verbs
        // and the word that did not match.
        if (auto it = verbsOf.find(tokens[0]); it != verbsOf.end()) {
            std::string verbs;
            for (const std::string& v : it->second) verbs += (verbs.empty() ? "" : ", ") + v;
            return Failure(tokens[0] + " needs one of: " + verbs + " (" +
                           (tokens.size() > 1 ? "not '" + Cut(tokens[1]) + "'" : "none given") + ")");
        }
        return Failure("unknown command '" + Cut(tokens[0]) + "'; try 'help'");
    }
    const std::vector<std::string> rest(tokens.begin() + static_cast<std::ptrdiff_t>(words), tokens.end());
    CommandArgs args;
    std::string error;
    if (!command->Parse(rest, args, error)) return Failure(error);
    Json body = Json::object();
    bool ok = false;
    try {
        ok = command->handler(args, body);
    } catch (const std::exception& e) {
        // Fields the handler filled before throwing stay in the body and are sent along with the
        // error.
        ok = false;
        body["error"] = std::string("command failed: ") + e.what();
    }
    // A handler may just return false; the usage then serves as the error, so a failed reply
    // always has one.
    if (!ok && !body.contains("error")) body["error"] = "usage: " + command->Usage();
    Json reply;
    // Written first because ordered_json keeps insertion order, so ok leads the reply.
    reply["ok"] = ok;
    for (auto& [key, value] : body.items()) reply[key] = value;
    return Dump(reply);
}

void Console::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit && ReadLine(in, line)) {
        out << Execute(line) << '\n';
        // Flushed after each reply so that a program driving the console through a pipe is not
        // left waiting on a buffered answer.
        out.flush();
        // Asked only after a reply has gone out, so a line already read is always answered; it
        // cannot interrupt a read that is waiting for input.
        if (stopWhen && stopWhen()) quit = true;
    }
}

}  // namespace holdout
