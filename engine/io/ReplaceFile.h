// Writing an output file (a shot, a dump, a photo) so that a failed write never leaves half a
// file at its path nor a stray "<path>.part" beside it.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Writes the bytes to "<path>.part" and renames that over path. On failure the part file is
// removed, whatever was at path is left as it was, and error is "<path>: <what failed> (<the
// system's reason>)", for example "out/end.json: cannot write out/end.json.part (No space left
// on device)" or "out/end.json: cannot replace the file (Is a directory)".
bool replaceFile(const std::string& path, const void* data, size_t size, std::string* error);

// Makes the folder and its parents when they are missing. On failure error is
// "<folder>: cannot make the folder (<reason>)", for example when a part of it is a file.
bool makeFolder(const std::string& folder, std::string* error);

}  // namespace engine
