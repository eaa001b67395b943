/*
 * Checks how Texture turns straight colour images into premultiplied ARGB texels held in a pixman
 * image, and how TextureCache hands such textures out by file name. The tests build an Image,
 * convert it and compare the stored texels with hand-worked values or with a second texture made
 * another way. They also follow what hangs on those texels: the version counter, the known-opaque
 * flag, the tinted copies and the straight image read back.
 */
#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/PixelMath.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {

// The stride counts bytes, so the row is found on a byte pointer and only then read as 32-bit
// texels. Nothing is checked: x and y must lie inside, and the texture must have pixels, since an
// empty one has a null image.
uint32_t texel(const Texture& t, int x, int y) {
    pixman_image_t* img = t.pixmanImage();
    auto* row = reinterpret_cast<const uint8_t*>(pixman_image_get_data(img)) +
                y * pixman_image_get_stride(img);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

uint32_t texel(pixman_image_t* img, int x, int y) {
    auto* row = reinterpret_cast<const uint8_t*>(pixman_image_get_data(img)) +
                y * pixman_image_get_stride(img);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// Sizes are compared first, so the loops cannot run past the smaller texture. Texels are compared
// one by one, not as whole memory blocks, so row padding plays no part.
bool sameTexels(const Texture& a, const Texture& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (texel(a, x, y) != texel(b, x, y)) return false;
    return true;
}

// The same size and seed give the same picture. Channels wrap at 256: with seed 5, pixel (8, 6)
// has alpha 14 * 20 + 5 = 285, stored as 29. Two seeds whose difference is not a multiple of 256
// give a different alpha at every pixel.
Image pattern(int w, int h, int seed) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                         Color4B(uint8_t(x * 40 + seed), uint8_t(y * 30 + seed * 3),
                                 uint8_t(x * y + seed), uint8_t((x + y) * 20 + seed)));
    return img;
}

// Log, cache and asset root outlive a test, so each test begins with an empty log and leaves an
// empty cache and the old root behind.
class TextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearLog();
        savedRoot_ = TextureCache::instance().assetRoot();
    }
    void TearDown() override {
        TextureCache::instance().removeAll();
        TextureCache::instance().setAssetRoot(savedRoot_);
        AutoreleasePool::drain();
    }
    std::string savedRoot_;
};

}  // namespace

TEST_F(TextureTest, StoresPremultipliedArgb) {
    Image img(3, 1);
    img.setPixel(0, 0, Color4B(200, 100, 50, 128));
    img.setPixel(1, 0, Color4B(10, 20, 30, 255));
    img.setPixel(2, 0, Color4B(77, 88, 99, 0));
    Texture* t = Texture::createWithImage(img, "a.png");
    ASSERT_EQ(t->width(), 3);
    EXPECT_EQ(t->path(), "a.png");
    // round(200 * 128 / 255) = 100, round(100 * 128 / 255) = 50, round(50 * 128 / 255) = 25
    EXPECT_EQ(texel(*t, 0, 0), 0x80643219u);
    EXPECT_EQ(texel(*t, 1, 0), 0xff0a141eu);
    EXPECT_EQ(texel(*t, 2, 0), 0u);
}

// Every colour byte with every alpha, converted by each vector unit at every row length and
// starting column a sub-rectangle update can give, is round(c x a / 255) exactly.
TEST_F(TextureTest, PremultiplyIsExactForEveryByteAndAlpha) {
    // Column is the colour byte and row the alpha, so the 65536 pixels hold each pair once in red
    // and once more, mirrored, in green.
    Image img(256, 256);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            img.setPixel(c, a, Color4B(uint8_t(c), uint8_t(255 - c), uint8_t(c * 7), uint8_t(a)));
    // Rounds in whole numbers: (2va + 255) / 510 is va / 255 plus a half, cut down. For v = 200
    // and a = 128 that is 51455 / 510, giving 100. A tie cannot occur because 255 is odd, so there
    // is one right answer.
    auto expected = [&](int x, int y) {
        const uint8_t* p = img.pixel(x, y);
        auto mul = [&](uint32_t v) { return (2 * v * p[3] + 255) / 510; };
        return (uint32_t(p[3]) << 24) | (mul(p[0]) << 16) | (mul(p[1]) << 8) | mul(p[2]);
    };
    for (const bool avx2 : {true, false}) {
        allowAvx2(avx2);
        RefPtr<Texture> t = Texture::createWithImage(img);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(texel(*t, x, y), expected(x, y)) << x << ", " << y << ", avx2 " << avx2;
        // Short and odd runs, where the vector loops hand over to their ends.
        RefPtr<Texture> runs = Texture::createBlank(256, 256);
        for (int y = 0; y < 256; ++y) {
            // The start runs over 0 to 22 and the length over 1, 6, 11 up to 36, so a run ends by
            // column 57 and stays inside the image. The cycles of 23 and 8 rows share no factor,
            // so the 256 rows meet all 184 pairs. Row 10 gives start 1 and length 11.
            const int x0 = (y * 7) % 23, w = 1 + (y * 5) % 40;
            runs->update(img, PixelRect{x0, y, w, 1});
            for (int x = x0; x < x0 + w; ++x)
                ASSERT_EQ(texel(*runs, x, y), expected(x, y))
                    << x << ", " << y << ", avx2 " << avx2;
        }
    }
    // The choice is not tied to a texture, so it is put back for the tests that follow.
    allowAvx2(true);
}

