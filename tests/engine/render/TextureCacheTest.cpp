// The texture cache's budget for pictures nothing else holds: which go, which stay, in what
// order, and what a picture asked for again looks like.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {

Image pattern(int w, int h, int seed) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                         Color4B(uint8_t(x * 7 + seed), uint8_t(y * 5 + seed), uint8_t(seed), 255));
    return img;
}

// Four pictures of known pixel bytes (4 per texel) in a folder of their own.
class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearLog();
        TextureCache& cache = TextureCache::instance();
        savedRoot_ = cache.assetRoot();
        savedBudget_ = cache.unusedBudget();
        cache.removeAll();
        AutoreleasePool::drain();
        for (const auto& [name, size] : kSizes) {
            auto [w, h] = size;
            ASSERT_TRUE(pattern(w, h, static_cast<int>(name[0])).savePng(dir_.file(name)));
        }
        std::ofstream(dir_.file("pictures.json")) << R"({"c.png": 2})";
        cache.setAssetRoot(dir_.path().string());
    }
    void TearDown() override {
        TextureCache& cache = TextureCache::instance();
        cache.removeAll();
        cache.setUnusedBudget(savedBudget_);
        cache.setAssetRoot(savedRoot_);
        AutoreleasePool::drain();
    }

    // Asks for each picture in turn, as sprites would, and lets the pool drain as a tick does.
    void use(const std::vector<std::string>& names) {
        for (const std::string& name : names) TextureCache::instance().addImage(name);
        AutoreleasePool::drain();
    }
    std::set<std::string> held() const {
        std::set<std::string> out;
        for (const auto& [name, size] : kSizes)
            if (TextureCache::instance().holds(name)) out.insert(name);
        return out;
    }

    const std::map<std::string, std::pair<int, int>> kSizes = {
        {"a.png", {32, 32}},  // 4096 bytes
        {"b.png", {32, 32}},  // 4096
        {"c.png", {64, 32}},  // 8192
        {"d.png", {16, 16}},  // 1024
    };
    TempDir dir_;
    std::string savedRoot_;
    size_t savedBudget_ = 0;
};

}  // namespace

TEST_F(TextureCacheTest, TrimLetsGoOfTheLeastRecentlyUsedUnheldPicturesDownToTheBudget) {
    struct Case {
        const char* name;
        std::vector<std::string> uses;  // in order; a name may come again
        std::vector<std::string> kept;  // held by something else (a sprite) during the trim
        size_t budget;
        std::set<std::string> left;  // what the cache still holds afterwards
    };
    const Case cases[] = {
        {"everything fits",
         {"a.png", "b.png", "c.png", "d.png"},
         {},
         17408,
         {"a.png", "b.png", "c.png", "d.png"}},
        {"budget 0: every unheld picture goes",
         {"a.png", "b.png", "c.png", "d.png"},
         {"b.png"},
         0,
         {"b.png"}},
        {"the oldest use goes first; asking again makes a picture young",
         {"a.png", "b.png", "c.png", "d.png", "a.png"},
         {},
         9000,
         {"a.png", "d.png"}},
        {"held pictures never go and take nothing from the budget",
         {"a.png", "b.png", "c.png", "d.png"},
         {"c.png"},
         5120,
         {"b.png", "c.png", "d.png"}},
        {"it stops as soon as the rest fit, even if a later one is bigger",
         {"d.png", "c.png", "a.png", "b.png"},
         {},
         16384,
         {"c.png", "a.png", "b.png"}},
        {"everything held: nothing goes at any budget",
         {"a.png", "b.png", "c.png", "d.png"},
         {"a.png", "b.png", "c.png", "d.png"},
         0,
         {"a.png", "b.png", "c.png", "d.png"}},
    };
    TextureCache& cache = TextureCache::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache.removeAll();
        use(c.uses);
        std::vector<RefPtr<Texture>> sprites;
        for (const std::string& name : c.kept) sprites.emplace_back(cache.getTexture(name));
        size_t before = cache.size();
        size_t gone = cache.trimUnused(c.budget);
        EXPECT_EQ(held(), c.left);
        EXPECT_EQ(gone, before - c.left.size());
        EXPECT_LE(cache.unusedBytes(), c.budget);
        // Held pictures are still the very textures their holders have.
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(cache.getTexture(c.kept[i]), sprites[i].get());
    }
}

