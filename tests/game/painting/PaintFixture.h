// Small canvases for the painting tests: PNG files written into a scratch asset folder, sprites
// that show them, and ways to read the canvas and the shown texture back.
//
// Node coordinates (what the painting engine takes) have y up; node row k is picture row
// (height - k). The helpers here speak node coordinates unless they say otherwise.
#pragma once

#include <gtest/gtest.h>
#include <pixman.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "framework/DrawImageManager.h"
#include "support/EngineFixture.h"

namespace painttest {

using engine::Color4B;
using engine::Image;
using engine::Vec2;

// A test name from a case name: letters and digits, the rest as underscores.
inline std::string testName(std::string name) {
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

inline Image filled(int w, int h, Color4B c) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, c);
    return image;
}

// Every pixel different, alpha included (partly transparent pixels test the premultiplied
// texture), so a pixel read from the wrong place shows.
inline Image pattern(int w, int h, int seed) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(
                x, y,
                Color4B(uint8_t(x * 7 + seed), uint8_t(y * 5 + seed * 3), uint8_t(x * y + seed),
                        uint8_t(40 + (x * 3 + y * 11 + seed) % 216)));
    return image;
}

inline uint32_t texel(const engine::Texture& t, int x, int y) {
    pixman_image_t* img = t.pixmanImage();
    auto* row =
        reinterpret_cast<uint8_t*>(pixman_image_get_data(img)) + y * pixman_image_get_stride(img);
    return reinterpret_cast<uint32_t*>(row)[x];
}

inline void setTexel(engine::Texture& t, int x, int y, uint32_t value) {
    pixman_image_t* img = t.pixmanImage();
    auto* row =
        reinterpret_cast<uint8_t*>(pixman_image_get_data(img)) + y * pixman_image_get_stride(img);
    reinterpret_cast<uint32_t*>(row)[x] = value;
}

// The sprite's texture holds exactly what a texture freshly built from the canvas would.
inline ::testing::AssertionResult showsCanvas(engine::Sprite* sprite, const Image& canvas) {
    if (!sprite || !sprite->getTexture())
        return ::testing::AssertionFailure() << "no sprite or no texture";
    engine::Texture* shown = sprite->getTexture();
    engine::RefPtr<engine::Texture> rebuilt = engine::Texture::createWithImage(canvas);
    if (shown->width() != rebuilt->width() || shown->height() != rebuilt->height())
        return ::testing::AssertionFailure()
               << "texture is " << shown->width() << " x " << shown->height() << ", canvas "
               << canvas.width() << " x " << canvas.height();
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (texel(*shown, x, y) != texel(*rebuilt, x, y))
                return ::testing::AssertionFailure()
                       << "picture pixel (" << x << ", " << y << ") shows " << std::hex
                       << texel(*shown, x, y) << ", the canvas has " << texel(*rebuilt, x, y);
    return ::testing::AssertionSuccess();
}

inline Color4B nodePixel(const Image& image, int x, int k) {
    return image.getPixel(x, image.height() - k);
}

struct NodePixel {
    int x, k;
    bool operator==(const NodePixel&) const = default;
};

// Node coordinates of every pixel that differs from `blank`.
inline std::vector<NodePixel> changedPixels(const Image& image, Color4B blank) {
    std::vector<NodePixel> out;
    for (int row = 0; row < image.height(); ++row)
        for (int x = 0; x < image.width(); ++x)
            if (!(image.getPixel(x, row) == blank)) out.push_back({x, image.height() - row});
    return out;
}

class PaintTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::random_device rd;
        folder_ = std::filesystem::temp_directory_path() /
                  ("salon-paint-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(folder_);
        savedRoot_ = engine::TextureCache::instance().assetRoot();
        engine::TextureCache::instance().removeAll();
        engine::TextureCache::instance().setAssetRoot(folder_.string());
        manager()->clearRegistry();
    }
    void TearDown() override {
        manager()->clearRegistry();
        sprites_.clear();
        engine::TextureCache::instance().removeAll();
        engine::TextureCache::instance().setAssetRoot(savedRoot_);
        engine::AutoreleasePool::drain();
        EngineTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    static DrawImageManager* manager() { return DrawImageManager::getInstance(); }

    void writePicture(const std::string& name, const Image& image) {
        std::string error;
        ASSERT_TRUE(image.savePng((folder_ / name).string(), &error)) << error;
    }
    void writePicture(const std::string& name, int w, int h, Color4B c) {
        writePicture(name, filled(w, h, c));
    }

    // A sprite showing the picture, kept alive by the test (as a room's node tree would).
    engine::Sprite* spriteFor(const std::string& name) {
        engine::Sprite* sprite = engine::Sprite::create(name);
        sprites_.emplace_back(sprite);
        return sprite;
    }
    const Image& canvas(const std::string& name) { return *manager()->getDrawImageIcon(name); }

    // One stroke of single touches: begin at the first point, move through the rest, end.
    void stroke(engine::Sprite* sprite, const std::string& target, const std::string& source,
                DRAWTYPE type, int radius, bool lineFill, const std::vector<Vec2>& points) {
        manager()->setDrawImage(sprite, target, source, type, radius, lineFill);
        for (size_t i = 0; i < points.size(); ++i) {
            if (i == 0)
                manager()->onBeganTouch(points[i]);
            else
                manager()->onMovedTouch(points[i]);
        }
        manager()->onEndTouch();
    }

    size_t logLinesContaining(const std::string& a, const std::string& b = {}) const {
        size_t n = 0;
        for (const std::string& line : engine::logLines())
            if (line.find(a) != std::string::npos &&
                (b.empty() || line.find(b) != std::string::npos))
                ++n;
        return n;
    }

    std::filesystem::path folder_;

  private:
    std::string savedRoot_;
    std::vector<engine::RefPtr<engine::Sprite>> sprites_;
};

}  // namespace painttest
