// Whole-file reads from the asset folder, with a size limit so a stray huge file is refused
// instead of filling memory.
#pragma once

#include <cstddef>
#include <string>

#include "engine/io/RegularFile.h"

namespace engine {

constexpr size_t kMaxAssetFileBytes = kMaxTextAssetBytes;

// The full path of an asset name: relative names are looked up in the asset root that
// TextureCache::instance().assetRoot() holds, absolute names are kept.
std::string assetFullPath(const std::string& name);

// Reads the whole file into out (readRegularFile: a regular file only, opened without
// blocking). On failure returns false and sets error to "<name>: <reason>" ("cannot open file",
// "is not a regular file (a FIFO)", "file is larger than 16 MB", "read error (...)").
bool readAssetFile(const std::string& name, std::string& out, std::string* error,
                   size_t maxBytes = kMaxAssetFileBytes);

// The offset of the first byte of text that is not part of well-formed UTF-8, or npos when
// there is none.
size_t firstNonUtf8(const std::string& text);

// Text quoted from a file, made safe for a log line: control characters and bytes that are not
// UTF-8 become "<U+000A>" and "<0x94>", so a corrupt file cannot put raw bytes in the log (the
// headless dump, which is JSON, needs UTF-8).
std::string readableText(const std::string& text);

// Text quoted in an error line: in double quotes, at most maxBytes bytes of it (a cut text
// ends in "..." and gives its full length), made readable as above. A 10 MB word in a script
// is one short line, not 10 MB of log.
std::string quotedText(const std::string& text, size_t maxBytes = 80);

// The folder part of a name ("fx/spark.plist" gives "fx/", "spark.plist" gives "").
std::string assetFolderOf(const std::string& name);

}  // namespace engine
