// Where the game looks for its assets without --assets: beside the program in the build folder,
// else in an installed copy's data folder, whatever the working folder.
#include "app/AssetFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Layout {
    const char* name;
    std::vector<const char*> folders;  // made under a fresh root
    const char* program;               // the program's path under the root
    const char* expected;              // the asset folder found, under the root
};

class AssetFolder : public ::testing::TestWithParam<Layout> {};

TEST_P(AssetFolder, IsFoundFromTheProgramsOwnPlace) {
    char pattern[] = "/tmp/salon-asset-folder-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root(pattern);
    for (const char* f : GetParam().folders) fs::create_directories(root / f);
    const fs::path found =
        runner::findAssetFolder(root / GetParam().program, "../share/beauty-salon/assets");
    EXPECT_EQ(found, root / GetParam().expected);
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetFolder,
    ::testing::Values(
        Layout{"buildFolder", {"build/assets"}, "build/salon", "build/assets"},
        Layout{"installed",
               {"usr/bin", "usr/share/beauty-salon/assets"},
               "usr/bin/beauty-salon",
               "usr/share/beauty-salon/assets"},
        // A build folder that is also an install prefix keeps the build's own assets.
        Layout{
            "both", {"p/bin/assets", "p/share/beauty-salon/assets"}, "p/bin/salon", "p/bin/assets"},
        // Neither: the installed place, so the error names where an installed game looks.
        Layout{"neither", {"opt/bin"}, "opt/bin/beauty-salon", "opt/share/beauty-salon/assets"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssetFolder, TheProgramFileIsThisProcessWhateverTheWorkingFolder) {
    const fs::path here = fs::current_path();
    fs::current_path("/");
    const fs::path program = runner::programFile("relative/name");
    fs::current_path(here);
    EXPECT_TRUE(program.is_absolute());
    // The link's own target: under an emulator (qemu for the ARM builds) the link names the
    // program emulated, while the file it opens is the emulator.
    EXPECT_TRUE(fs::equivalent(program, fs::read_symlink("/proc/self/exe"))) << program;
}

}  // namespace
