// Runs build/salon as a child process with a script, for scenario tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

struct SalonRun {
    int exitStatus = -1;
    std::string stderrText;
    std::string outDir;
    // Reads OUT/NAME.json; an empty object when it is missing.
    nlohmann::json dump(const std::string& name) const;
};

// Writes the script to a fresh temporary folder and runs
// `[wrapper...] salon --headless --script S --out DIR <extraArgs>` (without --headless when
// windowed; the wrapper is a program such as xvfb-run that starts salon).
SalonRun runSalon(const std::string& script, const std::vector<std::string>& extraArgs = {},
                  bool headless = true, const std::vector<std::string>& env = {},
                  const std::vector<std::string>& wrapper = {});

// runSalon with the command that starts the game given: another build of it (the build
// machine's, which a cross build's tests compare with), or the game behind a wrapper.
SalonRun runSalonCommand(const std::vector<std::string>& command, const std::string& script,
                         const std::vector<std::string>& extraArgs = {}, bool headless = true,
                         const std::vector<std::string>& env = {});

// A run of the program with its own arguments: stdout and stderr kept.
struct ProgramRun {
    int exitStatus = -1;
    std::string stdoutText;
    std::string stderrText;
};

// Runs `salon --headless ARGS... --out DIR` with DIR in a fresh temporary folder.
ProgramRun runSalonWithArgs(const std::vector<std::string>& args);

// The lines a run printed to stderr after its start line ("salon VERSION: assets in DIR"), which
// every run that got past its arguments prints first; empty lines are left out.
std::vector<std::string> linesAfterStart(const std::string& stderrText);

// Whether a program is on PATH (xvfb-run for the window tests).
bool haveProgram(const char* name);

// The last lines of a text, for a failure message.
std::string lastLines(const std::string& text, size_t lines = 30);

// A node found by name anywhere in a dumped tree (pre-order), or null.
const nlohmann::json* findDumpNode(const nlohmann::json& node, const std::string& name);

// A string member of a dumped object, or "" when it is missing or not a string.
std::string dumpText(const nlohmann::json& object, const char* key);

// Every node of a dumped tree that `match` accepts, in pre-order.
std::vector<const nlohmann::json*> findDumpNodes(
    const nlohmann::json& node, const std::function<bool(const nlohmann::json&)>& match);

// The music files a dump's sound calls started, in order.
std::vector<std::string> dumpMusic(const nlohmann::json& dump);
// How many times a dump's sound calls played that effect (not preloads).
int dumpEffects(const nlohmann::json& dump, const std::string& file);
// How many times the host was called with that method.
int dumpHostCalls(const nlohmann::json& dump, const std::string& method);
// The first node in pre-order that satisfies `match`, or null.
const nlohmann::json* findDumpNodeIf(const nlohmann::json& node,
                                     const std::function<bool(const nlohmann::json&)>& match);

// A dumped node's box in window pixels, top-left origin; all zero for no node.
struct DumpBox {
    double x = 0, y = 0, w = 0, h = 0;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
};
DumpBox boxOf(const nlohmann::json* node);

// "tap X Y" at the centre of a dumped node's box; a comment line when there is no node.
std::string tapOn(const nlohmann::json* node);

// A script grown step by step as a player goes: each step runs the whole script so far, with a
// dump at its end, so the next tap point comes from the screen as it is at that moment (the
// fixed clock and seed give the same screen again).
class ScriptWalk {
  public:
    explicit ScriptWalk(std::vector<std::string> extraArgs = {}, std::vector<std::string> env = {})
        : args_(std::move(extraArgs)), env_(std::move(env)) {}
    // Adds `more` to the script, runs it and returns the dump at its end (an empty object when
    // the run failed; the failure is then in stderrText).
    nlohmann::json at(const std::string& more);
    const std::string& script() const { return script_; }
    const SalonRun& lastRun() const { return run_; }

  private:
    std::vector<std::string> args_, env_;
    std::string script_;
    SalonRun run_;
};

}  // namespace testsupport
