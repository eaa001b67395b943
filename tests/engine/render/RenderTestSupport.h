// Helpers for the render tests: PNG files of any colour type written straight with libpng (so the
// decoder meets layouts our own encoder never writes), temporary folders and pixel comparison.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace rendertest {

// Input for writePng, which stores these values without converting them. The rows must already
// have the packing that the colour type and bit depth call for, and must all be equally long,
// because the row length is worked out from the size of the whole buffer.
struct RawPng {
    int width = 0, height = 0;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows;  // packed rows exactly as the PNG stores them
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;  // tRNS for palettes
    bool hasColorKey = false;           // tRNS for grey / RGB
    // Reaches the file only when hasColorKey is set; otherwise it is ignored.
    png_color_16 colorKey{};
};

inline RawPng rawPng(int width, int height, int colorType, int bitDepth) {
    RawPng r;
    r.width = width;
    r.height = height;
    r.colorType = colorType;
    r.bitDepth = bitDepth;
    return r;
}

// Write callback for libpng. The io pointer is the output vector that writePng registers, so the
// file grows in memory piece by piece.
inline void appendBytes(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Encodes the picture in memory and returns the bytes of the file. A libpng error fails the
// running test and gives an empty vector.
inline std::vector<uint8_t> writePng(const RawPng& raw) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so it has to be set before the first
    // call that can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "test PNG writer failed";
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, raw.width, raw.height, raw.bitDepth, raw.colorType,
                 raw.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!raw.palette.empty())
        png_set_PLTE(png, info, raw.palette.data(), static_cast<int>(raw.palette.size()));
    if (!raw.paletteAlpha.empty())
        png_set_tRNS(png, info, raw.paletteAlpha.data(), static_cast<int>(raw.paletteAlpha.size()),
                     nullptr);
    if (raw.hasColorKey) png_set_tRNS(png, info, nullptr, 0, &raw.colorKey);
    png_write_info(png, info);
    // PNG stores 16-bit samples big-endian, hence the swap.
    if (raw.bitDepth == 16) png_set_swap(png);  // our rows hold 16-bit samples little-endian
    // The stride comes from the data: five grey pixels at 4 bits take 3 bytes, so two rows make 6
    // bytes and 6 / 2 = 3. The height must not be 0.
    size_t stride = raw.rows.size() / raw.height;
    std::vector<png_bytep> rows(raw.height);
    for (int y = 0; y < raw.height; ++y)
        rows[y] = const_cast<png_bytep>(raw.rows.data() + y * stride);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Offsets of a PNG's chunks: {offset of the length field, type}.
struct Chunk {
    // The type starts 4 bytes after this offset, the data 8 bytes after it, and the CRC follows
    // the data.
    size_t offset;
    std::string type;
    uint32_t length;
};

// Each byte is widened before its shift, so a high top byte cannot run into the sign bit of an
// int.
inline uint32_t readBig32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline void writeBig32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

inline std::vector<Chunk> chunksOf(const std::vector<uint8_t>& png) {
    std::vector<Chunk> chunks;
    // Skips the 8-byte signature. A chunk takes 12 bytes besides its data: length, type and CRC, 4
    // each. An IHDR at 8 with 13 data bytes puts the next chunk at 8 + 12 + 13 = 33.
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t len = readBig32(&png[at]);
        chunks.push_back({at, std::string(reinterpret_cast<const char*>(&png[at + 4]), 4), len});
        at += 12 + len;
    }
    return chunks;
}

// Gives the first chunk of that type, or null. The pointer leads into the caller's vector, which
// must outlive it.
inline const Chunk* findChunk(const std::vector<Chunk>& chunks, const std::string& type) {
    for (const Chunk& c : chunks)
        if (c.type == type) return &c;
    return nullptr;
}

// Recomputes a chunk's CRC after its data was edited, so only the edit itself is wrong.
inline void fixCrc(std::vector<uint8_t>& png, const Chunk& chunk) {
    // A PNG CRC covers the type and the data but not the length field, hence the start at offset +
    // 4 and the 4 extra bytes.
    uint32_t crc = crc32(0, &png[chunk.offset + 4], chunk.length + 4);
    writeBig32(&png[chunk.offset + 8 + chunk.length], crc);
}

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        // The process id and a random number keep test runs going on at the same time out of each
        // other's folders.
        path_ = std::filesystem::temp_directory_path() /
                ("salon-render-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Compares sizes first, then pixels row by row, and describes the first difference. The channels
// are printed through int because a uint8_t would come out as a character.
inline ::testing::AssertionResult samePixels(const engine::Image& expected,
                                             const engine::Image& actual) {
    if (expected.width() != actual.width() || expected.height() != actual.height())
        return ::testing::AssertionFailure()
               << "size " << actual.width() << " x " << actual.height() << ", expected "
               << expected.width() << " x " << expected.height();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            engine::Color4B e = expected.getPixel(x, y), a = actual.getPixel(x, y);
            if (!(e == a))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is (" << int(a.r) << ", " << int(a.g)
                       << ", " << int(a.b) << ", " << int(a.a) << "), expected (" << int(e.r)
                       << ", " << int(e.g) << ", " << int(e.b) << ", " << int(e.a) << ")";
        }
    return ::testing::AssertionSuccess();
}

}  // namespace rendertest
