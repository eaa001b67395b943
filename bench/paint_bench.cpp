// One painting event on a 512 x 512 canvas, texture update included: a disc at radius 10, 20 and
// 30, and a move of 100 px with line fill. Every timed event paints fresh pixels (the brush
// sweeps the canvas; the canvas is reset untimed when it is full), so the work is never the
// cheap "nothing changed" path. Beside it, the floor: a memcpy of as many bytes as the event
// changed, and for scale the full-texture rebuild that an in-place rectangle update avoids.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "framework/DrawImageManager.h"

using engine::Color4B;
using engine::Image;
using engine::Vec2;

namespace {

constexpr int kSide = 512;
constexpr float kLineLength = 100.f;

// The asset folder with a blank canvas and an opaque colour picture.
class Pictures {
  public:
    Pictures() {
        std::random_device rd;
        folder_ = std::filesystem::temp_directory_path() /
                  ("salon-paint-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(folder_);
        Image blank(kSide, kSide);
        Image colour(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                colour.setPixel(x, y, Color4B(uint8_t(x), uint8_t(y), 200, 255));
        blank.savePng((folder_ / "kongbai.png").string());
        colour.savePng((folder_ / "colour.png").string());
        engine::TextureCache::instance().setAssetRoot(folder_.string());
    }
    ~Pictures() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

  private:
    std::filesystem::path folder_;
};

Pictures& pictures() {
    static Pictures p;
    return p;
}

// The brush path, as strokes. Discs sit 2r + 1 apart so no two overlap, all in one stroke; a
// line stroke runs along one row: a begin and five moves of 100 px.
std::vector<std::vector<Vec2>> pathFor(int radius, bool lineFill) {
    std::vector<std::vector<Vec2>> strokes;
    const float gap = 2.f * radius + 1.f;
    std::vector<Vec2> discs;
    for (float y = radius + 1.f; y + radius < kSide; y += gap) {
        if (lineFill) {
            std::vector<Vec2> line;
            for (float x = 6.f; x < kSide; x += kLineLength) line.push_back({x, y});
            strokes.push_back(line);
        } else {
            for (float x = radius + 1.f; x + radius < kSide; x += gap) discs.push_back({x, y});
        }
    }
    if (!lineFill) strokes.push_back(discs);
    return strokes;
}

void startStroke(engine::Sprite* sprite, DRAWTYPE type, int radius, bool lineFill, Vec2 at) {
    DrawImageManager* manager = DrawImageManager::getInstance();
    manager->setDrawImage(sprite, "kongbai.png", "colour.png", type, radius, lineFill);
    manager->onBeganTouch(at);
}

// Counts the pixels one event changes, by running it on a fresh canvas.
size_t pixelsChangedByOneEvent(engine::Sprite* sprite, int radius, bool lineFill) {
    DrawImageManager* manager = DrawImageManager::getInstance();
    manager->initDrawImage("kongbai.png");
    const Vec2 from{200.f, 200.f}, to{lineFill ? 300.f : 200.f, 200.f};
    manager->setDrawImage(sprite, "kongbai.png", "colour.png", DRAWTYPE_COPY, radius, lineFill);
    if (lineFill) manager->onBeganTouch(from);
    Image before = *manager->getTargetImage();
    manager->onMovedTouch(to);
    const Image& after = *manager->getTargetImage();
    size_t changed = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (std::memcmp(before.pixel(x, y), after.pixel(x, y), 4) != 0) ++changed;
    manager->onEndTouch();
    manager->initDrawImage("kongbai.png");
    return changed;
}

// args: radius, line fill (0 or 1), mode (DRAWTYPE)
void BM_PaintEvent(benchmark::State& state) {
    pictures();
    const int radius = static_cast<int>(state.range(0));
    const bool lineFill = state.range(1) != 0;
    const auto type = static_cast<DRAWTYPE>(state.range(2));
    DrawImageManager* manager = DrawImageManager::getInstance();
    manager->clearRegistry();
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create("kongbai.png");
    const std::vector<std::vector<Vec2>> rows = pathFor(radius, lineFill);

    size_t row = 0, at = 0;
    auto restart = [&] {
        manager->onEndTouch();
        if (row >= rows.size()) {
            manager->initDrawImage("kongbai.png");
            row = 0;
        }
        at = 0;
        // A line stroke begins with an untimed touch; the disc stroke moves from point to point
        // (without line fill a move paints the disc alone).
        if (lineFill)
            startStroke(sprite.get(), type, radius, lineFill, rows[row][at++]);
        else
            manager->setDrawImage(sprite.get(), "kongbai.png", "colour.png", type, radius,
                                  lineFill);
    };
    restart();
    for (auto _ : state) {
        if (at >= rows[row].size()) {
            state.PauseTiming();
            ++row;
            restart();
            state.ResumeTiming();
        }
        manager->onMovedTouch(rows[row][at++]);
    }
    manager->onEndTouch();
    state.counters["px changed"] =
        static_cast<double>(pixelsChangedByOneEvent(sprite.get(), radius, lineFill));
    manager->clearRegistry();
    engine::AutoreleasePool::drain();
}

// args: radius, line fill: a memcpy of the bytes the event changes.
void BM_MemcpyFloor(benchmark::State& state) {
    pictures();
    const int radius = static_cast<int>(state.range(0));
    const bool lineFill = state.range(1) != 0;
    DrawImageManager* manager = DrawImageManager::getInstance();
    manager->clearRegistry();
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create("kongbai.png");
    const size_t bytes = pixelsChangedByOneEvent(sprite.get(), radius, lineFill) * 4;
    manager->clearRegistry();
    std::vector<uint8_t> from(kSide * kSide * 4, 7), to(kSide * kSide * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    engine::AutoreleasePool::drain();
}

// The whole 512 x 512 texture refilled from the canvas, once.
void BM_FullTextureRebuild(benchmark::State& state) {
    Image canvas(kSide, kSide);
    engine::RefPtr<engine::Texture> texture = engine::Texture::createWithImage(canvas);
    for (auto _ : state) {
        texture->update(canvas);
        benchmark::ClobberMemory();
    }
    engine::AutoreleasePool::drain();
}

}  // namespace

BENCHMARK(BM_PaintEvent)
    ->ArgNames({"radius", "lineFill", "mode"})
    ->Args({10, 0, DRAWTYPE_COPY})
    ->Args({20, 0, DRAWTYPE_COPY})
    ->Args({30, 0, DRAWTYPE_COPY})
    ->Args({10, 1, DRAWTYPE_COPY})
    ->Args({20, 1, DRAWTYPE_COPY})
    ->Args({30, 1, DRAWTYPE_COPY})
    ->Args({30, 0, DRAWTYPE_BLEND})
    ->Args({30, 1, DRAWTYPE_BLEND})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyFloor)
    ->ArgNames({"radius", "lineFill"})
    ->Args({10, 0})
    ->Args({20, 0})
    ->Args({30, 0})
    ->Args({10, 1})
    ->Args({20, 1})
    ->Args({30, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullTextureRebuild)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
