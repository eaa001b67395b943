// Hostile inputs, played through build/salon: output paths that cannot be written, special or
// oversized files where the game expects a script or an asset, and numbers that do not fit.
// Every row must end with its status (2 when the runner cannot do what it was asked, 0 when the
// game goes on without the file), one clear line naming the file and what is wrong, and nothing
// left behind; none may hang (FIFOs are only ever opened without blocking) or crash.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunSalon.h"

using testsupport::runSalon;
using testsupport::SalonRun;

namespace {

namespace fs = std::filesystem;

// The asset folder of the build tree, from a path compiled in as a macro. The read tests work on
// hard links to these files, so a test must replace a linked name and never write through it, or
// the build's own assets would change.
const std::string kAssets = std::string(SALON_BUILD_DIR) + "/assets";

// A fresh folder under /tmp, removed at the end of the test.
class TempFolder {
  public:
    // mkdtemp writes the chosen name over the six X's, so the pattern has to be a writable array
    // and not a pointer to a literal.
    TempFolder() {
        char pattern[] = "/tmp/salon-hostile-XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made ? made : "";
    }
    // The error_code overloads keep the destructor from throwing while a failed test unwinds.
    // remove_all does not follow symbolic links, so a link to /dev/zero goes and the device stays;
    // in the same way, removing a hard link leaves the build's asset in place. The folder the
    // read-only row makes is empty, so write permission on its parent is enough to remove it.
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Stderr lines that match, and the number of lines in all.
std::vector<std::string> linesMatching(const std::string& text, const std::regex& pattern) {
    // regex_search accepts a match anywhere in a line, so a pattern that means the whole line has
    // to carry its own ^ and $. Splitting with getline first drops the line feed and gives those
    // anchors one line each to hold on to.
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, pattern)) found.push_back(line);
    return found;
}

