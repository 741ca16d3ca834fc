#pragma once
// Developer log with three levels on spdlog. Tests capture it with Log::Capture;
// SetEnabled(false) silences the console sink (captures still record).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Message, Warning, Error };

class Log {
public:
    static void Message(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    struct Entry {
        LogLevel level;
        std::string text;
    };

    // Records every log line while alive; nests.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<Entry>& Entries() const { return entries; }
        bool Contains(LogLevel level, std::string_view fragment) const;
        size_t Count(LogLevel level) const;
        void Clear() { entries.clear(); }

    private:
        friend class Log;
        std::vector<Entry> entries;
        Capture* outer;
    };
};

}  // namespace engine
