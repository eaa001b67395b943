/*
 * Paths start from the program's own file, and file system errors come back through error_code,
 * never as exceptions.
 */
#include "app/AssetFolder.h"

namespace runner {

namespace fs = std::filesystem;

fs::path programFile(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return exe;
}

fs::path findAssetFolder(const fs::path& program, const fs::path& installedRelative) {
    const fs::path folder = program.parent_path();
    const fs::path built = folder / "assets";
    // /usr/bin/../share becomes /usr/share by text alone, so the folder need not exist.
    const fs::path installed = (folder / installedRelative).lexically_normal();
    std::error_code ec;
    if (fs::is_directory(built, ec)) return built;
    return installed;
}

}  // namespace runner
