#pragma once
// The engine log: information, warning and error lines with an optional context object.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

const char* ToString(LogLevel level);

// Anything that can stand as the context of a log line (scene objects, components, assets).
class LogContext {
public:
    virtual ~LogContext() = default;
    virtual std::string LogName() const = 0;
};

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string context;  // empty when the line has no context object
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view message, const LogContext* context = nullptr);
    static void Warning(std::string_view message, const LogContext* context = nullptr);
    static void Error(std::string_view message, const LogContext* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const LogContext* context = nullptr);

    // Replaces where lines go (the default prints to stderr). Returns the previous sink. Lines
    // below `lowest` are dropped before they are made (a sink that would drop them anyway).
    static Sink SetSink(Sink sink, LogLevel lowest = LogLevel::Info);
    // Whether a line of `level` goes to the sink; callers check it before composing a costly one.
    static bool Heard(LogLevel level);
    static void PrintToStderr(const LogEntry& e);
};

// Collects every line written while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<LogEntry> entries;
    bool Contains(std::string_view message) const;
    int Count(std::string_view message) const;

private:
    Log::Sink previous_;
    LogLevel previousLowest_ = LogLevel::Info;
};

}  // namespace platform
