/*
 * Checks that pictures survive being written as PNG and read back, and that damaged or oversized
 * files are turned down with a reason. Good input comes either from one 16 x 16 alpha ramp encoded
 * by Image itself, or from RawPng descriptions that writePng turns into layouts Image may not
 * write. Bad input is mostly that encoded ramp, cut short or patched chunk by chunk. Table tests
 * build their cases first, then run them through one loop that names the current case in failures.
 * Tests share no changing state, and those that touch the disk make their own TempDir.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "engine/render/Image.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {

// Every alpha value once, with colours that differ per pixel (also under alpha 0, which a
// straight-alpha file must keep).
Image alphaRamp() {
    Image img(16, 16);
    // The index fills the rows from left to right and the colour products wrap at 256. Pixel 37
    // sits at column 5, row 2 and gets red 259 - 256 = 3, green 218, blue 1147 - 1024 = 123, alpha
    // 37.
    for (int i = 0; i < 256; ++i)
        img.setPixel(i % 16, i / 16,
                     Color4B(static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i),
                             static_cast<uint8_t>(i * 31), static_cast<uint8_t>(i)));
    return img;
}

std::vector<uint8_t> smallPng() {
    return alphaRamp().encodePng();
}

// 69 bytes that claim 16384 x 16384 RGBA pixels (a fuzzer's find): header, a tiny image data
// chunk, IEND.
const std::vector<uint8_t> kHugeHeader = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x00, 0x08, 0x06, 0x00, 0x00,
    0x00, 0xa9, 0xc8, 0x10, 0x84, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0x60, 0xa0, 0x3d, 0x00, 0x00, 0x00, 0x64, 0x00, 0x01, 0x86, 0x64, 0x3c,
    0x35, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

}  // namespace

TEST(PngTest, RoundTripKeepsEveryByte) {
    Image original = alphaRamp();
    std::vector<uint8_t> bytes = original.encodePng();
    ASSERT_FALSE(bytes.empty());
    Image decoded;
    std::string error;
    ASSERT_TRUE(decoded.decodePng(bytes.data(), bytes.size(), &error)) << error;
    EXPECT_TRUE(samePixels(original, decoded));

    TempDir dir;
    std::string path = dir.file("ramp.png");
    ASSERT_TRUE(original.savePng(path, &error)) << error;
    // The ".part" name next to the target must not be left behind once a save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    Image loaded;
    ASSERT_TRUE(loaded.loadPng(path, &error)) << error;
    EXPECT_TRUE(samePixels(original, loaded));

    // Saving again replaces the file.
    Image other(3, 2);
    other.setPixel(2, 1, Color4B(1, 2, 3, 4));
    ASSERT_TRUE(other.savePng(path, &error)) << error;
    // loaded still holds the 16 x 16 ramp here, so the load has to replace the size as well as the
    // pixels.
    ASSERT_TRUE(loaded.loadPng(path, &error)) << error;
    EXPECT_TRUE(samePixels(other, loaded));
}

// Layouts other encoders write: each is decoded to straight RGBA8, rows top first.
TEST(PngTest, DecodesEveryColourTypeToRgba) {
    struct Case {
        const char* name;
        std::function<RawPng()> make;
        std::vector<Color4B> expected;  // row-major
        int width, height;
    };
    auto grey8 = [] {
        RawPng r = rawPng(2, 2, PNG_COLOR_TYPE_GRAY, 8);
        r.rows = {0, 100, 200, 255};
        return r;
    };
    // One byte holds eight 1-bit pixels, the leftmost in the top bit. The row is three wide, so
    // the low five bits are padding and must not show up as pixels.
    auto grey1 = [] {
        RawPng r = rawPng(3, 1, PNG_COLOR_TYPE_GRAY, 1);
        r.rows = {0b10100000};  // white, black, white
        return r;
    };
    auto greyAlpha = [] {
        RawPng r = rawPng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8);
        r.rows = {50, 0, 60, 128};
        return r;
    };
    auto rgb8 = [] {
        RawPng r = rawPng(2, 1, PNG_COLOR_TYPE_RGB, 8);
        r.rows = {1, 2, 3, 250, 251, 252};
        return r;
    };
    // A sample of v * 257 has v in both of its bytes (10 * 257 = 0x0a0a), so the expected 8-bit
    // value is exactly v whether a decoder drops the low byte or scales and rounds.
    auto rgb16 = [] {
        RawPng r = rawPng(2, 1, PNG_COLOR_TYPE_RGB, 16);
        // little-endian samples: 10*257, 20*257, 30*257 | 65535, 0, 128*257
        auto le = [](uint16_t v) { return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)}; };
        for (uint16_t v : {uint16_t(10 * 257), uint16_t(20 * 257), uint16_t(30 * 257),
                           uint16_t(65535), uint16_t(0), uint16_t(128 * 257)}) {
            auto b = le(v);
            r.rows.insert(r.rows.end(), b.begin(), b.end());
        }
        return r;
    };
    // Red 200 has to come back as 200 beside alpha 64. A decoder that multiplied colour by alpha
    // would give about 50.
    auto rgba16 = [] {
        RawPng r = rawPng(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16);
        r.rows = {uint8_t(200 * 257 & 0xff), uint8_t(200 * 257 >> 8), 0, 0, 0xff, 0xff,
                  uint8_t(64 * 257 & 0xff),  uint8_t(64 * 257 >> 8)};
        return r;
    };
    // Two pixels share a byte, high nibble first, so 0x20 holds index 2 and then a padding nibble.
    // Index 1 is fully transparent but must keep its green.
    auto palette4 = [] {
        RawPng r = rawPng(3, 1, PNG_COLOR_TYPE_PALETTE, 4);
        r.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        r.paletteAlpha = {255, 0};  // entry 2 has no tRNS entry: opaque
        r.rows = {0x01, 0x20};      // indices 0, 1, 2
        return r;
    };
    // The colour key only changes alpha: a pixel equal to (9, 9, 9) gets alpha 0 and keeps its
    // colour, any other pixel gets 255.
    auto rgbKey = [] {
        RawPng r = rawPng(2, 1, PNG_COLOR_TYPE_RGB, 8);
        r.rows = {9, 9, 9, 10, 20, 30};
        r.hasColorKey = true;
        r.colorKey.red = 9;
        r.colorKey.green = 9;
        r.colorKey.blue = 9;
        return r;
    };
    // The rows are given in plain top-to-bottom order, and the writer does the interlacing. At 7 x
    // 5 the seven passes hold 1, 1, 2, 4, 4, 9 and 14 pixels, so each pass has something to put in
    // the wrong place. No sample wraps: the largest red is 180 and green 200, the smallest alpha
    // 231.
    auto interlaced = [] {
        RawPng r = rawPng(7, 5, PNG_COLOR_TYPE_RGB_ALPHA, 8);
        r.interlaced = true;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                r.rows.insert(r.rows.end(), {uint8_t(x * 30), uint8_t(y * 50), uint8_t(x + y),
                                             uint8_t(255 - x * y)});
        return r;
    };
    std::vector<Color4B> interlacedExpected;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            interlacedExpected.push_back(
                Color4B(uint8_t(x * 30), uint8_t(y * 50), uint8_t(x + y), uint8_t(255 - x * y)));

    const Case cases[] = {
        {"grey 8-bit",
         grey8,
         {{0, 0, 0, 255}, {100, 100, 100, 255}, {200, 200, 200, 255}, {255, 255, 255, 255}},
         2,
         2},
        {"grey 1-bit", grey1, {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}, 3, 1},
        {"grey with alpha", greyAlpha, {{50, 50, 50, 0}, {60, 60, 60, 128}}, 2, 1},
        {"RGB 8-bit", rgb8, {{1, 2, 3, 255}, {250, 251, 252, 255}}, 2, 1},
        {"RGB 16-bit", rgb16, {{10, 20, 30, 255}, {255, 0, 128, 255}}, 2, 1},
        {"RGBA 16-bit", rgba16, {{200, 0, 255, 64}}, 1, 1},
        {"palette 4-bit with tRNS",
         palette4,
         {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 255}},
         3,
         1},
        {"RGB with colour key", rgbKey, {{9, 9, 9, 0}, {10, 20, 30, 255}}, 2, 1},
        {"interlaced RGBA", interlaced, interlacedExpected, 7, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = writePng(c.make());
        Image img;
        std::string error;
        ASSERT_TRUE(img.decodePng(bytes.data(), bytes.size(), &error)) << error;
        // The size is asserted before the comparison picture is built from it. A failed assertion
        // ends the whole test, so later cases do not run after it.
        ASSERT_EQ(img.width(), c.width);
        ASSERT_EQ(img.height(), c.height);
        Image expected(c.width, c.height);
        for (int i = 0; i < c.width * c.height; ++i)
            expected.setPixel(i % c.width, i / c.width, c.expected[i]);
        EXPECT_TRUE(samePixels(expected, img));
    }
}

TEST(PngTest, BrokenFilesFailWithAReasonAndLeaveTheImageEmpty) {
    std::vector<uint8_t> good = smallPng();
    std::vector<Chunk> chunks = chunksOf(good);
    const Chunk* ihdr = findChunk(chunks, "IHDR");
    const Chunk* idat = findChunk(chunks, "IDAT");
    ASSERT_TRUE(ihdr && idat);

    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<uint8_t> noise(300);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(rng());

    // n must not exceed good.size(), since the end iterator is computed without a check.
    auto truncated = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    // A chunk starts with a 4-byte length and a 4-byte type, so its data begins at offset + 8:
    // width first, then height, both big-endian. The CRC is recomputed so that the refusal comes
    // from the size and not from a checksum mismatch.
    auto withIhdr = [&](uint32_t width, uint32_t height) {
        std::vector<uint8_t> bytes = good;
        writeBig32(&bytes[ihdr->offset + 8], width);
        writeBig32(&bytes[ihdr->offset + 12], height);
        fixCrc(bytes, *ihdr);
        return bytes;
    };
    std::vector<uint8_t> badCrc = good;
    // Byte 3 of the big-endian width is its lowest, so 16 becomes 17, a size that would be
    // acceptable by itself. Only the stale CRC gives the change away.
    badCrc[ihdr->offset + 8 + 3] ^= 0x01;  // width changed, CRC left as it was
    std::vector<uint8_t> badDeflate = good;
    // The first two data bytes are the zlib header and stay intact, and the CRC is made to match
    // afterwards. The damage therefore gets past the chunk check and has to be found while
    // inflating.
    for (uint32_t i = 2; i < idat->length; ++i) badDeflate[idat->offset + 8 + i] ^= 0x5a;
    fixCrc(badDeflate, *idat);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;  // the exact reason, or nullptr for any non-empty one
    };
    // The pixel limit is 8192 x 4096 = 33554432, itself allowed. 8192 x 4097 is one row over, and
    // 5793 x 5793 = 33558849 is over although both sides are well within 8192. A picture that
    // breaks both limits, such as 16384 x 16384, must report the side limit.
    const Case cases[] = {
        {"empty file", {}, "file is empty"},
        {"random bytes", noise, "file is not a PNG"},
        {"signature only", truncated(8), nullptr},
        {"cut inside IHDR", truncated(20), nullptr},
        {"cut after IHDR", truncated(ihdr->offset + 12 + ihdr->length), nullptr},
        {"cut inside IDAT", truncated(idat->offset + 8 + idat->length / 2), nullptr},
        {"cut before IEND", truncated(good.size() - 12), nullptr},
        {"last byte missing", truncated(good.size() - 1), nullptr},
        {"IHDR CRC wrong", badCrc, nullptr},
        {"zero width", withIhdr(0, 16), nullptr},
        {"too wide", withIhdr(8193, 16), "picture is 8193 x 16 pixels, more than 8192 per side"},
        {"too tall", withIhdr(16, 20000), "picture is 16 x 20000 pixels, more than 8192 per side"},
        {"over 32 Mpx", withIhdr(8192, 4097), "picture is 8192 x 4097 pixels, more than 32 Mpx"},
        {"over 32 Mpx, square", withIhdr(5793, 5793),
         "picture is 5793 x 5793 pixels, more than 32 Mpx"},
        {"garbled image data", badDeflate, nullptr},
        // Refused from the header, before a gigabyte of pixels is reserved.
        {"claims 16384 x 16384", kHugeHeader,
         "picture is 16384 x 16384 pixels, more than 8192 per side"},
        // The largest size allowed, but deflate cannot make 128 MB out of the bytes that follow.
        {"claims far more pixels than the file can hold", withIhdr(8192, 4096), nullptr},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with pixels in it, so the empty() check below proves that a failed decode drops
        // the old picture.
        Image img(4, 4);
        std::string error;
        // For the empty file data() may be null with a size of 0.
        EXPECT_FALSE(img.decodePng(c.bytes.data(), c.bytes.size(), &error));
        EXPECT_TRUE(img.empty());
        if (c.reason) {
            EXPECT_EQ(error, c.reason);
        }
        EXPECT_FALSE(error.empty());

        // The same through a file: the reason is prefixed with the path.
        std::string path = dir.file("broken.png");
        writeFile(path, c.bytes);
        std::string fileError;
        EXPECT_FALSE(img.loadPng(path, &fileError));
        EXPECT_TRUE(img.empty());
        EXPECT_EQ(fileError, path + ": " + error);
    }
}

// The refusal above must never catch a real picture: pictures that compress as well as deflate
// allows (one colour, one bit per pixel, interlaced or not) still decode.
TEST(PngTest, PicturesThatCompressAsFarAsDeflateGoesStillDecode) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int side;
        int bitsPerPixel;  // in the file
    };
    auto oneBit = [](int side, bool interlaced) {
        RawPng r = rawPng(side, side, PNG_COLOR_TYPE_GRAY, 1);
        r.interlaced = interlaced;
        // Rows are padded to whole bytes: 4096 pixels take 512 bytes, 2097152 for the picture.
        // Zero bits are black.
        r.rows.assign(static_cast<size_t>(side) * ((side + 7) / 8), 0);
        return writePng(r);
    };
    const Case cases[] = {
        {"transparent RGBA", Image(2048, 2048).encodePng(), 2048, 32},
        {"black, 1 bit", oneBit(4096, false), 4096, 1},
        {"black, 1 bit, interlaced", oneBit(4096, true), 4096, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Close to the bound: more than 900 bytes of pixel data per byte of file.
        const double dataBytes = static_cast<double>(c.side) * c.side * c.bitsPerPixel / 8;
        // Deflate tops out at about 1032 to 1. For the 1-bit cases 900 means a file of at most
        // 2330 bytes. They decode to 64 MB of RGBA, 32 times their packed size, so a plausibility
        // bound has to count the bits per pixel in the file, not the four bytes per decoded pixel.
        EXPECT_GT(dataBytes / c.bytes.size(), 900.0) << c.bytes.size() << " bytes";
        Image img;
        std::string error;
        ASSERT_TRUE(img.decodePng(c.bytes.data(), c.bytes.size(), &error)) << error;
        EXPECT_EQ(img.width(), c.side);
        EXPECT_EQ(img.height(), c.side);
    }
}

TEST(PngTest, EveryPrefixOfAPngIsRefused) {
    std::vector<uint8_t> good = smallPng();
    Image img;
    // The whole file must decode first, otherwise the refusals below would prove nothing about the
    // cuts. It also leaves pixels in img for the first prefix to clear.
    ASSERT_TRUE(img.decodePng(good.data(), good.size()));
    // Runs from 0 bytes up to one byte short of the file, so even a cut in the last CRC, after all
    // the pixels, counts as a failure.
    for (size_t n = 0; n < good.size(); ++n) {
        std::string error;
        EXPECT_FALSE(img.decodePng(good.data(), n, &error)) << "prefix of " << n << " bytes";
        EXPECT_FALSE(error.empty()) << n;
        EXPECT_TRUE(img.empty()) << n;
    }
}

TEST(PngTest, FilesThatCannotBeReadNameThePathAndReason) {
    TempDir dir;
    Image img;
    std::string error;
    EXPECT_FALSE(img.loadPng(dir.file("missing.png"), &error));
    EXPECT_EQ(error, dir.file("missing.png") + ": cannot open file");
    // A folder exists and may even open on some platforms, so it needs a reason of its own.
    EXPECT_FALSE(img.loadPng(dir.path().string(), &error));
    EXPECT_EQ(error, dir.path().string() + ": is not a regular file (a folder)");
}

TEST(PngTest, SaveFailureNamesThePathAndLeavesNoFile) {
    TempDir dir;
    std::string path = dir.file("no-such-folder/shot.png");
    std::string error;
    EXPECT_FALSE(alphaRamp().savePng(path, &error));
    // rfind with start 0 can only match at the very beginning, so this checks the prefix.
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    // The system's wording differs between platforms, so the expected text is taken from strerror.
    EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    // An image without pixels cannot be saved, and the attempt must not leave a file either.
    EXPECT_FALSE(Image().savePng(dir.file("empty.png"), &error));
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
}

TEST(PngTest, PixelAccessIgnoresPointsOutside) {
    Image img(2, 2);
    img.setPixel(1, 1, Color4B(1, 2, 3, 4));
    // One point just past each of the four edges; in a 2 x 2 image 2 is the first index outside.
    // Writes there are dropped and reads give the default colour.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
        img.setPixel(x, y, Color4B(9, 9, 9, 9));
        EXPECT_EQ(img.getPixel(x, y), Color4B());
    }
    EXPECT_EQ(img.getPixel(1, 1), Color4B(1, 2, 3, 4));
    // A zero or negative side gives an empty image, whatever the other side is.
    EXPECT_TRUE(Image(0, 5).empty());
    EXPECT_TRUE(Image(-3, 5).empty());
}
