/*
 * Runs the game as a child process and reads back what it leaves behind. runSalon builds the
 * command line and hands it to runSalonCommand, which writes the script into a new temporary
 * folder, waits for the child and returns its exit status, stderr text and output folder.
 * SalonRun::dump then parses a JSON file from that folder, and the free functions search the tree
 * for nodes, sounds and host calls. The node finders return pointers into the caller's json, which
 * must outlive them. ScriptWalk builds on this by replaying a growing script.
 */
#include "support/RunSalon.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

namespace {
// The command that starts the game: in a cross build, the emulator that runs the target's
// programs, then the game.
std::vector<std::string> salonCommand() {
#ifdef SALON_EMULATOR
    return {SALON_EMULATOR, SALON_PROGRAM};
#else
    return {SALON_PROGRAM};
#endif
}
}  // namespace

// A missing file gives an empty object. The false argument turns parse exceptions off, so
// malformed JSON gives a discarded value instead of a throw.
nlohmann::json SalonRun::dump(const std::string& name) const {
    std::ifstream in(outDir + "/" + name + ".json");
    if (!in) return nlohmann::json::object();
    return nlohmann::json::parse(in, nullptr, false);
}

SalonRun runSalon(const std::string& script, const std::vector<std::string>& extraArgs,
                  bool headless, const std::vector<std::string>& env,
                  const std::vector<std::string>& wrapper) {
    // The wrapper must come first, since it starts whatever follows it: xvfb-run and its options,
    // then the emulator if there is one, then the game.
    std::vector<std::string> command = wrapper;
    for (const std::string& part : salonCommand()) command.push_back(part);
    return runSalonCommand(command, script, extraArgs, headless, env);
}

