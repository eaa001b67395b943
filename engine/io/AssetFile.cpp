#include "engine/io/AssetFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/render/TextureCache.h"

namespace engine {

std::string assetFullPath(const std::string& name) {
    return TextureCache::instance().fullPath(name);
}

namespace {
void setError(std::string* error, const std::string& name, const std::string& reason) {
    if (error) *error = name + ": " + reason;
}

std::string sizeText(size_t bytes) {
    if (bytes % (1024u * 1024u) == 0) return std::to_string(bytes / (1024u * 1024u)) + " MB";
    return std::to_string(bytes) + " bytes";
}
}  // namespace

bool readAssetFile(const std::string& name, std::string& out, std::string* error, size_t maxBytes) {
    out.clear();
    if (name.empty()) {
        if (error) *error = "(no name): cannot open file";
        return false;
    }
    const std::string path = assetFullPath(name);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        setError(error, name, "cannot open file");
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        setError(error, name, "is not a regular file");
        return false;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        setError(error, name, "file is larger than " + sizeText(maxBytes));
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        setError(error, name, "cannot open file");
        return false;
    }
    // Read until end of file rather than trusting the size: the file may change under us.
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, file);
        if (n > 0) {
            if (out.size() + n > maxBytes) {
                setError(error, name, "file is larger than " + sizeText(maxBytes));
                ok = false;
                break;
            }
            out.append(buffer, n);
        }
        if (n < sizeof buffer) {
            if (std::ferror(file)) {
                setError(error, name, "read error");
                ok = false;
            }
            break;
        }
    }
    std::fclose(file);
    if (!ok) out.clear();
    return ok;
}

std::string assetFolderOf(const std::string& name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace engine
