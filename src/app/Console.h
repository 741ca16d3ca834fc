#pragma once
// The automation console: one command per line in, one JSON object per line out,
// {"ok":true,...} or {"ok":false,"error":"..."}. Modules register their commands here
// so that every capability can be driven from outside.
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace holdout {

class Console {
public:
    using Args = std::vector<std::string>;
    // Fill `reply` and return true, or return false with reply["error"] set.
    using Handler = std::function<bool(const Args& args, nlohmann::ordered_json& reply)>;

    void Register(std::string name, std::string usage, Handler handler);
    // Runs one line; never throws.
    std::string Execute(const std::string& line);
    // Reads until end of input or "quit"; answers each line.
    void Run(std::istream& in, std::ostream& out);
    bool QuitRequested() const { return quit; }
    void RequestQuit() { quit = true; }
    // Checked after each command: the application may end the session (it quit).
    void StopWhen(std::function<bool()> condition) { stopWhen = std::move(condition); }
    const std::map<std::string, std::string>& Usages() const { return usages; }

    static std::vector<std::string> Tokenize(const std::string& line);
    // Strict parsers: the whole token must be a finite number.
    static bool ParseFloat(const std::string& text, float& out);
    static bool ParseInt(const std::string& text, long long& out);

private:
    std::map<std::string, Handler> handlers;
    std::map<std::string, std::string> usages;
    bool quit = false;
    std::function<bool()> stopWhen;
};

}  // namespace holdout