// The files under a folder, as paths relative to it, so a stray ".part" shows in a failure.
std::vector<std::string> filesUnder(const std::string& folder) {
    // Folders are listed as well as files, so an empty folder left behind shows too. A path that
    // is missing or is not a folder gives an empty list, which the script test counts as nothing
    // having run.
    std::vector<std::string> found;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return found;
    for (auto& e : fs::recursive_directory_iterator(folder, ec))
        found.push_back(fs::relative(e.path(), folder).string());
    return found;
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// salon is started.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// ------------------------------------------------------------------ output

struct OutputCase {
    // More than a label for the trace: the test looks for "read-only" in it to decide whether the
    // row can be measured by this user, so that word must stay in the name of such a row.
    const char* name;
    const char* script;
    // Puts something in the way under the test's folder and returns the --out folder.
    std::function<std::string(const TempFolder&)> prepare;
    const char* line;  // a regular expression for the one error line
};

TEST(HostileInput, AnOutputThatCannotBeWrittenIsOneLineAndStatusTwoAndLeavesNothing) {
    const OutputCase cases[] = {
        {"a file in the output path, then a dump", "wait 0.1\ndump end\n",
         [](const TempFolder& t) {
             writeText(t / "F", "x");
             return t / "F/x";
         },
         R"(^salon: .*script\.txt:line 2: .*/F/x: cannot make the folder \(Not a directory\)$)"},
        {"a file in the output path, then a shot", "wait 0.1\nshot end\n",
         [](const TempFolder& t) {
             writeText(t / "F", "x");
             return t / "F/x";
         },
         R"(^salon: .*script\.txt:line 2: .*/F/x: cannot make the folder \(Not a directory\)$)"},
        {"a folder where the dump goes", "wait 0.1\ndump end\n",
         [](const TempFolder& t) {
             // The dump called "end" goes to end.json in the output folder. With a folder of that
             // name in the way, the failure comes at the replacing step, after the data has gone
             // to a .part file (the read-only row names it), so this row also shows that the .part
             // file is cleared away.
             fs::create_directories(t / "O/end.json");
             return t / "O";
         },
         R"(^salon: .*:line 2: .*/O/end\.json: cannot replace the file \(Is a directory\)$)"},
        {"a folder where the shot goes", "wait 0.1\nshot end\n",
         [](const TempFolder& t) {
             fs::create_directories(t / "O/end.png");
             return t / "O";
         },
         R"(^salon: .*:line 2: .*/O/end\.png: cannot replace the file \(Is a directory\)$)"},
        {"a read-only output folder", "wait 0.1\ndump end\n",
         [](const TempFolder& t) {
             fs::create_directories(t / "O");
             // Without a perm_options argument the mode is replaced, here by read and enter for
             // the owner alone. The folder can still be listed by filesUnder, but no file can be
             // created in it.
             fs::permissions(t / "O", fs::perms::owner_read | fs::perms::owner_exec);
             return t / "O";
         },
         R"(^salon: .*:line 2: .*/O/end\.json: cannot create .*/O/end\.json\.part \(Permission denied\)$)"},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string out = c.prepare(folder);
        if (std::string(c.name).find("read-only") != std::string::npos &&
            ::access(out.c_str(), W_OK) == 0) {
            // Root writes into any folder; the row is measured on a read-only mount instead
            // (docs/reliability.md).
            continue;
        }
        // Taken after prepare, so the obstacle itself belongs to what is expected: with a file F
        // in the way, the list is just "F" before and must be just "F" after.
        const std::vector<std::string> before = filesUnder(folder.path());
        SalonRun run = runSalon(c.script, {"--out", out});
        EXPECT_EQ(run.exitStatus, 2) << run.stderrText;
        // The two counts work together: the first finds the expected line once, the second shows
        // that no other line starting with "salon: " came with it. Lines with another start are
        // let through.
        EXPECT_EQ(linesMatching(run.stderrText, std::regex(c.line)).size(), 1u) << run.stderrText;
        EXPECT_EQ(linesMatching(run.stderrText, std::regex("^salon: ")).size(), 1u)
            << run.stderrText;
        EXPECT_EQ(filesUnder(folder.path()), before) << "nothing is left behind";
    }
}

// ------------------------------------------------------------------ files the game reads

enum class Special { Fifo, Folder, DevZero, Oversized };

// Puts the special file at path (the old file, if any, is removed first).
void makeSpecial(const std::string& path, Special kind, size_t oversize) {
    // This removes only the name. The path may be a hard link to a build asset, and opening it for
    // writing instead would truncate the shared file for every later test. A path that does not
    // exist yet, as in the script test, is no error.
    fs::remove(path);
    switch (kind) {
        case Special::Fifo:
            // A failed ASSERT returns from this function only, which is why it must return void;
            // the calling test carries on with its row.
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        case Special::Folder:
            fs::create_directory(path);
            break;
        case Special::DevZero:
            // The expected lines speak of a character device and not of a link, because a check
            // that follows the link sees the device behind it.
            fs::create_symlink("/dev/zero", path);
            break;
        case Special::Oversized: {
            std::ofstream out(path, std::ios::binary);
            const std::string block(1 << 20, '#');
            // The <= writes one block past the limit: for a limit of 16 MB the loop runs with done
            // at 0, 1, ... 16 MB, so 17 blocks and 17 MB are written.
            for (size_t done = 0; done <= oversize; done += block.size()) out << block;
            break;
        }
    }
}

// The generated asset folder as hard links (the broken file is always made new).
std::string copyAssets(const TempFolder& folder) {
    const std::string to = folder / "assets";
    // Hard links make a folder for each row without copying the data. They work only within one
    // file system, so /tmp and the build folder must share one; otherwise fs::copy throws.
    fs::copy(kAssets, to, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    return to;
}

struct ReadCase {
    const char* name;
    // Also chooses the size limit in the test below, so a row for a new file with a limit other
    // than 32 MB needs its own branch there.
    const char* file;  // in the asset folder
    Special kind;
    const char* line;  // a regular expression for the one line naming the file
};

TEST(HostileInput, ASpecialOrOversizedAssetIsOneLineAndTheGameGoesOn) {
    // The pictures.json patterns have no closing $, since that line goes on to say what the game
    // does instead; the first row checks the start of that part. The other patterns cover the line
    // to its end.
    const ReadCase cases[] = {
        {"pictures.json, a folder", "pictures.json", Special::Folder,
         R"(^pictures\.json: is not a regular file \(a folder\); pictures show at one pixel)"},
        {"pictures.json, a FIFO", "pictures.json", Special::Fifo,
         R"(^pictures\.json: is not a regular file \(a FIFO\))"},
        {"pictures.json, over 1 MB", "pictures.json", Special::Oversized,
         R"(^pictures\.json: file is larger than 1 MB)"},
        {"the splash picture, a FIFO", "Default.png", Special::Fifo,
         R"(^Default\.png: is not a regular file \(a FIFO\)$)"},
        {"the splash picture, /dev/zero", "Default.png", Special::DevZero,
         R"(^Default\.png: is not a regular file \(a character device\)$)"},
        {"the splash picture, a folder", "Default.png", Special::Folder,
         R"(^Default\.png: is not a regular file \(a folder\)$)"},
        {"the splash picture, over 32 MB", "Default.png", Special::Oversized,
         R"(^Default\.png: file is larger than 32 MB$)"},
        {"the title's scene file, a FIFO", "bg2_star.csb", Special::Fifo,
         R"(^bg2_star\.csb: is not a regular file \(a FIFO\)$)"},
        {"the title's scene file, /dev/zero", "bg2_star.csb", Special::DevZero,
         R"(^bg2_star\.csb: is not a regular file \(a character device\)$)"},
        {"the title's scene file, over 16 MB", "bg2_star.csb", Special::Oversized,
         R"(^bg2_star\.csb: file is larger than 16 MB$)"},
        {"a sound the title loads ahead, a FIFO", "fenpu.wav", Special::Fifo,
         R"(^audio: sound file "fenpu\.wav" in ".*" is not a regular file \(a FIFO\)$)"},
        {"a sound the title loads ahead, over 32 MB", "fenpu.wav", Special::Oversized,
         R"(^audio: sound file "fenpu\.wav" in ".*" is larger than 32 MB$)"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string assets = copyAssets(folder);
        // These must equal the limits named in the expected lines: 1 MB, 16 MB and 32 MB. The
        // value matters only to the oversized rows.
        const size_t cap = std::string(c.file) == "pictures.json"  ? (1u << 20)
                           : std::string(c.file) == "bg2_star.csb" ? (16u << 20)
                                                                   : (32u << 20);
        makeSpecial(assets + "/" + c.file, c.kind, cap);
        SalonRun run = runSalon("wait 3.8\ndump title\n", {"--assets", assets});
        EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
        // The one line, and nothing else but the splash screen's progress line and the
        // program's line naming its asset folder.
        const std::vector<std::string> logged = linesMatching(
            run.stderrText, std::regex("^(?!Default\\.png$|salon [^ :]*: assets in )"));
        // The lookahead above drops a line that is "Default.png" and nothing more, so
        // "Default.png: is not a regular file (a FIFO)" is still counted. This has to be an ASSERT
        // because logged[0] is read next.
        ASSERT_EQ(logged.size(), 1u) << run.stderrText;
        EXPECT_TRUE(std::regex_search(logged[0], std::regex(c.line))) << logged[0];
        EXPECT_NE(testsupport::findDumpNode(run.dump("title")["scene"], "button_start"), nullptr)
            << "the game went on to the title";
    }
}

TEST(HostileInput, ASpecialOrOversizedScriptIsOneLineAndStatusTwo) {
    struct Case {
        const char* name;
        Special kind;
        // Plain text, not a pattern: it is compared as part of the whole of stderr, so its
        // brackets need no escaping.
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO", Special::Fifo, "is not a regular file (a FIFO)"},
        {"a folder", Special::Folder, "is not a regular file (a folder)"},
        {"/dev/zero", Special::DevZero, "is not a regular file (a character device)"},
        {"over 16 MB", Special::Oversized, "file is larger than 16 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string script = folder / "script.txt";
        makeSpecial(script, c.kind, 16u << 20);
        SalonRun run = runSalon("", {"--script", script});
        EXPECT_EQ(run.exitStatus, 2);
        // Full equality leaves no room for a second line, so this is stricter than the counts in
        // the output test.
        EXPECT_EQ(run.stderrText,
                  "salon: " + script + ": cannot read the script: " + c.reason + "\n");
        EXPECT_TRUE(filesUnder(run.outDir).empty()) << "nothing ran";
    }
}

// ------------------------------------------------------------------ numbers

// Every bad form of a command-line number is refused with the range, and the value it quotes
// is cut to 80 bytes and made readable.
TEST(HostileInput, CommandLineNumbersAreStrictAndOutOfRangeValuesAreRefusedWithTheRange) {
    const std::string seedRange = "--seed must be a whole number from 0 to 4294967295, got ";
    const std::string sizeRange =
        "--size must be WxH with each side a whole number from 16 to 8192, got ";
    struct Case {
        std::vector<std::string> args;
        std::string line;  // the whole first line of stderr
    };
    // Several values would pass if they wrapped around or were read as hexadecimal: 4294968064 is
    // 2^32 + 768, 18446744073709551617 is 2^64 + 1, and 0x300x0x400 is 768x1024. The split
    // literals keep the 5 out of the hex escape before it. In the quoted value a valid byte order
    // mark stays as it is, a control character becomes <U+000A>, and a byte that is not UTF-8
    // becomes <0x9B>.
    const Case cases[] = {
        {{"--size", "4294968064x1024"}, sizeRange + "\"4294968064x1024\""},
        {{"--size", "0x0"}, sizeRange + "\"0x0\""},
        {{"--size", "8193x1024"}, sizeRange + "\"8193x1024\""},
        {{"--size", "15x1024"}, sizeRange + "\"15x1024\""},
        {{"--size", "0x300x0x400"}, sizeRange + "\"0x300x0x400\""},
        {{"--size", " 768x1024"}, sizeRange + "\" 768x1024\""},
        {{"--size", "768x1024 "}, sizeRange + "\"768x1024 \""},
        {{"--size", "768X1024"}, sizeRange + "\"768X1024\""},
        {{"--size", "+768x1024"}, sizeRange + "\"+768x1024\""},
        {{"--size", ""}, sizeRange + "\"\""},
        {{"--seed", "99999999999999999999999"}, seedRange + "\"99999999999999999999999\""},
        {{"--seed", "4294967296"}, seedRange + "\"4294967296\""},
        {{"--seed", "18446744073709551617"}, seedRange + "\"18446744073709551617\""},
        {{"--seed", ""}, seedRange + "\"\""},
        {{"--seed", "-1"}, seedRange + "\"-1\""},
        {{"--seed", "0x10"}, seedRange + "\"0x10\""},
        {{"--seed",
          "\xEF\xBB\xBF"
          "5"},
         seedRange + "\"\xEF\xBB\xBF"
                     "5\""},
        {{"--seed", "5\n"}, seedRange + "\"5<U+000A>\""},
        {{"--seed",
          "\x9B"
          "5"},
         seedRange + "\"<0x9B>5\""},
        {{"--seed", std::string(200, '7')},
         seedRange + "\"" + std::string(80, '7') + "...\" (200 bytes)"},
        {{"--monkey", "0"}, "--monkey must be a whole number from 1 to 100000000, got \"0\""},
        {{"--monkey", "1e3"}, "--monkey must be a whole number from 1 to 100000000, got \"1e3\""},
        {{"--round-trips", "-5"},
         "--round-trips must be a whole number from 1 to 1000000, got \"-5\""},
        {{"--picture-budget", "4097"},
         "--picture-budget must be a whole number from 0 to 4096, got \"4097\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testsupport::ProgramRun run = testsupport::runSalonWithArgs(c.args);
        EXPECT_EQ(run.exitStatus, 2);
        // Only the first line is compared, so more text may follow it. If there is no line feed,
        // find gives npos and substr takes everything.
        EXPECT_EQ(run.stderrText.substr(0, run.stderrText.find('\n')), "salon: " + c.line);
    }
}

TEST(HostileInput, TheLargestNumbersAllowedStillRun) {
    // Both values sit on an edge of their range: the highest seed and the smallest window. The
    // second run shows that leading zeros are accepted and do not count as a bad form.
    SalonRun run = runSalon("wait 0.1\ndump end\n", {"--seed", "4294967295", "--size", "16x16"});
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_TRUE(run.dump("end").contains("scene"));
    SalonRun zeros = runSalon("wait 0.1\ndump end\n", {"--seed", "007"});
    EXPECT_EQ(zeros.exitStatus, 0) << zeros.stderrText;
}

TEST(HostileInput, ScriptNumbersAreStrictAndErrorLinesStayShortAndReadable) {
    struct Case {
        std::string script;
        std::string error;  // after "script.txt:"
    };
    const std::string seconds = " is not a number of seconds from 0 to 3600 (wait SECONDS)";
    const std::string point = " is not a point from -100000 to 100000 (tap X Y)";
    const std::string day = "the script's game time passes 24 hours on this line";
    std::string manyHours;
    for (int i = 0; i < 24; ++i) manyHours += "wait 3600\n";
    // The word of 10 << 20 letters is 10485760 bytes, under the 16 MB script limit, so it is the
    // parser that refuses it and not the file check. The row with \x1B shows that an escape
    // sequence is spelled out and cannot colour the terminal.
    const Case cases[] = {
        {"wait 0x10\n", "1: \"0x10\"" + seconds},
        {"wait 1e3\n", "1: \"1e3\"" + seconds},
        {"wait inf\n", "1: \"inf\"" + seconds},
        {"wait nan\n", "1: \"nan\"" + seconds},
        {"wait -1\n", "1: \"-1\"" + seconds},
        {"wait 3600.01\n", "1: \"3600.01\"" + seconds},
        {"wait .\n", "1: \".\"" + seconds},
        {"tap 1e39 5\n", "1: \"1e39\"" + point},
        {"tap +5 5\n", "1: \"+5\"" + point},
        {"tap 100001 5\n", "1: \"100001\"" + point},
        {"tap 5 \x01\x9B\xFF\x1B[31m\n", "1: \"<U+0001><0x9B><0xFF><U+001B>[31m\"" + point},
        {std::string(10 << 20, 'w') + "\n",
         "1: unknown command \"" + std::string(80, 'w') + "...\" (10485760 bytes)"},
        {"host reward-cached true 0x10\n",
         "1: reward count must be a whole number from 0 to 1000000, got \"0x10\""},
        {"host reward-cached true 99999999999999999999\n",
         "1: reward count must be a whole number from 0 to 1000000, got "
         "\"99999999999999999999\""},
        {manyHours + "wait 0.1\n", "25: " + day},
        {manyHours + "tap 5 5\n", "25: " + day},
        {manyHours + "drag 1 1 5 5 0.5\n", "25: " + day},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        SalonRun run = runSalon(c.script);
        EXPECT_EQ(run.exitStatus, 2);
        const std::string first = run.stderrText.substr(0, run.stderrText.find('\n'));
        // "script.txt:" is 11 characters long, so the tail starts at the line number and leaves
        // out the script's folder, which the table cannot know.
        const std::string tail = first.substr(first.find("script.txt:") + 11);
        EXPECT_EQ(tail, c.error);
        EXPECT_LT(run.stderrText.size(), 400u) << "the line quotes 80 bytes at most";
    }
}

TEST(HostileInput, AByteOrderMarkAndWindowsLineEndsAreAccepted) {
    // The rows are a byte order mark, CRLF line ends, leading spaces or a tab, and a number ending
    // in its point. "1." is accepted here while a lone "." is refused in the test above.
    for (const char* script : {"\xEF\xBB\xBFwait 0.5\ndump end\n", "wait 0.5\r\ndump end\r\n",
                               "  wait 0.5\n\tdump end\n", "wait 24\nwait 1.\ndump end\n"}) {
        SCOPED_TRACE(script);
        SalonRun run = runSalon(script);
        EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
        EXPECT_TRUE(run.dump("end").contains("time"));
    }
}

}  // namespace
