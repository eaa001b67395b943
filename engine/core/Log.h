// The engine log: every line goes to stderr and is kept for the headless dump.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace engine {

// printf-style; a trailing newline is not needed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

// Logs a line only the first time this exact text is seen, for faults that repeat every frame.
void logOnce(const std::string& line);

const std::vector<std::string>& logLines();
void clearLog();
// Silences stderr (the lines are still kept); tests use it to keep their output readable.
void setLogToStderr(bool enabled);

}  // namespace engine
