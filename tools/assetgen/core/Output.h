// Writing the asset folder: a file is rewritten only when its bytes changed, through a temporary
// file and a rename, so a reader never sees half a file and an unchanged file keeps its time.
#pragma once

#include <filesystem>

#include "core/Registry.h"

namespace assetgen {

enum class WriteResult { Unchanged, Written };

WriteResult writeIfChanged(const std::filesystem::path& path, const Bytes& bytes);

// Thumbnails of every ".png" in `assetDir` on one sheet, written to `sheetFile`.
void writeContactSheet(const std::filesystem::path& assetDir,
                       const std::filesystem::path& sheetFile);

}  // namespace assetgen
