// Whole-file reads from the asset folder, with a size limit so a stray huge file is refused
// instead of filling memory.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

constexpr size_t kMaxAssetFileBytes = 16u * 1024u * 1024u;

// The full path of an asset name: relative names are looked up in the asset root that
// TextureCache::instance().assetRoot() holds, absolute names are kept.
std::string assetFullPath(const std::string& name);

// Reads the whole file into out. On failure returns false and sets error to "<name>: <reason>"
// ("cannot open file", "is not a regular file", "file is larger than 16 MB", "read error").
bool readAssetFile(const std::string& name, std::string& out, std::string* error,
                   size_t maxBytes = kMaxAssetFileBytes);

// The folder part of a name ("fx/spark.plist" gives "fx/", "spark.plist" gives "").
std::string assetFolderOf(const std::string& name);

}  // namespace engine
