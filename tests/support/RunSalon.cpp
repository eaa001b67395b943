/*
 * Starts the salon program as a child process and hands its results back to the tests. Both
 * runners make a fresh temporary folder, build the argument list, send the child's output to
 * files, wait for it to end and then read those files. The folder stays after the run, because
 * dump() opens the child's JSON files only when a test asks for them, and findDumpNode() then
 * searches the parsed tree.
 */
#include "support/RunSalon.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef SALON_PROGRAM
#define SALON_PROGRAM "salon"
#endif

extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;

nlohmann::json SalonRun::dump(const std::string& name) const {
    std::ifstream in(outDir + "/" + name + ".json");
    if (!in) return nlohmann::json::object();
    // With exceptions turned off, malformed JSON gives a discarded value instead of throwing;
    // findDumpNode() answers null for it, as it is not an object.
    return nlohmann::json::parse(in, nullptr, false);
}

SalonRun runSalon(const std::string& script, const std::vector<std::string>& extraArgs,
                  bool headless, const std::vector<std::string>& env,
                  const std::vector<std::string>& wrapper) {
    SalonRun run;
    char pattern[] = "/tmp/salon-scenario-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return run;
    run.outDir = std::string(dir) + "/out";
    std::string scriptPath = std::string(dir) + "/script.txt";
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before the child starts.
    std::ofstream(scriptPath) << script;
    std::string errPath = std::string(dir) + "/stderr.txt";

    // The wrapper's words come first, so argv[0] is the wrapper when there is one and salon
    // otherwise.
    std::vector<std::string> args = wrapper;
    args.push_back(SALON_PROGRAM);
    if (headless) args.push_back("--headless");
    args.insert(args.end(), {"--script", scriptPath, "--out", run.outDir});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to a file, not a pipe, so a talkative child cannot block on a full pipe while
    // waitpid() waits.
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A normal exit keeps its code; death by signal 11 becomes 139. If the spawn fails,
        // exitStatus stays -1.
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream errIn(errPath);
    std::stringstream ss;
    ss << errIn.rdbuf();
    run.stderrText = ss.str();
    return run;
}

namespace {
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

ProgramRun runSalonWithArgs(const std::vector<std::string>& extraArgs) {
    ProgramRun run;
    char pattern[] = "/tmp/salon-run-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return run;
    const std::string outPath = std::string(dir) + "/stdout.txt";
    const std::string errPath = std::string(dir) + "/stderr.txt";
    std::vector<std::string> args = {SALON_PROGRAM, "--headless"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    args.insert(args.end(), {"--out", std::string(dir) + "/out"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.stdoutText = readAll(outPath);
    run.stderrText = readAll(errPath);
    return run;
}

// Steps back one newline more than asked, to allow for a closing one: with lines = 1, "a\nb\n"
// goes from 4 to 3 to 1 and gives "\nb\n". Shorter texts come back whole.
std::string lastLines(const std::string& text, size_t lines) {
    size_t at = text.size();
    for (size_t n = 0; n <= lines && at != std::string::npos && at > 0; ++n)
        at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at);
}

// The result points into the given tree, so the caller must keep that tree alive.
const nlohmann::json* findDumpNode(const nlohmann::json& node, const std::string& name) {
    if (!node.is_object()) return nullptr;
    if (node.value("name", "") == name) return &node;
    if (auto it = node.find("children"); it != node.end())
        for (const auto& child : *it)
            if (const nlohmann::json* found = findDumpNode(child, name)) return found;
    return nullptr;
}

}  // namespace testsupport