TEST_F(TextureTest, OpacityIsKnownFromTheConversionAndFromWrittenTexels) {
    Image opaque = pattern(19, 5, 3);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 19; ++x) opaque.pixel(x, y)[3] = 255;
    RefPtr<Texture> t = Texture::createWithImage(opaque);
    EXPECT_TRUE(textureKnownOpaque(*t));
    // Texels written in place keep it only when they are opaque themselves.
    t->markWritten(true);
    EXPECT_TRUE(textureKnownOpaque(*t));
    const unsigned version = t->version();
    t->markWritten(false);
    EXPECT_FALSE(textureKnownOpaque(*t));
    EXPECT_GT(t->version(), version);
    t->markWritten(true);
    EXPECT_FALSE(textureKnownOpaque(*t));  // not known again until the whole is converted
    t->update(opaque);
    EXPECT_TRUE(textureKnownOpaque(*t));
    // One translucent pixel in a partial update.
    Image translucent = opaque;
    // The least translucent alpha there is, on the last pixel of the rectangle, which covers
    // columns 10 to 18 and rows 2 to 4. A check that stopped short of the row's end or of the last
    // row would miss it.
    translucent.pixel(18, 4)[3] = 254;
    t->update(translucent, PixelRect{10, 2, 9, 3});
    EXPECT_FALSE(textureKnownOpaque(*t));
    // The rows are 19 texels long; the stride the texels are written by is at least that.
    EXPECT_GE(t->texelStride(), 19u);
    // texels() is the pixman image's own memory, not a copy, so writing through it changes the
    // image as well.
    EXPECT_EQ(t->texels(), reinterpret_cast<uint32_t*>(pixman_image_get_data(t->pixmanImage())));
}

// A decoded picture handed over is premultiplied in place: the same texels and the same
// opacity as a copy, with the image left empty, and its bytes freed with the texture.
TEST_F(TextureTest, AnImageHandedOverGivesTheSameTextureAsACopy) {
    for (bool allOpaque : {false, true}) {
        SCOPED_TRACE(allOpaque ? "opaque" : "translucent");
        Image source = pattern(37, 9, 5);
        if (allOpaque)
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 37; ++x) source.pixel(x, y)[3] = 255;
        Image handed = source;
        RefPtr<Texture> copied = Texture::createWithImage(source, "a.png");
        RefPtr<Texture> taken = Texture::createWithImage(std::move(handed), "a.png");
        EXPECT_TRUE(handed.empty());
        ASSERT_EQ(taken->width(), 37);
        ASSERT_EQ(taken->height(), 9);
        EXPECT_EQ(textureKnownOpaque(*taken), allOpaque);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 37; ++x)
                ASSERT_EQ(taken->texels()[y * taken->texelStride() + x],
                          copied->texels()[y * copied->texelStride() + x])
                    << x << "," << y;
    }
}

