// The one way the game opens a file it reads: only a regular file, checked without blocking,
// and only up to a size cap chosen for its kind, so a FIFO, a device, a folder or a huge file in
// the asset folder (or given as the script) is one clear error instead of a hang, a crash or
// gigabytes of memory.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// The caps, by kind of file. Each is far above the largest file of its kind the game ships.
constexpr size_t kMaxScriptBytes = 16u << 20;       // a runner script
constexpr size_t kMaxTextAssetBytes = 16u << 20;    // scene files and property lists
constexpr size_t kMaxPictureTableBytes = 1u << 20;  // pictures.json
constexpr size_t kMaxPictureFileBytes = 32u << 20;  // a PNG
constexpr size_t kMaxSoundFileBytes = 32u << 20;    // an effect or a piece of music

// The reason given for a file that is not there (or an empty path), exactly: a caller that
// keeps quiet about a missing file, or words it its own way, compares with it.
inline constexpr const char kNoSuchFile[] = "cannot open file";

// A reason worded to follow the file's name in a line: "file is larger than 32 MB" becomes
// "is larger than 32 MB"; the others already read that way.
std::string reasonAfterName(const std::string& reason);

// "16 MB", or "1234 bytes" for a cap that is not a whole number of megabytes.
std::string byteSizeText(size_t bytes);

// Opens path for reading when it is a regular file of at most maxBytes bytes. The open itself
// never blocks (O_NONBLOCK: a FIFO with no writer would otherwise wait forever), and the type
// and size come from the open descriptor (fstat), so the file checked is the file read.
// Returns the descriptor, to be closed by the caller, or -1 with reason set to
// "cannot open file" (with the system's reason unless the file does not exist),
// "is not a regular file (a folder)" or "file is larger than 16 MB".
int openRegularFile(const std::string& path, size_t maxBytes, std::string& reason);

// Reads the whole file (opened as above) into out; a file that grows past maxBytes while it is
// read is refused too. On failure out is empty and reason is set as above or "read error (...)".
bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out,
                     std::string& reason);

}  // namespace engine
