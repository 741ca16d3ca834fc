/*
 * Every line goes first to the active captures and then, if enabled, to a coloured stderr logger.
 * One state, built on first use, holds the switch, the logger and the innermost capture. Captures
 * form a chain through their outer pointers, so a line reaches each nested one.
 */
#include "engine/base/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
    bool enabled = true;
    Log::Capture* capture = nullptr;
    std::shared_ptr<spdlog::logger> logger;

    LogState() {
        logger = spdlog::stderr_color_mt("engine");
        logger->set_pattern("[%L] %v");
        logger->set_level(spdlog::level::info);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Message(std::string_view text) { Write(LogLevel::Message, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    for (Capture* c = s.capture; c; c = c->outer) c->entries.push_back({level, std::string(text)});
    if (!s.enabled) return;
    switch (level) {
        // Passing the text as an argument keeps braces in it from being read as format
        // placeholders.
        case LogLevel::Message: s.logger->info("{}", text); break;
        case LogLevel::Warning: s.logger->warn("{}", text); break;
        case LogLevel::Error: s.logger->error("{}", text); break;
    }
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::IsEnabled() { return State().enabled; }

Log::Capture::Capture() : outer(State().capture) { State().capture = this; }

// Restores the outer capture unconditionally, so captures must end in the reverse order of their
// creation, as scoped locals do.
Log::Capture::~Capture() { State().capture = outer; }

bool Log::Capture::Contains(LogLevel level, std::string_view fragment) const {
    for (const Entry& e : entries)
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t Log::Capture::Count(LogLevel level) const {
    size_t n = 0;
    for (const Entry& e : entries) n += e.level == level ? 1 : 0;
    return n;
}

}  // namespace engine
