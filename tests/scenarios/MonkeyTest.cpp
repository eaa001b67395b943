// The monkey: random fingers on build/salon, headless (app/Monkey.h).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct MonkeyRun {
    int exitStatus = -1;
    std::string summary;  // stdout
    std::string log;      // stderr
};

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// `salon --headless --monkey EVENTS --seed SEED --out DIR`, with stdout and stderr kept.
MonkeyRun runMonkey(long events, unsigned seed) {
    MonkeyRun run;
    char pattern[] = "/tmp/salon-monkey-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return run;
    const std::string out = std::string(dir) + "/out";
    const std::string outPath = std::string(dir) + "/stdout.txt";
    const std::string errPath = std::string(dir) + "/stderr.txt";
    std::vector<std::string> args = {
        SALON_PROGRAM, "--headless",         "--monkey", std::to_string(events),
        "--seed",      std::to_string(seed), "--out",    out};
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
    run.summary = readAll(outPath);
    run.log = readAll(errPath);
    return run;
}

// The last lines of the log, for a failure message.
std::string tail(const std::string& text, size_t lines = 30) {
    size_t at = text.size();
    for (size_t n = 0; n <= lines && at != std::string::npos && at > 0; ++n)
        at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at);
}

std::string line(const std::string& summary, const std::string& start) {
    std::istringstream in(summary);
    std::string l;
    while (std::getline(in, l))
        if (l.rfind(start, 0) == 0) return l;
    return {};
}

}  // namespace

TEST(Monkey, AShortRunPlaysEveryKindOfEventAndEndsWell) {
    MonkeyRun run = runMonkey(2000, 11);
    ASSERT_EQ(run.exitStatus, 0) << run.summary << tail(run.log);
    EXPECT_EQ(line(run.summary, "result:"), "result: ok") << run.summary;
    EXPECT_EQ(line(run.summary, "monkey:").rfind("monkey: seed 11, 2000 events, ", 0), 0u)
        << run.summary;
    const std::string events = line(run.summary, "events:");
    for (const char* kind : {"tap-item", "tap-point", "hold", "drag", "swipe", "two-finger",
                             "back-key", "host-banner", "host-reward", "menu-button"})
        EXPECT_NE(events.find(std::string(" ") + kind + " "), std::string::npos) << kind << "\n"
                                                                                 << events;
    // It gets past the logo and the title into the street on its own.
    const std::string screens = line(run.summary, "screens:");
    EXPECT_EQ(screens.rfind("screens: logo title street", 0), 0u) << run.summary;
}

TEST(Monkey, TheSameSeedGivesTheSameRunAndAnotherSeedAnother) {
    MonkeyRun a = runMonkey(600, 5);
    MonkeyRun b = runMonkey(600, 5);
    MonkeyRun c = runMonkey(600, 6);
    ASSERT_EQ(a.exitStatus, 0) << a.summary << tail(a.log);
    ASSERT_EQ(b.exitStatus, 0) << b.summary << tail(b.log);
    ASSERT_EQ(c.exitStatus, 0) << c.summary << tail(c.log);
    EXPECT_EQ(a.summary, b.summary);
    EXPECT_NE(line(a.summary, "events:"), line(c.summary, "events:"));
}
