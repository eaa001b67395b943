/*
 * Turns script text into a list of commands, checking each line against a table of command names
 * and argument shapes. parseScript cuts comments, splits a line into words and finds its table
 * row. Commands with numeric arguments are then parsed in place, while those with word arguments
 * go to checkWords. Either path fills one Command or produces a message, which is paired with the
 * line number. A running total of game time is kept across lines, so a line that is valid alone
 * can still be refused.
 */
#include "app/Script.h"

#include <sstream>

#include "app/Numbers.h"
#include "engine/io/AssetFile.h"

namespace runner {

namespace {

// Splits at any run of whitespace, so tabs and the carriage return of a CRLF line ending vanish
// too. A blank line gives an empty vector.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// Points may lie off the window (a drag that leaves it), but not absurdly far.
constexpr double kMaxPoint = 100000;
// The error text in parseScript spells out 3600 and 100000 by hand, so change it together with
// these limits.
constexpr double kMaxSeconds = 3600;
// The whole script: a day of game time at most.
constexpr double kMaxTotalSeconds = 24 * 3600;
constexpr long long kMaxRewardCount = 1000000;

struct Syntax {
    const char* name;
    Command::Kind kind;
    int numbers;  // how many numbers follow, or -1 when the arguments are words
    const char* usage;
};

// A numeric row may ask for at most 5 numbers, the size of Command::numbers. A row with -1 needs
// its own case in checkWords, whose default refuses the line without a message.
const Syntax kSyntax[] = {
    {"wait", Command::Kind::Wait, 1, "wait SECONDS"},
    {"down", Command::Kind::Down, 2, "down X Y"},
    {"move", Command::Kind::Move, 2, "move X Y"},
    {"up", Command::Kind::Up, 2, "up X Y"},
    {"cancel", Command::Kind::Cancel, 2, "cancel X Y"},
    {"tap", Command::Kind::Tap, 2, "tap X Y"},
    {"drag", Command::Kind::Drag, 5, "drag X1 Y1 X2 Y2 SECONDS"},
    {"key", Command::Kind::Key, -1, "key back|f11|alt-enter"},
    {"window", Command::Kind::Window, 2, "window WIDTH HEIGHT"},
    {"shot", Command::Kind::Shot, -1, "shot NAME"},
    {"dump", Command::Kind::Dump, -1, "dump NAME"},
    {"host", Command::Kind::Host, -1, "host banner-shown | host reward-cached true|false COUNT"},
};

// Expects the command itself in w[0]. Each refusal that sets why uses the comma operator: the
// message is assigned, then false is returned.
bool checkWords(const Syntax& syntax, Command& cmd, const std::vector<std::string>& w,
                std::string& why) {
    switch (syntax.kind) {
        case Command::Kind::Key:
            if (w.size() != 2 || (w[1] != "back" && w[1] != "f11" && w[1] != "alt-enter"))
                return why = std::string("expected: ") + syntax.usage, false;
            cmd.word = w[1];
            return true;
        case Command::Kind::Shot:
        case Command::Kind::Dump:
            if (w.size() != 2) return why = std::string("expected: ") + syntax.usage, false;
            if (!isSafeOutputName(w[1]))
                return why = "name " + engine::quotedText(w[1]) +
                             " may hold only letters, digits, '-', '_' and '.'",
                       false;
            cmd.word = w[1];
            return true;
        case Command::Kind::Host:
            if (w.size() == 2 && w[1] == "banner-shown") {
                cmd.word = w[1];
                return true;
            }
            if (w.size() == 4 && w[1] == "reward-cached" && (w[2] == "true" || w[2] == "false")) {
                // The count is only checked here; args keeps both words as text, so "host
                // reward-cached true 5" stores "true" and "5".
                if (!parseWholeNumber(w[3], 0, kMaxRewardCount))
                    return why = "reward count must be a whole number from 0 to " +
                                 std::to_string(kMaxRewardCount) + ", got " +
                                 engine::quotedText(w[3]),
                           false;
                cmd.word = w[1];
                cmd.args = {w[2], w[3]};
                return true;
            }
            return why = std::string("expected: ") + syntax.usage, false;
        default:
            return false;
    }
}

}  // namespace

bool isSafeOutputName(const std::string& name) {
    // The empty test must come first, since name[0] is read after it. Refusing a leading dot also
    // rules out "." and "..".
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::optional<Script> parseScript(const std::string& text, ParseError& error) {
    Script script;
    // A byte-order mark, as some editors write at the start of a UTF-8 file, is skipped.
    const size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::istringstream in(text.substr(start));
    std::string raw;
    int lineNo = 0;
    double totalSeconds = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // The cut is made even inside a word: "shot a#b" is read as "shot a".
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::vector<std::string> w = splitWords(raw);
        if (w.empty()) continue;
        const Syntax* syntax = nullptr;
        for (const Syntax& s : kSyntax)
            if (w[0] == s.name) syntax = &s;
        if (!syntax) {
            error = {lineNo, "unknown command " + engine::quotedText(w[0])};
            return std::nullopt;
        }
        Command cmd;
        cmd.kind = syntax->kind;
        cmd.line = lineNo;
        std::string why;
        if (syntax->numbers >= 0) {
            // The extra one is the command word: drag takes 5 numbers, so its line must have 6
            // words.
            if (static_cast<int>(w.size()) != syntax->numbers + 1) {
                error = {lineNo, std::string("expected: ") + syntax->usage};
                return std::nullopt;
            }
            const bool timed =
                syntax->kind == Command::Kind::Wait || syntax->kind == Command::Kind::Drag;
            for (int i = 0; i < syntax->numbers; ++i) {
                // Only the last number of a timed command is a duration: index 0 for wait, index 4
                // for drag.
                const bool seconds = timed && i == syntax->numbers - 1;
                const std::string& word = w[i + 1];
                auto n = seconds ? parseDecimal(word, 0, kMaxSeconds)
                                 : parseDecimal(word, -kMaxPoint, kMaxPoint);
                if (!n) {
                    error = {lineNo, engine::quotedText(word) +
                                         (seconds ? " is not a number of seconds from 0 to 3600"
                                                  : " is not a point from -100000 to 100000") +
                                         " (" + syntax->usage + ")"};
                    return std::nullopt;
                }
                cmd.numbers[i] = static_cast<float>(*n);
                if (seconds) totalSeconds += *n;
            }
        } else if (!checkWords(*syntax, cmd, w, why)) {
            error = {lineNo, why};
            return std::nullopt;
        }
        // A tap has no written duration but is charged two 1/60 s steps, so scripts made of taps
        // also count towards the limit.
        if (syntax->kind == Command::Kind::Tap) totalSeconds += 2.0 / 60.0;
        // Exactly 24 hours is accepted: 24 lines of "wait 3600" reach 86400 and pass, and a
        // following "tap 1 1" is the line refused.
        if (totalSeconds > kMaxTotalSeconds) {
            error = {lineNo, "the script's game time passes 24 hours on this line"};
            return std::nullopt;
        }
        script.commands.push_back(std::move(cmd));
    }
    return script;
}

}  // namespace runner
