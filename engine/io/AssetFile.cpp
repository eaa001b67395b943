/*
 * Turns asset names into paths, reads whole files under a byte limit, and checks or escapes text
 * that may not be UTF-8. readAssetFile looks at the file's type and size before opening it, then
 * reads it in blocks. Its errors that quote a name go through readableText, so odd bytes in the
 * name stay readable. firstNonUtf8 and readableText both rely on utf8Length, so they agree on what
 * is malformed.
 */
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
    if (error) *error = readableText(name + ": " + reason);
}

// The length of the well-formed UTF-8 sequence that starts at text[i] (2 to 4 bytes), or 0.
size_t utf8Length(const std::string& text, size_t i) {
    // Plain char may be signed, and then a byte such as 0xC3 would compare as negative, so every
    // test works on unsigned bytes.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;  // no overlong forms
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The length test comes first, so a sequence cut off by the end of the text is refused before
    // its second byte is looked at.
    if (i + n > text.size() || byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

std::string sizeText(size_t bytes) {
    // 16777216 gives "16 MB", while 1000 gives "1000 bytes".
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
    // stat also succeeds on a folder, which must not reach the read loop.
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
            // Tested before the append, so out never grows past maxBytes, even if the file has
            // grown since stat.
            if (out.size() + n > maxBytes) {
                setError(error, name, "file is larger than " + sizeText(maxBytes));
                ok = false;
                break;
            }
            out.append(buffer, n);
        }
        // A short count means either the end of the file or a failure, and only ferror tells them
        // apart.
        if (n < sizeof buffer) {
            if (std::ferror(file)) {
                setError(error, name, "read error");
                ok = false;
            }
            break;
        }
    }
    std::fclose(file);
    // Blocks read before the failure are dropped, so the caller never sees half a file.
    if (!ok) out.clear();
    return ok;
}

size_t firstNonUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
        } else if (size_t n = utf8Length(text, i)) {
            i += n;
        } else {
            return i;
        }
    }
    return std::string::npos;
}

std::string readableText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    char shown[16];
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x80) {
            std::snprintf(shown, sizeof shown, "<U+%04X>", c);
            out += shown;
            ++i;
        } else if (size_t n = utf8Length(text, i)) {
            // C1 controls (U+0080 to U+009F) are shown like the others.
            if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
                // After a 0xC2 lead byte the code point equals the second byte: C2 85 is U+0085.
                std::snprintf(shown, sizeof shown, "<U+%04X>",
                              static_cast<unsigned char>(text[i + 1]));
                out += shown;
            } else {
                out.append(text, i, n);
            }
            i += n;
        } else {
            // Only one byte is skipped, so a valid character right after a bad byte is still
            // found.
            std::snprintf(shown, sizeof shown, "<0x%02X>", c);
            out += shown;
            ++i;
        }
    }
    return out;
}

std::string assetFolderOf(const std::string& name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace engine
