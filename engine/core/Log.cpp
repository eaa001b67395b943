/*
 * Formats log lines and keeps them in one process-wide state, with optional echo to stderr. Both
 * log() and logOnce() end in logLine(), which does the storing and printing.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <unordered_set>

namespace engine {

namespace {
struct LogState {
    std::vector<std::string> lines;
    std::unordered_set<std::string> onceSeen;
    bool toStderr = true;
};
LogState& state() {
    // Built on first use, so logging also works during static initialisation.
    static LogState s;
    return s;
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // This pass only measures; it consumes its argument list, hence the copy for the second pass.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);
    logLine(line);
}

void logLine(const std::string& line) {
    LogState& s = state();
    s.lines.push_back(line);
    if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
}

void logOnce(const std::string& line) {
    if (state().onceSeen.insert(line).second) logLine(line);
}

const std::vector<std::string>& logLines() {
    return state().lines;
}

void clearLog() {
    state().lines.clear();
    // Forgetting the seen texts lets logOnce() report them again.
    state().onceSeen.clear();
}

void setLogToStderr(bool enabled) {
    state().toStderr = enabled;
}

}  // namespace engine
