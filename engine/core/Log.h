// The engine log. Every line is kept for the headless dump. Faults (log, logOnce) are echoed to
// stderr; progress lines (logProgress: what the game is doing, such as "Default.png" or
// "replaceLayer 240") are echoed only when asked for, so a player's terminal stays quiet. Any
// thread may log; the kept lines are read on the main thread.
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

// A progress line: kept like any other, echoed only after setLogEchoesProgress(true).
void logProgress(const char* format, ...) __attribute__((format(printf, 1, 2)));

const std::vector<std::string>& logLines();
void clearLog();
// Silences stderr (the lines are still kept); tests use it to keep their output readable.
void setLogToStderr(bool enabled);
// Echoes the progress lines to stderr too (the game's --verbose).
void setLogEchoesProgress(bool enabled);

}  // namespace engine
