/*
 * Builds a complete PNG in memory from a cairo surface or from plain RGBA rows. encodePng undoes
 * cairo's premultiplied alpha and passes the result to encodePngRgba. There filterRow adds each
 * row to one buffer behind a byte naming its filter, zlib packs that buffer as a whole, and chunk
 * frames the header, the data and the end mark. Filter choice and compression level follow fixed
 * rules, which keeps the output repeatable.
 */
#include "core/Png.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Error.h"

namespace assetgen {

namespace {

// PNG stores its integers with the highest byte first, whatever the machine's own order.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    put32(out, static_cast<uint32_t>(size));
    // The checksum covers the type and the data but not the length, so the start is taken after
    // the length is written. It is an offset and not a pointer because the insertions may move the
    // buffer.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(size + 4));
    put32(out, static_cast<uint32_t>(crc));
}

// Predicts a byte from its left, upper and upper-left neighbours by taking the one nearest to a +
// b - c. For 100, 110 and 105 the estimate is 105, so c is chosen. Ties must be settled in this
// order, left then above, because a decoder repeats the same choice.
uint8_t paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    if (pb <= pc) return static_cast<uint8_t>(b);
    return static_cast<uint8_t>(c);
}

// Filters one row with each of the five PNG filters and keeps the one with the smallest sum of
// absolute values, the usual heuristic for good compression.
void filterRow(const uint8_t* row, const uint8_t* prev, size_t n, std::vector<uint8_t>& out) {
    // The five buffers are kept between rows to avoid allocating them anew for each one.
    static thread_local std::array<std::vector<uint8_t>, 5> cand;
    for (auto& c : cand) c.resize(n);
    const int bpp = 4;
    for (size_t i = 0; i < n; ++i) {
        // The left neighbour is four bytes back, which is the same channel of the previous pixel.
        // Neighbours outside the picture count as zero, as PNG prescribes.
        int a = i >= bpp ? row[i - bpp] : 0;
        int b = prev ? prev[i] : 0;
        int c = (prev && i >= bpp) ? prev[i - bpp] : 0;
        cand[0][i] = row[i];
        cand[1][i] = static_cast<uint8_t>(row[i] - a);
        cand[2][i] = static_cast<uint8_t>(row[i] - b);
        cand[3][i] = static_cast<uint8_t>(row[i] - ((a + b) >> 1));
        cand[4][i] = static_cast<uint8_t>(row[i] - paeth(a, b, c));
    }
    int best = 0;
    uint64_t bestSum = UINT64_MAX;
    for (int f = 0; f < 5; ++f) {
        uint64_t sum = 0;
        for (size_t i = 0; i < n; ++i) {
            // Differences wrap around as bytes, so they are weighed as signed values: 255 means -1
            // and counts as 1.
            int v = static_cast<int8_t>(cand[f][i]);
            sum += static_cast<uint64_t>(v < 0 ? -v : v);
        }
        // A tie keeps the lower filter number, so the choice is always the same.
        if (sum < bestSum) {
            bestSum = sum;
            best = f;
        }
    }
    out.push_back(static_cast<uint8_t>(best));
    out.insert(out.end(), cand[best].begin(), cand[best].end());
}

}  // namespace

std::vector<uint8_t> encodePngRgba(const uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0) {
        throw Error("PNG of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels: the size must be positive");
    }
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + stride * y;
        // The row above is passed unfiltered, since the filters predict from original bytes. The
        // first row has none.
        filterRow(row, y ? row - stride : nullptr, stride, raw);
    }

    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
    // Holds the buffer's capacity going in and the packed length coming out. Just that many bytes
    // go into the data chunk.
    uLongf packedSize = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) !=
        Z_OK) {
        throw Error("PNG: zlib compression failed");
    }

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    uint8_t ihdr[13];
    for (int i = 0; i < 4; ++i) {
        // A width of 300 is stored as 0, 0, 1, 44.
        ihdr[i] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (24 - 8 * i));
        ihdr[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (24 - 8 * i));
    }
    ihdr[8] = 8;   // bits per channel
    ihdr[9] = 6;   // RGBA
    ihdr[10] = 0;  // deflate
    ihdr[11] = 0;  // adaptive filtering
    ihdr[12] = 0;  // not interlaced
    chunk(out, "IHDR", ihdr, sizeof ihdr);
    chunk(out, "IDAT", packed.data(), packedSize);
    chunk(out, "IEND", nullptr, 0);
    return out;
}

std::vector<uint8_t> encodePng(cairo_surface_t* surface) {
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        throw Error("PNG: only ARGB32 image surfaces can be encoded");
    }
    // Drawing may still be pending in cairo, so it must be finished before the pixel memory is
    // read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are found through cairo's stride, which may be wider than the pixels. Each pixel is
        // a 32-bit word in native order, so the shifts below work on any machine.
        const uint32_t* src =
            reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(stride) * y);
        uint8_t* dst = rgba.data() + static_cast<size_t>(w) * 4 * y;
        for (int x = 0; x < w; ++x) {
            uint32_t p = src[x];
            uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (a == 0) {
                // Clear pixels are clear white, not clear black: the shower blends a mask
                // toward its blank canvas byte by byte, and it should fade out, not darken.
                r = g = b = 255;
            } else if (a < 255) {  // undo premultiplication, rounded
                // With alpha 128 a stored red of 64 becomes (64 * 255 + 64) / 128 = 128.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
                // A channel above its alpha would come out over 255 and wrap in the byte cast.
                if (r > 255) r = 255;
                if (g > 255) g = 255;
                if (b > 255) b = 255;
            }
            dst[4 * x + 0] = static_cast<uint8_t>(r);
            dst[4 * x + 1] = static_cast<uint8_t>(g);
            dst[4 * x + 2] = static_cast<uint8_t>(b);
            dst[4 * x + 3] = static_cast<uint8_t>(a);
        }
    }
    return encodePngRgba(rgba.data(), w, h);
}

}  // namespace assetgen
