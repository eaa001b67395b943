// The runner's script parser (runner::parseScript).
//
// Checked for every input:
// - a refused script names a line of the text and gives a reason;
// - an accepted one has commands on increasing lines, finite numbers, times from 0 to 3600 s,
//   output names that stay inside the output folder, and host events the game understands;
// - writing the accepted commands out again (numbers exactly, one command a line) parses to the
//   same commands.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/Script.h"
#include "fuzz/FuzzSupport.h"

namespace {

using runner::Command;

// The words are the script's own keywords: write() puts them at the start of each line and
// parseScript has to accept them, so a spelling changed here makes the reread in
// LLVMFuzzerTestOneInput fail.
const char* nameOf(Command::Kind kind) {
    switch (kind) {
        case Command::Kind::Wait:
            return "wait";
        case Command::Kind::Down:
            return "down";
        case Command::Kind::Move:
            return "move";
        case Command::Kind::Up:
            return "up";
        case Command::Kind::Cancel:
            return "cancel";
        case Command::Kind::Tap:
            return "tap";
        case Command::Kind::Drag:
            return "drag";
        case Command::Kind::Key:
            return "key";
        case Command::Kind::Window:
            return "window";
        case Command::Kind::Shot:
            return "shot";
        case Command::Kind::Dump:
            return "dump";
        case Command::Kind::Host:
            return "host";
    }
    return "?";
}

// How many entries of Command::numbers carry meaning for a kind. The checks, the writer and the
// final comparison all loop up to this count, so a wrong count would skip a number or use one that
// was not set for that kind.
int numbersOf(Command::Kind kind) {
    switch (kind) {
        case Command::Kind::Wait:
            return 1;
        case Command::Kind::Drag:
            return 5;
        case Command::Kind::Key:
        case Command::Kind::Shot:
        case Command::Kind::Dump:
        case Command::Kind::Host:
            return 0;
        default:
            // Down, Move, Up, Cancel, Tap and Window land here. A new kind also counts as two
            // numbers until it gets its own case.
            return 2;
    }
}

void checkCommand(const Command& c) {
    const int n = numbersOf(c.kind);
    for (int i = 0; i < n; ++i) FUZZ_CHECK(std::isfinite(c.numbers[i]), "a number is not finite");
    if (c.kind == Command::Kind::Wait || c.kind == Command::Kind::Drag) {
        // The duration is the last number: index 0 for Wait, index 4 for Drag.
        float seconds = c.numbers[n - 1];
        FUZZ_CHECK(seconds >= 0.f && seconds <= 3600.f, std::to_string(seconds));
    }
    switch (c.kind) {
        case Command::Kind::Key:
            FUZZ_CHECK(c.word == "back" || c.word == "f11" || c.word == "alt-enter", c.word);
            break;
        case Command::Kind::Shot:
        case Command::Kind::Dump:
            FUZZ_CHECK(runner::isSafeOutputName(c.word), c.word);
            // Tests two parts of the name rule without relying on isSafeOutputName, so a slip in
            // that function still shows up here.
            FUZZ_CHECK(c.word.find('/') == std::string::npos && c.word[0] != '.', c.word);
            break;
        case Command::Kind::Host:
            if (c.word == "banner-shown") {
                FUZZ_CHECK(c.args.empty(), "banner-shown with arguments");
            } else {
                // The one other host event takes exactly two arguments, as in "host reward-cached
                // true 1"; the size is checked before args[0] is read.
                FUZZ_CHECK(c.word == "reward-cached" && c.args.size() == 2, c.word);
                FUZZ_CHECK(c.args[0] == "true" || c.args[0] == "false", c.args[0]);
            }
            break;
        default:
            break;
    }
}

std::string write(const runner::Script& script) {
    std::string out;
    for (const Command& c : script.commands) {
        out += nameOf(c.kind);
        for (int i = 0; i < numbersOf(c.kind); ++i) {
            // Plain decimals, as scripts take them, and the shortest that reads back the same.
            char buf[128];
            // Without a precision, to_chars gives the shortest digits that read back to the same
            // value, and the fixed format keeps exponents out: 1e10 becomes 10000000000.
            auto [end, ec] =
                std::to_chars(buf, buf + sizeof buf, c.numbers[i], std::chars_format::fixed);
            FUZZ_CHECK(ec == std::errc(), "a number too long to write");
            out += " " + std::string(buf, end);
        }
        if (!c.word.empty()) out += " " + c.word;
        for (const std::string& a : c.args) out += " " + a;
        out += "\n";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<runner::Script> script;
    runner::ParseError error;
    {
        // Covers the first parse only; the scope ends before the checks, which build strings of
        // their own.
        fuzz::AllocFailureScope failures(data, size);
        try {
            script = runner::parseScript(text, error);
        } catch (const std::bad_alloc&) {
            // Running out of memory is accepted only if the scope really made an allocation fail.
            FUZZ_CHECK(fuzz::AllocFailureScope::failures() > 0, "std::bad_alloc without a failure");
            return 0;
        }
    }
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (!script) {
        FUZZ_CHECK(error.line >= 1 && static_cast<size_t>(error.line) <= lines,
                   "line " + std::to_string(error.line));
        FUZZ_CHECK(!error.message.empty(), "no reason");
        return 0;
    }
    int previous = 0;
    for (const Command& c : script->commands) {
        FUZZ_CHECK(c.line > previous && static_cast<size_t>(c.line) <= lines,
                   std::to_string(c.line));
        previous = c.line;
        checkCommand(c);
    }
    const std::string written = write(*script);
    runner::ParseError again;
    std::optional<runner::Script> reread = runner::parseScript(written, again);
    if (!reread) fuzz::fail("the written script does not parse", again.message + "\n" + written);
    // Equal sizes must be settled first, since the loop below indexes both lists with the same i.
    FUZZ_CHECK(reread->commands.size() == script->commands.size(), written);
    for (size_t i = 0; i < script->commands.size(); ++i) {
        const Command& a = script->commands[i];
        const Command& b = reread->commands[i];
        bool same = a.kind == b.kind && a.word == b.word && a.args == b.args;
        // Exact equality is intended here; checkCommand has already ruled out NaN, which would
        // never equal itself.
        for (int k = 0; k < numbersOf(a.kind); ++k) same = same && a.numbers[k] == b.numbers[k];
        FUZZ_CHECK(same, "command " + std::to_string(i) + " reads back differently:\n" + written);
    }
    return 0;
}
