/*
 * Collects log lines in memory and echoes some of them to stderr. The printf-style calls format
 * their text before taking the mutex, then each line passes through keep(), which stores it
 * whether or not it is echoed. One LogState, made on first use, holds the lines, the texts
 * logOnce() has seen and the two echo switches.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <mutex>
#include <unordered_set>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::unordered_set<std::string> onceSeen;
    bool toStderr = true;
    bool echoProgress = false;
};
LogState& state() {
    // Never destroyed: a host thread may log while the process runs its exit handlers.
    static LogState* s = new LogState();
    return *s;
}

std::string format(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It runs on a copy because reading a va_list uses it up, and
    // the second pass needs args intact.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    // The extra byte is for the terminator, which lands on the string's own. A formatting error (n
    // below 0) gives an empty line.
    if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    return line;
}

// Keeps the line, and echoes it to stderr when asked; the caller holds the mutex.
void keep(LogState& s, const std::string& line, bool echo) {
    s.lines.push_back(line);
    if (echo && s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = engine::format(format, args);
    va_end(args);
    logLine(line);
}

void logLine(const std::string& line) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    keep(s, line, true);
}

void logOnce(const std::string& line) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // insert() reports false in second for a text already present, so repeats are neither kept nor
    // echoed.
    if (s.onceSeen.insert(line).second) keep(s, line, true);
}

void logProgress(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = engine::format(format, args);
    va_end(args);
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    keep(s, line, s.echoProgress);
}

const std::vector<std::string>& logLines() {
    return state().lines;
}

void clearLog() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.lines.clear();
    // Forgetting the seen texts lets logOnce() report the same fault again after a clear.
    s.onceSeen.clear();
}

void setLogToStderr(bool enabled) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = enabled;
}

void setLogEchoesProgress(bool enabled) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.echoProgress = enabled;
}

}  // namespace engine
