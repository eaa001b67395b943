/*
 * Writes output through a temporary file and makes folders, reporting failures as one line of
 * text. replaceFile fills and closes the part file before renaming it, so the target path changes
 * only once all the bytes were accepted. Both functions accept a null error.
 */
#include "engine/io/ReplaceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {
void setError(std::string* error, const std::string& text, int code) {
    if (error) *error = text + " (" + std::strerror(code) + ")";
}

// Writes everything or returns the errno of the failure.
int writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // No progress and no errno: without this return the loop could spin forever.
        if (n == 0) return EIO;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}
}  // namespace

bool replaceFile(const std::string& path, const void* data, size_t size, std::string* error) {
    // The part file sits in the target's own folder because rename cannot move a file across file
    // systems.
    const std::string part = path + ".part";
    int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        setError(error, path + ": cannot create " + part, errno);
        return false;
    }
    int failed = writeAll(fd, static_cast<const char*>(data), size);
    // A full disk may only show when the data is handed to it.
    if (::close(fd) != 0 && failed == 0) failed = errno;
    if (failed != 0) {
        std::remove(part.c_str());
        setError(error, path + ": cannot write " + part, failed);
        return false;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        // Saved first, because remove may overwrite errno.
        const int code = errno;
        std::remove(part.c_str());
        setError(error, path + ": cannot replace the file", code);
        return false;
    }
    return true;
}

bool makeFolder(const std::string& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // ec and is_directory instead.
    if (!ec && std::filesystem::is_directory(folder, ec)) return true;
    if (error)
        *error = folder + ": cannot make the folder (" +
                 (ec ? ec.message() : std::string("it is not a folder")) + ")";
    return false;
}

}  // namespace engine
