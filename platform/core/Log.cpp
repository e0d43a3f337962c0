/*
 * Sends log lines to one process-wide sink, stderr at first. The level helpers go through Write,
 * which drops lines below a shared threshold and hands the rest to the current sink. LogCapture
 * swaps in its own sink while it lives, then puts back the old sink and threshold.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex g_sinkMutex;
// Atomic so that Heard can test a level without taking the sink mutex.
std::atomic<int> g_lowest{static_cast<int>(LogLevel::Info)};
// A local static is built on first use, so logging from another file's static initialiser finds a
// ready sink.
Log::Sink& CurrentSink() {
    static Log::Sink sink = &Log::PrintToStderr;
    return sink;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

bool Log::Heard(LogLevel level) { return static_cast<int>(level) >= g_lowest.load(std::memory_order_relaxed); }

void Log::Write(LogLevel level, std::string_view message, const LogContext* context) {
    if (!Heard(level)) return;
    LogEntry e{level, std::string(message), context ? context->LogName() : std::string()};
    // Copied under the lock but called after it, so a sink may log or call SetSink without locking
    // the mutex twice.
    Sink sink;
    {
        std::lock_guard lock(g_sinkMutex);
        sink = CurrentSink();
    }
    if (sink) sink(e);
}

void Log::Info(std::string_view m, const LogContext* c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const LogContext* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const LogContext* c) { Write(LogLevel::Error, m, c); }

Log::Sink Log::SetSink(Sink sink, LogLevel lowest) {
    std::lock_guard lock(g_sinkMutex);
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    g_lowest.store(static_cast<int>(lowest), std::memory_order_relaxed);
    return old;
}

void Log::PrintToStderr(const LogEntry& e) {
    if (e.context.empty())
        std::fprintf(stderr, "[%s] %s\n", ToString(e.level), e.message.c_str());
    else
        std::fprintf(stderr, "[%s] %s (%s)\n", ToString(e.level), e.message.c_str(), e.context.c_str());
}

LogCapture::LogCapture() {
    // Read before SetSink, which overwrites the threshold with Info and returns only the old sink.
    previousLowest_ = static_cast<LogLevel>(g_lowest.load(std::memory_order_relaxed));
    previous_ = Log::SetSink([this](const LogEntry& e) { entries.push_back(e); });
}
// Nested captures must end in reverse order, since each restores the sink it found.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_), previousLowest_); }

bool LogCapture::Contains(std::string_view message) const { return Count(message) > 0; }
// Counts lines whose whole text equals the message; a part of a line does not match.
int LogCapture::Count(std::string_view message) const {
    int n = 0;
    for (const auto& e : entries)
        if (e.message == message) ++n;
    return n;
}

}  // namespace platform
