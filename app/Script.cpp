/*
 * Turns script text into a list of commands, giving up at the first line it cannot accept.
 * parseScript cuts each line into words and looks the first one up in a syntax table. The table
 * row then decides whether the remaining words are converted to numbers or passed to checkWords. A
 * failure travels back as a message with a line number counted from 1, and the commands gathered
 * so far are dropped. No state is kept between calls.
 */
#include "app/Script.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace runner {

namespace {

// Runs of blanks count as one separator and no word is ever empty. A carriage return is also
// whitespace here, so files with CRLF line ends parse the same.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The whole word must be used up: "12px" stops at the p and is refused. "nan" and "inf" are read
// by strtod but fail the finite test, and 1e39 is a fine double yet too big for a float. On
// failure out keeps its old value.
bool parseNumber(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Kept as a float: a number beyond float range would turn into infinity.
    if (end != text.c_str() + text.size() || !std::isfinite(v) ||
        std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(v);
    return true;
}

struct Syntax {
    const char* name;
    Command::Kind kind;
    int numbers;  // how many numbers follow, or -1 when the arguments are words
    const char* usage;
};

// A row may ask for at most 5 numbers, the size of Command::numbers, because parseScript fills
// that array without a bounds check. Timed commands must keep SECONDS last, where the range check
// looks for it.
const Syntax kSyntax[] = {
    {"wait", Command::Kind::Wait, 1, "wait SECONDS"},
    {"down", Command::Kind::Down, 2, "down X Y"},
    {"move", Command::Kind::Move, 2, "move X Y"},
    {"up", Command::Kind::Up, 2, "up X Y"},
    {"cancel", Command::Kind::Cancel, 2, "cancel X Y"},
    {"tap", Command::Kind::Tap, 2, "tap X Y"},
    {"drag", Command::Kind::Drag, 5, "drag X1 Y1 X2 Y2 SECONDS"},
    {"key", Command::Kind::Key, -1, "key back"},
    {"shot", Command::Kind::Shot, -1, "shot NAME"},
    {"dump", Command::Kind::Dump, -1, "dump NAME"},
    {"host", Command::Kind::Host, -1, "host banner-shown | host reward-cached true|false COUNT"},
};

// The error text in parseScript spells this limit out as 3600, so change both together.
constexpr float kMaxSeconds = 3600.f;

// Refusals use the comma operator: why is assigned first, then false is returned. The command is
// written to only after its words have passed.
bool checkWords(const Syntax& syntax, Command& cmd, const std::vector<std::string>& w,
                std::string& why) {
    switch (syntax.kind) {
        case Command::Kind::Key:
            if (w.size() != 2 || w[1] != "back") return why = "expected: key back", false;
            cmd.word = w[1];
            return true;
        case Command::Kind::Shot:
        case Command::Kind::Dump:
            if (w.size() != 2) return why = std::string("expected: ") + syntax.usage, false;
            if (!isSafeOutputName(w[1]))
                return why =
                           "name \"" + w[1] + "\" may hold only letters, digits, '-', '_' and '.'",
                       false;
            cmd.word = w[1];
            return true;
        case Command::Kind::Host:
            if (w.size() == 2 && w[1] == "banner-shown") {
                cmd.word = w[1];
                return true;
            }
            if (w.size() == 4 && w[1] == "reward-cached" && (w[2] == "true" || w[2] == "false")) {
                char* end = nullptr;
                long count = std::strtol(w[3].c_str(), &end, 10);
                // A word such as "12x" leaves end on the x. A number too large for long is clamped
                // by strtol to its maximum, which the upper limit then refuses.
                if (*end != '\0' || count < 0 || count > 1000000)
                    return why = "reward count must be a whole number, got \"" + w[3] + "\"", false;
                cmd.word = w[1];
                cmd.args = {w[2], w[3]};
                return true;
            }
            return why = std::string("expected: ") + syntax.usage, false;
        // Kinds that take numbers are handled in parseScript and do not come here.
        default:
            return false;
    }
}

}  // namespace

bool isSafeOutputName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name) {
        // Spelled-out ranges do not depend on the locale, and the bytes of a non-ASCII UTF-8
        // letter match none of them.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::optional<Script> parseScript(const std::string& text, ParseError& error) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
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
            error = {lineNo, "unknown command \"" + w[0] + "\""};
            return std::nullopt;
        }
        Command cmd;
        cmd.kind = syntax->kind;
        cmd.line = lineNo;
        std::string why;
        if (syntax->numbers >= 0) {
            // The extra one is the command word itself, so drag needs 6 words.
            if (static_cast<int>(w.size()) != syntax->numbers + 1) {
                error = {lineNo, std::string("expected: ") + syntax->usage};
                return std::nullopt;
            }
            for (int i = 0; i < syntax->numbers; ++i) {
                if (!parseNumber(w[i + 1], cmd.numbers[i])) {
                    error = {lineNo,
                             "\"" + w[i + 1] + "\" is not a number (" + syntax->usage + ")"};
                    return std::nullopt;
                }
            }
            bool timed = syntax->kind == Command::Kind::Wait || syntax->kind == Command::Kind::Drag;
            // For an untimed command this is just its last coordinate, and the test below ignores
            // it.
            float seconds = cmd.numbers[syntax->numbers - 1];
            if (timed && (seconds < 0.f || seconds > kMaxSeconds)) {
                error = {lineNo, "seconds must be between 0 and 3600"};
                return std::nullopt;
            }
        } else if (!checkWords(*syntax, cmd, w, why)) {
            error = {lineNo, why};
            return std::nullopt;
        }
        script.commands.push_back(std::move(cmd));
    }
    return script;
}

}  // namespace runner