TEST_F(TextureTest, ToImageUndoesPremultiplyWithRounding) {
    // Every alpha with a spread of colours.
    Image img(256, 8);
    for (int a = 0; a < 256; ++a)
        for (int k = 0; k < 8; ++k)
            img.setPixel(a, k,
                         Color4B(uint8_t(k * 36 + 3), uint8_t(255 - k * 36),
                                 uint8_t((a * 7 + k * 50) & 0xff), uint8_t(a)));
    RefPtr<Texture> t = Texture::createWithImage(img);
    Image back = t->toImage();
    for (int a = 0; a < 256; ++a)
        for (int k = 0; k < 8; ++k) {
            Color4B in = img.getPixel(a, k), out = back.getPixel(a, k);
            ASSERT_EQ(out.a, in.a);
            // With alpha 0 the colour was lost on the way in, so it comes back as zeros and the
            // tolerance below cannot apply.
            if (a == 0) {
                ASSERT_EQ(out, Color4B(0, 0, 0, 0));
                continue;
            }
            if (a == 255) {
                ASSERT_EQ(out, in);
            }
            // Rounded to nearest, the colour is within half a premultiplied step.
            float step = 255.f / std::max(a, 1) / 2.f + 0.5f;
            // At alpha 128 the tolerance is about 1.5, so a channel may be off by 1. At alpha 1 it
            // is 128: a colour of 100 premultiplies to 0, comes back as 0 and is off by 100.
            ASSERT_LE(std::abs(int(out.r) - int(in.r)), step) << "alpha " << a;
            ASSERT_LE(std::abs(int(out.g) - int(in.g)), step) << "alpha " << a;
            ASSERT_LE(std::abs(int(out.b) - int(in.b)), step) << "alpha " << a;
        }
    // And the straight copy premultiplies back to the very same texels.
    RefPtr<Texture> again = Texture::createWithImage(back);
    EXPECT_TRUE(sameTexels(*t, *again));
}

TEST_F(TextureTest, PartialUpdateEqualsFullRebuildInsideTheRect) {
    // The seeds differ by 4, so alpha differs at each pixel, and premultiplying keeps alpha: a
    // texel left old or updated by mistake cannot pass for the right one.
    Image before = pattern(9, 7, 1), after = pattern(9, 7, 5);
    RefPtr<Texture> t = Texture::createWithImage(before);
    unsigned version = t->version();
    t->update(after, PixelRect{2, 1, 4, 3});
    EXPECT_GT(t->version(), version);
    RefPtr<Texture> full = Texture::createWithImage(after), old = Texture::createWithImage(before);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
            EXPECT_EQ(texel(*t, x, y), texel(inside ? *full : *old, x, y)) << x << ", " << y;
        }
    // A rect hanging over the edges is clipped; one wholly outside changes nothing.
    t->update(after, PixelRect{-3, -3, 100, 100});
    EXPECT_TRUE(sameTexels(*t, *full));
    // Both rectangles select nothing: one begins right of the 9 columns, the other has a negative
    // width. The old picture is the source, so a single texel copied by them would show.
    t->update(before, PixelRect{20, 0, 5, 5});
    t->update(before, PixelRect{0, 0, -4, 3});
    EXPECT_TRUE(sameTexels(*t, *full));
    t->update(before);
    EXPECT_TRUE(sameTexels(*t, *old));
}

TEST_F(TextureTest, UpdateWithAnotherSizeIsLoggedOnceAndIgnored) {
    RefPtr<Texture> t = Texture::createWithImage(pattern(4, 4, 0), "canvas.png");
    RefPtr<Texture> copy = Texture::createWithImage(pattern(4, 4, 0));
    unsigned version = t->version();
    t->update(pattern(5, 4, 9));
    // This rectangle would fit both sizes, yet the update is refused: the image must match the
    // texture as a whole. It also adds no second log line.
    t->update(pattern(5, 4, 9), PixelRect{0, 0, 2, 2});
    EXPECT_TRUE(sameTexels(*t, *copy));
    EXPECT_EQ(t->version(), version);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "canvas.png: cannot update a 4 x 4 texture from a 5 x 4 image");
}

