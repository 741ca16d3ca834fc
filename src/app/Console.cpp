/*
 * Turns text lines into command calls and their results into one-line JSON replies. Run reads a
 * line and passes it to Execute, which splits it with Tokenize, looks up the handler by the first
 * token and merges what the handler filled in with the "ok" flag. Handlers use the strict number
 * parsers on their arguments.
 */
#include "app/Console.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace holdout {
namespace {

// Lines may carry any bytes; a reply quoting invalid UTF-8 shows U+FFFD instead of throwing.
std::string Dump(const nlohmann::ordered_json& reply) {
    return reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

void Console::Register(std::string name, std::string usage, Handler handler) {
    // The usage is stored first because the next line moves the name away. Registering a name
    // again replaces both entries.
    usages[name] = std::move(usage);
    handlers[std::move(name)] = std::move(handler);
}

std::vector<std::string> Console::Tokenize(const std::string& line) {
    std::vector<std::string> tokens;
    std::string current;
    // The has flag tells an empty quoted token from no token: a "b c" "" gives three tokens, the
    // last one empty. A quote left open runs to the end of the line.
    bool inQuotes = false, has = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            inQuotes = !inQuotes;
            has = true;
        } else if (c == '\\' && inQuotes && i + 1 < line.size()) {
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

bool Console::ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // Text left over after the number is refused, so 5x fails.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    // A value such as 1e39 fits a double but not a float. The output has been written by then, so
    // callers must go by the return value.
    return std::isfinite(out);
}

bool Console::ParseInt(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    // Base 10 is fixed: 010 reads as 10, and 0x10 is refused at the x. Overflow shows in errno.
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    out = v;
    return true;
}

std::string Console::Execute(const std::string& line) {
    nlohmann::ordered_json reply;
    const Args tokens = Tokenize(line);
    if (tokens.empty()) {
        reply["ok"] = false;
        reply["error"] = "empty command; try 'help'";
        return Dump(reply);
    }
    auto it = handlers.find(tokens[0]);
    if (it == handlers.end()) {
        reply["ok"] = false;
        reply["error"] = "unknown command '" + tokens[0] + "'; try 'help'";
        return Dump(reply);
    }
    const Args args(tokens.begin() + 1, tokens.end());
    // Filled apart from the reply so that "ok", set after the handler returns, still comes first
    // in the ordered output.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    bool ok = false;
    try {
        ok = it->second(args, body);
    } catch (const std::exception& e) {
        ok = false;
        body["error"] = std::string("command failed: ") + e.what();
    }
    reply["ok"] = ok;
    // A handler that fails without giving a reason gets its usage text as the error.
    if (!ok && !body.contains("error")) body["error"] = "usage: " + usages[tokens[0]];
    for (auto& [key, value] : body.items()) reply[key] = value;
    return Dump(reply);
}

void Console::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit && std::getline(in, line)) {
        out << Execute(line) << '\n';
        // Flushed per reply, so a program that waits for the answer before sending its next line
        // does not stall.
        out.flush();
        if (stopWhen && stopWhen()) quit = true;
    }
}

}  // namespace holdout
