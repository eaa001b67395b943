#include "engine/render/Image.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/Log.h"
#include "engine/io/RegularFile.h"
#include "engine/io/ReplaceFile.h"

namespace engine {

namespace {

// A blank image (a capture of the window, a canvas) may be as large as a texture.
constexpr int kMaxBlankSide = 16384;
// The most bytes deflate can produce from one byte of its stream.
constexpr uint64_t kDeflateMaxRatio = 1032;

// Shared by the read and write paths: where libpng's messages end up. libpng reports errors by
// calling onPngError, which long-jumps back to the setjmp in the function that started the work.
struct PngErrorSink {
    char message[200] = {};
};

void onPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {
    // Warnings (an odd colour profile, a stray ancillary chunk) do not stop a picture loading.
}

struct MemoryReader {
    PngErrorSink sink;
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

void readFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->size - reader->pos) png_error(png, "file is truncated");
    std::memcpy(out, reader->data + reader->pos, count);
    reader->pos += count;
}

// Everything a decode produces lives here, in the caller's frame, so that a long jump out of
// libpng never skips a destructor.
struct DecodedPixels {
    int width = 0;
    int height = 0;
    Image::PixelBuffer pixels;
};

// Decodes any PNG (palette, grey, 16-bit, interlaced, with or without alpha) to RGBA8.
// On failure fills reader.sink.message and returns false.
bool decodeToRgba(MemoryReader& reader, DecodedPixels& out) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader.sink, onPngError, onPngWarning);
    if (!png) {
        std::snprintf(reader.sink.message, sizeof reader.sink.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(reader.sink.message, sizeof reader.sink.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, readFromMemory);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (width > static_cast<png_uint_32>(Image::kMaxPictureSide) ||
        height > static_cast<png_uint_32>(Image::kMaxPictureSide)) {
        char text[120];
        std::snprintf(text, sizeof text, "picture is %u x %u pixels, more than %d per side",
                      static_cast<unsigned>(width), static_cast<unsigned>(height),
                      Image::kMaxPictureSide);
        png_error(png, text);
    }
    if (static_cast<uint64_t>(width) * height > Image::kMaxPicturePixels) {
        char text[120];
        std::snprintf(text, sizeof text, "picture is %u x %u pixels, more than %llu Mpx",
                      static_cast<unsigned>(width), static_cast<unsigned>(height),
                      static_cast<unsigned long long>(Image::kMaxPicturePixels >> 20));
        png_error(png, text);
    }

    // The pixels come out of a zlib stream inside the rest of the file, and deflate produces at
    // most 1032 bytes per byte of its stream (a match of 258 bytes in two bits). A header that
    // claims more pixel data than that is a lie, refused before any pixel memory is reserved.
    // The picture's data is at least its bits per pixel times its pixels; the file's remaining
    // bytes (image data, later chunks and IEND) hold the stream and more.
    const size_t remaining = reader.size - reader.pos;
    const uint64_t leastData =
        (static_cast<uint64_t>(width) * height * png_get_channels(png, info) * bitDepth + 7) / 8;
    if (leastData / kDeflateMaxRatio > remaining) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "file is too short for a %u x %u picture (%zu bytes after the header, at "
                      "least %llu needed)",
                      static_cast<unsigned>(width), static_cast<unsigned>(height), remaining,
                      static_cast<unsigned long long>(leastData / kDeflateMaxRatio));
        png_error(png, text);
    }

    bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTrns)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        png_error(png, "unsupported pixel layout");

    // The pixel memory is reserved but not cleared, so the system commits it only as rows are
    // written: a stream that claims a large picture and then breaks costs the rows it really
    // decoded, not the size its header claimed.
    bool allocated = true;
    try {
        out.pixels.resize(static_cast<size_t>(width) * height * 4);
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    if (!allocated) png_error(png, "out of memory");
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, out.pixels.data() + static_cast<size_t>(y) * width * 4, nullptr);
    // Reading up to IEND makes a file cut short anywhere count as broken, not as a picture.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

struct MemoryWriter {
    PngErrorSink sink;
    std::vector<uint8_t>* out = nullptr;
};

void writeToMemory(png_structp png, png_bytep data, size_t count) {
    auto* writer = static_cast<MemoryWriter*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        writer->out->insert(writer->out->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) png_error(png, "out of memory");
}

void flushMemory(png_structp) {}

bool encodeRgba(const uint8_t* pixels, int width, int height, MemoryWriter& writer,
                std::vector<png_bytep>& rows) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer.sink, onPngError, onPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &writer, writeToMemory, flushMemory);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width * 4);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

Image::Image(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (width > kMaxBlankSide || height > kMaxBlankSide) {
        log("Image: %d x %d pixels is more than %d per side; the image stays empty", width, height,
            kMaxBlankSide);
        return;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
}

Image::PixelBuffer Image::releasePixels() {
    PixelBuffer out = std::move(pixels_);
    pixels_ = PixelBuffer();
    width_ = height_ = 0;
    return out;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p = pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixel(x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

bool Image::decodePng(const uint8_t* data, size_t size, std::string* error) {
    *this = Image();
    if (!data || size == 0) {
        setError(error, "file is empty");
        return false;
    }
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        setError(error, "file is not a PNG");
        return false;
    }
    MemoryReader reader;
    reader.data = data;
    reader.size = size;
    DecodedPixels decoded;
    if (!decodeToRgba(reader, decoded)) {
        setError(error, reader.sink.message);
        return false;
    }
    width_ = decoded.width;
    height_ = decoded.height;
    pixels_ = std::move(decoded.pixels);
    return true;
}

bool Image::loadPng(const std::string& path, std::string* error) {
    *this = Image();
    std::string bytes;
    std::string reason;
    if (!readRegularFile(path, kMaxPictureFileBytes, bytes, reason) ||
        !decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &reason)) {
        setError(error, path + ": " + reason);
        return false;
    }
    return true;
}

std::vector<uint8_t> Image::encodePng() const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    MemoryWriter writer;
    writer.out = &out;
    std::vector<png_bytep> rows(static_cast<size_t>(height_));
    if (!encodeRgba(pixels_.data(), width_, height_, writer, rows)) out.clear();
    return out;
}

bool Image::savePng(const std::string& path, std::string* error) const {
    if (empty()) {
        setError(error, path + ": the image is empty");
        return false;
    }
    std::vector<uint8_t> bytes = encodePng();
    if (bytes.empty()) {
        setError(error, path + ": PNG encoding failed");
        return false;
    }
    return replaceFile(path, bytes.data(), bytes.size(), error);
}

}  // namespace engine
