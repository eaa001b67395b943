// Runs the asset generator itself: two runs give identical bytes, an unchanged run writes
// nothing, a bad source stops it with the file and line, and a failed run leaves the folder as
// it was.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test starts the generator as a child process, with one string of arguments, and judges it
// from outside by its exit code, its printed text and the files it leaves. Output goes to
// temporary folders that vanish with the test, so no test depends on another's files. The usual
// path is runGenerator, a check of the exit code with the output as the failure message, then
// readFolder to compare names and bytes in memory.
const fs::path kGenerator = fs::path(SALON_BUILD_DIR) / "assetgen";

// The exit code stays -1 when the process could not be started or did not exit normally, so a
// check for 0 or 1 fails in both cases.
struct GeneratorRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// The shell splits the arguments, which is how a single string carries several options.
GeneratorRun runGenerator(const std::string& args) {
    GeneratorRun r;
    // A pipe opened for reading carries only stdout, so stderr is redirected into it; the tests
    // look for error messages in the same text as the summary.
    const std::string command = kGenerator.string() + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buf;
    while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) r.output.append(buf.data(), n);
    // Closing comes after reading to the end and waits for the child. It returns a wait status
    // rather than the exit code, hence the macros on the next line.
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Reads one level only, keyed by bare file name, so two folders at different paths can be compared
// directly.
std::map<std::string, std::string> readFolder(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}

// Owns a fresh folder for one scope and deletes it with its contents, also when a failed ASSERT
// returns early from the test.
class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, which
        // then holds the real path.
        std::string pattern = (fs::temp_directory_path() / "assetgen-test-XXXXXX").string();
        // An empty path marks a failed creation, and the destructor then removes nothing.
        path_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing a filesystem error out of the
        // destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

void writeFile(const fs::path& p, const std::string& text) {
    // An output stream does not create missing folders, so "particles" has to exist first.
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the generator is started.
    std::ofstream(p) << text;
}

class Generator : public testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so a build without the generator
        // reports skipped tests, not failures.
        if (!fs::is_regular_file(kGenerator)) GTEST_SKIP() << kGenerator << " is not built";
    }
};

TEST_F(Generator, TwoRunsGiveIdenticalFolders) {
    TempDir a, b;
    GeneratorRun first = runGenerator("--out " + a.path().string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // The second run takes a different job setting, so the comparison also covers output that
    // would depend on how the work is divided.
    GeneratorRun second = runGenerator("--out " + b.path().string() + " --jobs 3");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    auto filesA = readFolder(a.path()), filesB = readFolder(b.path());
    ASSERT_FALSE(filesA.empty());
    // Equal counts, together with finding each name of the first run in the second, prove that
    // both hold the same set of names.
    ASSERT_EQ(filesA.size(), filesB.size());
    for (const auto& [name, bytes] : filesA) {
        auto it = filesB.find(name);
        ASSERT_NE(it, filesB.end()) << name << " only in the first run";
        // Comparing inside EXPECT_TRUE keeps raw file bytes out of the failure message.
        EXPECT_TRUE(it->second == bytes) << name << " differs between two runs";
    }
    // The build's own folder was made by the same generator from the same sources.
    const fs::path built = fs::path(SALON_BUILD_DIR) / "assets";
    if (fs::is_directory(built)) {
        auto filesBuilt = readFolder(built);
        for (const auto& [name, bytes] : filesA) {
            auto it = filesBuilt.find(name);
            ASSERT_NE(it, filesBuilt.end()) << name << " missing from " << built;
            EXPECT_TRUE(it->second == bytes) << name << " in " << built << " is stale";
        }
    }
}

TEST_F(Generator, UnchangedRunWritesNothingAndOnlyMakesOneFile) {
    TempDir out;
    GeneratorRun first = runGenerator("--out " + out.path().string() + " --only star.png");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("1 files, 1 written, 0 unchanged"), std::string::npos)
        << first.output;
    EXPECT_EQ(readFolder(out.path()).size(), 1u);
    const auto stamp = fs::last_write_time(out.path() / "star.png");
    GeneratorRun again = runGenerator("--out " + out.path().string() + " --only star.png");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("1 files, 0 written, 1 unchanged"), std::string::npos)
        << again.output;
    // The unchanged timestamp confirms on disk what the printed summary claims.
    EXPECT_EQ(fs::last_write_time(out.path() / "star.png"), stamp);
}

