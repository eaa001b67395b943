/*
 * Opens and reads files under a byte cap, turning a failure into a short reason that leaves out
 * the path. readRegularFile gets its descriptor from openRegularFile, which checks type and size
 * on it, then reads to end of file and applies the cap again as bytes arrive. The descriptor has
 * one owner at a time: openRegularFile closes it when a check fails, and after a success the
 * caller must close it.
 */
#include "engine/io/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

std::string systemReason(const char* what, int error) {
    return std::string(what) + " (" + std::strerror(error) + ")";
}
}  // namespace

std::string byteSizeText(size_t bytes) {
    // 16777216 gives "16 MB" and 1234 gives "1234 bytes"; zero also divides evenly, so it gives "0
    // MB".
    if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

std::string reasonAfterName(const std::string& reason) {
    return reason.rfind("file ", 0) == 0 ? reason.substr(5) : reason;
}

int openRegularFile(const std::string& path, size_t maxBytes, std::string& reason) {
    if (path.empty()) {
        reason = kNoSuchFile;
        return -1;
    }
    // O_CLOEXEC keeps the descriptor out of programs started by exec; O_NOCTTY stops a terminal
    // from becoming the controlling one before its type is checked.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason =
            errno == ENOENT ? std::string(kNoSuchFile) : systemReason("cannot open file", errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reason = systemReason("cannot open file", errno);
    } else if (!S_ISREG(info.st_mode)) {
        reason = std::string("is not a regular file (") + kindOf(info.st_mode) + ")";
    } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        reason = "file is larger than " + byteSizeText(maxBytes);
    } else {
        // Reads of a regular file do not block either way; clear the flag all the same so
        // that the descriptor behaves like any other.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    ::close(fd);
    return -1;
}

bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out,
                     std::string& reason) {
    out.clear();
    int fd = openRegularFile(path, maxBytes, reason);
    if (fd < 0) return false;
    // Read until end of file rather than trusting the size: the file may change under us.
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = systemReason("read error", errno);
            ok = false;
            break;
        }
        if (n == 0) break;
        // Tested before appending, so out never holds more than maxBytes. With a cap of 100000, a
        // first read of 65536 is kept and a second of 40000 is refused, since 105536 is over;
        // exactly 100000 bytes pass.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            reason = "file is larger than " + byteSizeText(maxBytes);
            ok = false;
            break;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

}  // namespace engine