TEST_F(TextureTest, TintMultipliesColourKeepsAlphaAndIsCached) {
    Image img(2, 1);
    img.setPixel(0, 0, Color4B(255, 255, 255, 255));
    img.setPixel(1, 0, Color4B(255, 255, 255, 128));
    RefPtr<Texture> t = Texture::createWithImage(img);
    EXPECT_EQ(t->tinted(Color3B::white()), t->pixmanImage());

    pixman_image_t* red = t->tinted(Color3B(255, 0, 0));
    ASSERT_NE(red, t->pixmanImage());
    EXPECT_EQ(texel(red, 0, 0), 0xffff0000u);
    // White at alpha 128 is stored as 0x80808080. The tint scales the premultiplied colours and
    // leaves alpha, so red stays 0x80 and the other two become 0.
    EXPECT_EQ(texel(red, 1, 0), 0x80800000u);
    EXPECT_EQ(t->tinted(Color3B(255, 0, 0)), red);  // same tint, same pixels: cached
    EXPECT_EQ(texel(*t, 0, 0), 0xffffffffu);        // the texture itself is untouched

    pixman_image_t* half = t->tinted(Color3B(128, 64, 0));
    EXPECT_EQ(texel(half, 0, 0), 0xff804000u);

    // New pixels make the tinted copy follow.
    Image black(2, 1);
    black.setPixel(0, 0, Color4B(0, 0, 0, 255));
    t->update(black);
    // This tint was already used before the update, so a copy cached from the white pixels would
    // give 0xff804000 here.
    EXPECT_EQ(texel(t->tinted(Color3B(128, 64, 0)), 0, 0), 0xff000000u);
}

TEST_F(TextureTest, EmptyAndBlankTextures) {
    Texture* empty = Texture::createEmpty();
    EXPECT_EQ(empty->width(), 0);
    EXPECT_EQ(empty->pixmanImage(), nullptr);
    EXPECT_EQ(empty->tinted(Color3B(1, 2, 3)), nullptr);
    EXPECT_TRUE(empty->toImage().empty());

    Texture* blank = Texture::createBlank(3, 2);
    ASSERT_NE(blank->pixmanImage(), nullptr);
    EXPECT_EQ(blank->contentSize(), Size(3, 2));
    EXPECT_EQ(texel(*blank, 2, 1), 0u);

    Texture* bad = Texture::createBlank(0, 10);
    // A size with a zero side still yields an object, but one without an image, so success has to
    // be judged by pixmanImage(), not by the pointer.
    EXPECT_EQ(bad->pixmanImage(), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(TextureTest, CacheLoadsOnceAndReportsAFailureOnce) {
    TempDir dir;
    Image picture = pattern(5, 3, 2);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.pixel(x, y)[3] = 255;  // opaque, so toImage gives it back exactly
    ASSERT_TRUE(picture.savePng(dir.file("Face.png")));
    writeFile(dir.file("Notes.png"), {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    TextureCache& cache = TextureCache::instance();
    cache.setAssetRoot(dir.path().string());
    EXPECT_EQ(cache.fullPath("Face.png"), dir.file("Face.png"));
    EXPECT_EQ(cache.fullPath("/abs/x.png"), "/abs/x.png");

    Texture* face = cache.addImage("Face.png");
    ASSERT_EQ(face->width(), 5);
    EXPECT_EQ(face->path(), "Face.png");
    EXPECT_TRUE(samePixels(picture, face->toImage()));
    EXPECT_EQ(cache.addImage("Face.png"), face);
    EXPECT_EQ(cache.getTexture("Face.png"), face);
    EXPECT_FALSE(cache.hasFailed("Face.png"));

    // The file changing on disk does not matter any more: it was decoded once.
    std::filesystem::remove(dir.file("Face.png"));
    EXPECT_EQ(cache.addImage("Face.png"), face);

    // Asks again as a drawing loop would. A failure gives a real but empty texture instead of
    // null, and the log checked below holds one line for each name, not three.
    for (int frame = 0; frame < 3; ++frame) {
        Texture* missing = cache.addImage("Default.png");
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(missing->width(), 0);
        Texture* notPng = cache.addImage("Notes.png");
        ASSERT_NE(notPng, nullptr);
        EXPECT_EQ(notPng->pixmanImage(), nullptr);
    }
    EXPECT_TRUE(cache.hasFailed("Default.png"));
    EXPECT_EQ(cache.getTexture("Never.png"), nullptr);
    EXPECT_FALSE(cache.hasFailed("Never.png"));
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Default.png: cannot open file",
                                                    "Notes.png: file is not a PNG"}));
    // The picture and the two failures: failed names keep an entry too, while the lookup of
    // Never.png added none.
    EXPECT_EQ(cache.size(), 3u);

    cache.removeAll();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.getTexture("Face.png"), nullptr);
}