TEST_F(Generator, BadSourcesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"textureFileName = particle_dot.png\nmaxParticles = 20\nspeed = fast\n",
         "assets/particles/bad.particle:3: \"speed\" wants a number, found \"fast\""},
        {"textureFileName = particle_dot.png\n# comment\n\nwobble = 3\n",
         "assets/particles/bad.particle:4: unknown key \"wobble\""},
        {"maxParticles = 20\ntextureFileName = nowhere.png\n",
         "assets/particles/bad.particle:2: texture \"nowhere.png\" is not made"},
        {"textureFileName = particle_dot.png\nmaxParticles = 500\n",
         "assets/particles/bad.particle:2: \"maxParticles\" must be a whole number from 1 to 150"},
        {"textureFileName = particle_dot.png\nspeed 40\n",
         "assets/particles/bad.particle:2: expected \"key = value\""},
        {"textureFileName = particle_dot.png\nspeed = 4\nspeed = 5\n",
         "assets/particles/bad.particle:3: \"speed\" is given twice"},
    };
    for (const Case& c : cases) {
        TempDir src, out;
        writeFile(src.path() / "particles" / "bad.particle", c.text);
        // A valid picture is requested beside the bad source, so the empty folder checked below
        // shows that one failure holds back the other file too.
        GeneratorRun r = runGenerator("--src " + src.path().string() + " --out " +
                                      out.path().string() + " --only bad.plist --only star.png");
        EXPECT_EQ(r.exitCode, 1) << c.text;
        EXPECT_NE(r.output.find(c.expected), std::string::npos)
            << "wanted: " << c.expected << "\ngot: " << r.output;
        // Nothing is written when any file failed, not even the good one.
        EXPECT_TRUE(readFolder(out.path()).empty()) << c.text;
    }
}

TEST_F(Generator, GoodSourceBecomesAPlist) {
    TempDir src, out;
    // The source uses "#" in two ways: it starts a comment after the texture name, but belongs to
    // the value in "#FF8000".
    writeFile(src.path() / "particles" / "puff.particle",
              "textureFileName = particle_puff.png  # a comment\nmaxParticles = 40\n"
              "particleLifespan = 2\nstartColor = #FF8000 0.5\n");
    GeneratorRun r = runGenerator("--src " + src.path().string() + " --out " + out.path().string() +
                                  " --only puff.plist");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto files = readFolder(out.path());
    // This must stop the test before the lookup below, since operator[] would insert an empty text
    // for a missing name.
    ASSERT_EQ(files.count("puff.plist"), 1u);
    const std::string& plist = files["puff.plist"];
    EXPECT_NE(plist.find("<key>maxParticles</key>\n  <integer>40</integer>"), std::string::npos);
    // Red FF is 255/255 = 1 and appears as an integer; green 80 is 128/255 = 0.50196, written as a
    // real with four decimals, 0.5020. The separate 0.5 becomes the alpha.
    EXPECT_NE(plist.find("<key>startColorRed</key>\n  <integer>1</integer>"), std::string::npos);
    EXPECT_NE(plist.find("<key>startColorGreen</key>\n  <real>0.5020</real>"), std::string::npos);
    EXPECT_NE(plist.find("<key>startColorAlpha</key>\n  <real>0.5000</real>"), std::string::npos);
    EXPECT_NE(plist.find("<key>textureFileName</key>\n  <string>particle_puff.png</string>"),
              std::string::npos);
}

TEST_F(Generator, RefusesUnknownNamesAndArguments) {
    TempDir out;
    GeneratorRun unknown =
        runGenerator("--out " + out.path().string() + " --only no_such_file.png");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.output.find("no_such_file.png"), std::string::npos) << unknown.output;
    GeneratorRun bad = runGenerator("--frobnicate");
    EXPECT_NE(bad.exitCode, 0);
}

TEST_F(Generator, FullRunRemovesFilesItNoLongerMakes) {
    TempDir out;
    writeFile(out.path() / "old_picture.png", "stale");
    // Without "--only" this is a full run, the kind that clears out files it did not make.
    GeneratorRun r = runGenerator("--out " + out.path().string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(fs::exists(out.path() / "old_picture.png"));
    // A file the generator does make must be present, so merely emptying the folder would not
    // pass.
    EXPECT_TRUE(fs::exists(out.path() / "start.csb"));
}

}  // namespace