TEST_F(TextureCacheTest, APictureShownUntilTheTrimIsYoungerThanOnesAskedForOnceBefore) {
    TextureCache& cache = TextureCache::instance();
    {
        RefPtr<Texture> sprite = cache.addImage("a.png");  // asked for first, shown throughout
        use({"b.png", "c.png", "d.png"});
        EXPECT_EQ(cache.trimUnused(1u << 20), 0u);  // the room is rebuilt: all fits
    }
    // The sprite is gone now. a was in use at the last trim, so b and c (asked for once, after
    // a but before that trim) go first.
    cache.trimUnused(4096 + 1024);
    EXPECT_EQ(held(), (std::set<std::string>{"a.png", "d.png"}));
}

TEST_F(TextureCacheTest, OnlyTheCachesOwnReferenceMakesAPictureUnused) {
    TextureCache& cache = TextureCache::instance();
    Texture* a = cache.addImage("a.png");
    // Still in the autorelease pool (a create() this tick): held, so it stays.
    EXPECT_EQ(a->getReferenceCount(), 2u);
    EXPECT_EQ(cache.unusedBytes(), 0u);
    EXPECT_EQ(cache.bytes(), 4096u);
    EXPECT_EQ(cache.trimUnused(0), 0u);
    EXPECT_TRUE(cache.holds("a.png"));
    AutoreleasePool::drain();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(cache.unusedBytes(), 4096u);
    EXPECT_EQ(cache.trimUnused(0), 1u);
    EXPECT_FALSE(cache.holds("a.png"));
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST_F(TextureCacheTest, APictureAskedForAgainIsDecodedAgainWithTheSamePixelsAndDensity) {
    TextureCache& cache = TextureCache::instance();
    cache.setUnusedBudget(0);
    Texture* first = cache.addImage("c.png");
    Image pixels = first->toImage();
    EXPECT_EQ(first->density(), 2.f);
    AutoreleasePool::drain();
    const size_t decodes = cache.filesDecoded();
    EXPECT_EQ(cache.trimUnused(), 1u);  // the budget set above
    EXPECT_EQ(cache.getTexture("c.png"), nullptr);

    Texture* again = cache.addImage("c.png");
    EXPECT_EQ(cache.filesDecoded(), decodes + 1);
    ASSERT_EQ(again->width(), 64);
    EXPECT_TRUE(samePixels(pixels, again->toImage()));
    EXPECT_EQ(again->density(), 2.f);
    EXPECT_EQ(again->path(), "c.png");
    // Once back, it is cached as before: no third decode.
    EXPECT_EQ(cache.addImage("c.png"), again);
    EXPECT_EQ(cache.filesDecoded(), decodes + 1);
}

TEST_F(TextureCacheTest, AFailedPictureStaysFailedThroughTrimsAndIsReportedOnce) {
    TextureCache& cache = TextureCache::instance();
    const size_t decodes = cache.filesDecoded();
    writeFile(dir_.file("broken.png"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    for (int room = 0; room < 3; ++room) {
        EXPECT_EQ(cache.addImage("missing.png")->width(), 0);
        EXPECT_EQ(cache.addImage("broken.png")->width(), 0);
        AutoreleasePool::drain();
        cache.trimUnused(0);
        EXPECT_TRUE(cache.hasFailed("missing.png"));
        EXPECT_TRUE(cache.hasFailed("broken.png"));
    }
    EXPECT_EQ(cache.filesDecoded(), decodes + 2);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"missing.png: cannot open file",
                                                    "broken.png: file is not a PNG"}));
}
