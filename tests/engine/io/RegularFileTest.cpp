// The checked open every reader goes through, the replacing write every output goes through,
// and the quoting of text in error lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/AssetFile.h"
#include "engine/io/RegularFile.h"
#include "engine/io/ReplaceFile.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using rendertest::TempDir;

namespace {

namespace fs = std::filesystem;

// The names in a folder, sorted, so that a stray ".part" shows in a failure.
std::vector<std::string> namesIn(const TempDir& dir) {
    std::vector<std::string> out;
    // Keeps the bare names, so listings can be compared with plain literals. The iterator's order
    // is unspecified, hence the sort.
    for (auto& e : fs::directory_iterator(dir.path())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

void writeText(const std::string& path, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the caller's next step. Binary mode keeps the byte count equal to the text's
    // length.
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

// A FIFO is opened without blocking, so this test can never hang on it.
TEST(RegularFileTest, OnlyARegularFileWithinTheCapIsRead) {
    TempDir dir;
    writeText(dir.file("ten.txt"), "0123456789");
    writeText(dir.file("eleven.txt"), "0123456789A");
    writeText(dir.file("empty.txt"), "");
    ASSERT_EQ(::mkfifo((dir.file("fifo")).c_str(), 0644), 0);
    fs::create_directory(dir.file("folder"));
    // /dev/zero has no end, so reading it must not even start. The link is judged by what it
    // points to, just as link.txt is read through to ten.txt.
    fs::create_symlink("/dev/zero", dir.file("zero"));
    fs::create_symlink(dir.file("ten.txt"), dir.file("link.txt"));
    struct Case {
        std::string path;
        const char* reason;  // nullptr: read
        const char* text;
    };
    // With a cap of 10, ten bytes are read and eleven are refused, so the cap itself is allowed.
    // An empty file is a successful read, not an error.
    const Case cases[] = {
        {dir.file("ten.txt"), nullptr, "0123456789"},
        {dir.file("link.txt"), nullptr, "0123456789"},
        {dir.file("empty.txt"), nullptr, ""},
        {dir.file("eleven.txt"), "file is larger than 10 bytes", ""},
        {dir.file("missing.txt"), "cannot open file", ""},
        {dir.file("fifo"), "is not a regular file (a FIFO)", ""},
        {dir.file("folder"), "is not a regular file (a folder)", ""},
        {dir.file("zero"), "is not a regular file (a character device)", ""},
        {"/dev/null", "is not a regular file (a character device)", ""},
        {"", "cannot open file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts with old content to show that the output is replaced in each case: a refused read
        // leaves it empty, not as it was.
        std::string text = "left over", reason;
        const bool read = readRegularFile(c.path, 10, text, reason);
        EXPECT_EQ(read, c.reason == nullptr);
        if (c.reason) {
            EXPECT_EQ(reason, c.reason);
        }
        EXPECT_EQ(text, c.text);
    }
}

TEST(RegularFileTest, CapsReadInMegabytesAreSpelledSo) {
    // 16 << 20 is 16777216, a whole number of megabytes; 1000 is not, so it is spelled in bytes.
    EXPECT_EQ(byteSizeText(16u << 20), "16 MB");
    EXPECT_EQ(byteSizeText(1000), "1000 bytes");
}

TEST(ReplaceFileTest, AWriteThatFailsLeavesWhatWasThereAndNoPartFile) {
    struct Case {
        const char* name;
        const char* target;   // under the folder
        const char* blocker;  // made first: "file:NAME" or "folder:NAME"
        const char* error;    // after "<path>: "
    };
    const Case cases[] = {
        {"a file in the path", "plain/out.json", "file:plain",
         "cannot create {path}.part (Not a directory)"},
        {"a missing folder", "none/out.json", nullptr,
         "cannot create {path}.part (No such file or directory)"},
        {"a folder as the target", "out.json", "folder:out.json",
         "cannot replace the file (Is a directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The row without a blocker leaves the folder empty, so the folder "none" does not exist
        // and replaceFile() is expected to fail, not to create it.
        if (c.blocker) {
            const std::string spec = c.blocker;
            // Splits at the first colon: "file:plain" gives the name "plain", and the part before
            // the colon picks what is made.
            const std::string name = spec.substr(spec.find(':') + 1);
            if (spec.rfind("file:", 0) == 0)
                writeText(dir.file(name), "x");
            else
                fs::create_directories(dir.file(name));
        }
        // Listed after the blocker is made, so the comparison at the end shows only what
        // replaceFile() left behind.
        const std::vector<std::string> before = namesIn(dir);
        const std::string path = dir.file(c.target);
        std::string error;
        EXPECT_FALSE(replaceFile(path, "{}", 2, &error));
        std::string expected = path + ": " + c.error;
        // The folder's name is known only now, so "{path}" (6 characters) is swapped for the real
        // path. The row about replacing a folder has no such mark and stays as written.
        if (size_t at = expected.find("{path}"); at != std::string::npos)
            expected.replace(at, 6, path);
        EXPECT_EQ(error, expected);
        EXPECT_EQ(namesIn(dir), before);
    }
}

TEST(ReplaceFileTest, AWriteReplacesTheOldFileWhole) {
    TempDir dir;
    // Longer than the new text on purpose: writing "new" over the first bytes without cutting the
    // rest would leave "new and longer".
    writeText(dir.file("out.json"), "old and longer");
    std::string error;
    ASSERT_TRUE(replaceFile(dir.file("out.json"), "new", 3, &error)) << error;
    std::ifstream in(dir.file("out.json"));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "new");
    // The temporary ".part" file must be gone as well, leaving the target alone in the folder.
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.json"});
}

TEST(ReplaceFileTest, AFolderThatCannotBeMadeNamesItsPathAndReason) {
    TempDir dir;
    // A plain file where the path needs a folder, so "F/x" cannot be made.
    writeText(dir.file("F"), "x");
    std::string error;
    EXPECT_FALSE(makeFolder(dir.file("F/x"), &error));
    EXPECT_EQ(error, dir.file("F/x") + ": cannot make the folder (Not a directory)");
    // Neither "a" nor "a/b" exists yet, so one call has to make both levels.
    EXPECT_TRUE(makeFolder(dir.file("a/b"), &error)) << error;
    EXPECT_TRUE(makeFolder(dir.file("a/b"), &error)) << "an existing folder is fine";
}

TEST(QuotedTextTest, QuotesAtMost80BytesAndMakesThemReadable) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const std::string e = "\xC3\xA9";  // é, two bytes
    // The limit counts bytes, not characters: 80 are kept whole and 81 are cut. The number in
    // brackets is the length before the cut, as in 79 + 2 + 2 = 83. In the control-character row,
    // 0x1B is a valid character and is shown by its code point, while 0x9B alone is not UTF-8 and
    // is shown as a byte.
    const Case cases[] = {
        {"ten", "\"ten\""},
        {std::string(80, 'a'), "\"" + std::string(80, 'a') + "\""},
        {std::string(81, 'a'), "\"" + std::string(80, 'a') + "...\" (81 bytes)"},
        // A cut never splits a character: é would straddle bytes 80 and 81.
        {std::string(79, 'a') + e + "zz", "\"" + std::string(79, 'a') + "...\" (83 bytes)"},
        {"a\nb\x1B\x9B", "\"a<U+000A>b<U+001B><0x9B>\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(quotedText(c.text), c.quoted);
}
