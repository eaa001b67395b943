/*
 * Reads asset files by name and turns arbitrary bytes into text fit for messages. readAssetFile()
 * resolves the name through the texture cache, and its failures are worded by way of
 * readableText(). That function and firstNonUtf8() share one strict UTF-8 check, utf8Length(), so
 * they agree on which bytes are malformed.
 */
#include "engine/io/AssetFile.h"

#include <cstdio>
#include <cstring>

#include "engine/io/RegularFile.h"
#include "engine/render/TextureCache.h"

namespace engine {

std::string assetFullPath(const std::string& name) {
    return TextureCache::instance().fullPath(name);
}

namespace {
void setError(std::string* error, const std::string& name, const std::string& reason) {
    // The name may hold any bytes, so the whole message is made readable; a line break in it shows
    // as <U+000A>.
    if (error) *error = readableText(name + ": " + reason);
}

// The length of the well-formed UTF-8 sequence that starts at text[i] (2 to 4 bytes), or 0.
size_t utf8Length(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    // Lead bytes C0 and C1 could only start overlong forms, so they fall through to 0, as do stray
    // continuation bytes and F5 upwards.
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
    // The length test comes first so that a sequence cut off by the end of the text is refused
    // before its missing bytes are read. E2 82 AC gives 3, while E0 80 80 gives 0 because its
    // second byte is below A0.
    if (i + n > text.size() || byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

bool readAssetFile(const std::string& name, std::string& out, std::string* error, size_t maxBytes) {
    out.clear();
    if (name.empty()) {
        if (error) *error = "(no name): cannot open file";
        return false;
    }
    std::string reason;
    if (readRegularFile(assetFullPath(name), maxBytes, out, reason)) return true;
    setError(error, name, reason);
    return false;
}

// Gives the offset of the first malformed byte, or npos when there is none, as for an empty text.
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
                // After a C2 lead the second byte equals the code point: C2 85 is U+0085.
                std::snprintf(shown, sizeof shown, "<U+%04X>",
                              static_cast<unsigned char>(text[i + 1]));
                out += shown;
            } else {
                out.append(text, i, n);
            }
            i += n;
        } else {
            // Only one byte is consumed, so a valid character right after a bad byte is still
            // shown whole.
            std::snprintf(shown, sizeof shown, "<0x%02X>", c);
            out += shown;
            ++i;
        }
    }
    return out;
}

std::string quotedText(const std::string& text, size_t maxBytes) {
    // The limit counts bytes of the original text; spelled-out controls can make the result
    // longer.
    if (text.size() <= maxBytes) return "\"" + readableText(text) + "\"";
    // Cut before a UTF-8 sequence rather than inside one, so the last character is not
    // spelled as stray bytes.
    size_t cut = maxBytes;
    // Three steps back are enough, as a sequence has at most three continuation bytes. For 61 62
    // E2 82 AC with maxBytes 4, the cut moves from 4 to 2 and leaves "ab". text[cut] exists
    // because the text is longer than maxBytes.
    for (int back = 0;
         back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back)
        --cut;
    return "\"" + readableText(text.substr(0, cut)) + "...\" (" + std::to_string(text.size()) +
           " bytes)";
}

std::string assetFolderOf(const std::string& name) {
    size_t slash = name.find_last_of('/');
    // The slash is kept so a file name can be appended directly: "a/b.png" gives "a/", and a bare
    // name gives an empty string.
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace engine