SalonRun runSalonCommand(const std::vector<std::string>& command, const std::string& script,
                         const std::vector<std::string>& extraArgs, bool headless,
                         const std::vector<std::string>& env) {
    SalonRun run;
    // mkdtemp replaces the X's in place, so this has to be a writable array. The folder stays
    // after the return because callers read outDir later.
    char pattern[] = "/tmp/salon-scenario-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return run;
    run.outDir = std::string(dir) + "/out";
    std::string scriptPath = std::string(dir) + "/script.txt";
    // The unnamed stream closes at the end of this statement, so the script is on disk before the
    // child starts.
    std::ofstream(scriptPath) << script;
    std::string errPath = std::string(dir) + "/stderr.txt";

    std::vector<std::string> args = command;
    if (headless) args.push_back("--headless");
    args.insert(args.end(), {"--script", scriptPath, "--out", run.outDir});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // These pointers refer to the strings in args, which must not change or grow until the spawn
    // is done. The null pointer ends the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // A variable given in env replaces the inherited one (getenv finds the first of a name).
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // For a given "SDL_AUDIODRIVER=alsa" nameOf yields "SDL_AUDIODRIVER=", so an inherited
        // entry of that name is left out and others pass through.
        if (std::none_of(env.begin(), env.end(),
                         [&](const std::string& given) { return nameOf(given) == nameOf(entry); }))
            envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The p variant searches PATH, which lets a wrapper be given by its bare name. If the spawn
    // fails, exitStatus keeps its initial value.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // Death by a signal is reported as a shell does it: signal 11 gives 139.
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

// Unlike runSalonCommand, this captures stdout too, passes no script and hands on the inherited
// environment unchanged. It uses posix_spawn, which takes argv[0] as a path without searching
// PATH.
ProgramRun runSalonWithArgs(const std::vector<std::string>& extraArgs) {
    ProgramRun run;
    char pattern[] = "/tmp/salon-run-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return run;
    const std::string outPath = std::string(dir) + "/stdout.txt";
    const std::string errPath = std::string(dir) + "/stderr.txt";
    std::vector<std::string> args = salonCommand();
    args.push_back("--headless");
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

// Drops the first start line and all empty lines. Lines printed before the start line are kept, so
// "x", start line, "", "y" gives x and y.
std::vector<std::string> linesAfterStart(const std::string& stderrText) {
    std::vector<std::string> lines;
    std::istringstream in(stderrText);
    bool started = false;
    for (std::string l; std::getline(in, l);) {
        if (!started && l.rfind("salon ", 0) == 0 && l.find(": assets in ") != std::string::npos) {
            started = true;
            continue;
        }
        if (!l.empty()) lines.push_back(l);
    }
    return lines;
}

bool haveProgram(const char* name) {
    std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Expects text to end in a newline, which the first pass finds; each further pass steps back one
// line. For "a\nb\nc\n" and 1, at goes 6, 5, 3 and the result is "\nc\n", with the newline in
// front. When there are too few lines the whole text comes back.
std::string lastLines(const std::string& text, size_t lines) {
    size_t at = text.size();
    for (size_t n = 0; n <= lines && at != std::string::npos && at > 0; ++n)
        at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at);
}

const nlohmann::json* findDumpNode(const nlohmann::json& node, const std::string& name) {
    return findDumpNodeIf(node,
                          [&](const nlohmann::json& n) { return n.value("name", "") == name; });
}

// Depth first, a parent before its children, stopping at the first match. The object check runs
// before match, so a predicate may call value(), which throws on other types.
const nlohmann::json* findDumpNodeIf(const nlohmann::json& node,
                                     const std::function<bool(const nlohmann::json&)>& match) {
    if (!node.is_object()) return nullptr;
    if (match(node)) return &node;
    if (auto it = node.find("children"); it != node.end())
        for (const auto& child : *it)
            if (const nlohmann::json* found = findDumpNodeIf(child, match)) return found;
    return nullptr;
}

std::string dumpText(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Visits in the same order as findDumpNodeIf but goes on below a match, so nested matches are
// collected as well.
std::vector<const nlohmann::json*> findDumpNodes(
    const nlohmann::json& node, const std::function<bool(const nlohmann::json&)>& match) {
    std::vector<const nlohmann::json*> found;
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& n) {
        if (!n.is_object()) return;
        if (match(n)) found.push_back(&n);
        if (auto it = n.find("children"); it != n.end())
            for (const auto& child : *it) visit(child);
    };
    visit(node);
    return found;
}

// The dump must contain "sounds": operator[] on a const json does not handle an absent key. The
// files come in the order of the dump, repeats included.
std::vector<std::string> dumpMusic(const nlohmann::json& dump) {
    std::vector<std::string> files;
    for (const auto& s : dump["sounds"])
        if (dumpText(s, "op") == "music") files.push_back(dumpText(s, "file"));
    return files;
}

int dumpEffects(const nlohmann::json& dump, const std::string& file) {
    int n = 0;
    // The comparison adds 1 or 0.
    for (const auto& s : dump["sounds"])
        n += dumpText(s, "op") == "effect" && dumpText(s, "file") == file;
    return n;
}

int dumpHostCalls(const nlohmann::json& dump, const std::string& method) {
    int n = 0;
    for (const auto& c : dump["host"]) n += dumpText(c, "method") == method;
    return n;
}

DumpBox boxOf(const nlohmann::json* node) {
    if (!node) return {};
    const nlohmann::json& b = (*node)["box"];
    return {b["x"].get<double>(), b["y"].get<double>(), b["w"].get<double>(), b["h"].get<double>()};
}

// The centre is cut to whole pixels, so 22.5 becomes 22. A null node gives a line starting with #
// in place of a tap.
std::string tapOn(const nlohmann::json* node) {
    if (!node) return "# no node to tap\n";
    const DumpBox box = boxOf(node);
    int x = static_cast<int>(box.cx()), y = static_cast<int>(box.cy());
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// Each call starts a new game and plays all steps so far: at("wait 4\n") then at("tap 1 2\n") runs
// both steps the second time. The dump command is not stored in script_. The text must end in a
// newline, or "dump here" would join its last line.
nlohmann::json ScriptWalk::at(const std::string& more) {
    script_ += more;
    run_ = runSalon(script_ + "dump here\n", args_, true, env_);
    return run_.dump("here");
}

}  // namespace testsupport
