// Where the game finds its generated assets when no --assets is given: beside the program in the
// build folder (build/salon next to build/assets), or in the data folder of an installed copy
// (bin/beauty-salon and share/beauty-salon/assets), whatever the working folder.
#pragma once

#include <filesystem>
#include <string>

namespace runner {

// The running program's own file (/proc/self/exe), or argv[0] made absolute where that fails.
std::filesystem::path programFile(const char* argv0);

// The first folder of `program`'s folder/assets and `program`'s folder/`installedRelative` that
// exists; when neither does, the installed one, so the error that follows names where an
// installed game looks.
std::filesystem::path findAssetFolder(const std::filesystem::path& program,
                                      const std::filesystem::path& installedRelative);

}  // namespace runner
