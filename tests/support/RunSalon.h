// Runs build/salon as a child process with a script, for scenario tests.
#pragma once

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

// A run of the program with its own arguments: stdout and stderr kept.
struct ProgramRun {
    int exitStatus = -1;
    std::string stdoutText;
    std::string stderrText;
};

// Runs `salon --headless ARGS... --out DIR` with DIR in a fresh temporary folder.
ProgramRun runSalonWithArgs(const std::vector<std::string>& args);

// The last lines of a text, for a failure message.
std::string lastLines(const std::string& text, size_t lines = 30);

// A node found by name anywhere in a dumped tree (pre-order), or null.
const nlohmann::json* findDumpNode(const nlohmann::json& node, const std::string& name);

}  // namespace testsupport
