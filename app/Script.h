// The runner's script: one command a line, '#' starts a comment. Points are window pixels with
// the origin at the top left, as in a screenshot.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runner {

struct Command {
    enum class Kind { Wait, Down, Move, Up, Cancel, Tap, Drag, Key, Window, Shot, Dump, Host };
    Kind kind = Kind::Wait;
    int line = 0;
    float numbers[5] = {0, 0, 0, 0, 0};  // points and seconds, in the order written
    std::string word;                    // key name, shot/dump name, host event
    std::vector<std::string> args;       // host event arguments
};

struct ParseError {
    int line = 0;
    std::string message;
};

struct Script {
    std::vector<Command> commands;
};

// Parses the whole text first, so a bad line stops the run before anything happens.
// Returns nothing and fills error on the first bad line. Numbers are plain decimals
// (app/Numbers.h): points from -100000 to 100000, seconds from 0 to 3600, and the script's
// waits, drags and taps together at most 24 hours of game time. A UTF-8 byte-order mark at the
// start is skipped; words quoted in an error are cut to 80 bytes and made readable.
std::optional<Script> parseScript(const std::string& text, ParseError& error);

// Shot and dump names become file names in the output folder: letters, digits, '-', '_' and
// '.', not starting with a dot, so a script can never write outside that folder.
bool isSafeOutputName(const std::string& name);

}  // namespace runner
