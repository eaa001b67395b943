// One touch move of each painting tool on the game's own canvases, texture update included,
// beside its floor: a memcpy of the bytes the move's brush areas touch.
//
// Every make-up tool paints with line fill (eyeliner, eyebrow and lash r 10, lipstick r 15, eye
// shadow r 20, blush r 30), the face mask with r 20, and the shower washes the mask off with a
// blend of r 30 and no line fill. The finger moves along rows across the canvas in steps of
// 12 px (a steady stroke at 60 events a second) or 100 px (a fast swipe); each row is one stroke,
// and the canvas is reset untimed when every row has been painted, so each timed move paints as
// it would in the game. For the shower the canvas is first covered with the mask.
//
// Beside them, "rowcopy": the same moves' touched row runs memcpy'd into the canvas and into the
// texture's memory, which is what writing both pictures costs at the least.
//
// The asset folder is $SALON_ASSETS, else the "assets" folder beside the benchmark's build folder.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "framework/DrawImageManager.h"

using engine::Image;
using engine::Vec2;

namespace {

struct Tool {
    const char* name;
    const char* canvas;
    const char* colour;  // the shower's source is the clean canvas itself
    int radius;
    bool lineFill;
    DRAWTYPE type;
};

const Tool kTools[] = {
    {"eyeliner", "yanxian_makeup.png", "eyeliner1.png", 10, true, DRAWTYPE_COPY},
    {"eyebrow", "eyebrows_makeup.png", "eyebrows1.png", 10, true, DRAWTYPE_COPY},
    {"lashes", "brow_kongbai.png", "brow1.png", 10, true, DRAWTYPE_COPY},
    {"lipstick", "mouth_makeup.png", "mouth1.png", 15, true, DRAWTYPE_COPY},
    {"eye_shadow", "eye_shadow_kongbai.png", "eye_shadow1.png", 20, true, DRAWTYPE_COPY},
    {"blush", "blush_kongbai.png", "blush1.png", 30, true, DRAWTYPE_COPY},
    {"mask", "mianmo_kongbai.png", "mask1.png", 20, true, DRAWTYPE_COPY},
    {"shower", "mianmo_kongbai.png", "mianmo_kongbai.png", 30, false, DRAWTYPE_BLEND},
};

const int kSteps[] = {12, 100};

std::string assetRoot() {
    if (const char* env = std::getenv("SALON_ASSETS")) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "assets").string();
}

// The strokes: rows 2r + 1 apart, each a begin and moves of step px, inside the canvas.
std::vector<std::vector<Vec2>> strokesFor(int w, int h, int radius, int step) {
    std::vector<std::vector<Vec2>> rows;
    for (float y = radius + 1.f; y + radius < h || rows.empty(); y += 2.f * radius + 1.f) {
        std::vector<Vec2> row;
        for (float x = 2.f; x < w - 1; x += static_cast<float>(step)) row.push_back({x, y});
        if (row.size() < 2) row.push_back({static_cast<float>(w - 2), y});
        rows.push_back(row);
    }
    return rows;
}

// The pixels a move from `from` to `to` reaches: its disc and, with line fill, the band between,
// each kept to the picture as the painting engine does (node row k is picture row h - k, so node
// rows 1 to h). hit is w x (h + 1), indexed by node row.
void markTouched(Vec2 from, Vec2 to, int r, bool lineFill, int w, int h,
                 std::vector<uint8_t>& hit) {
    hit.assign(static_cast<size_t>(w) * (h + 1), 0);
    auto mark = [&](int minX, int maxX, int minY, int maxY, bool round) {
        for (int j = minX; j <= maxX; ++j)
            for (int k = minY; k <= maxY; ++k) {
                if (j < 0 || j >= w || k < 1 || k > h) continue;
                if (round) {
                    int dx = j - (maxX - r), dy = k - (maxY - r);
                    if (dx * dx + dy * dy > r * r) continue;
                }
                hit[static_cast<size_t>(k) * w + j] = 1;
            }
    };
    auto t = [](float v) { return static_cast<int>(std::trunc(v)); };
    mark(t(to.x - r), t(to.x + r), t(to.y - r), t(to.y + r), true);
    if (lineFill) {
        float dx = to.x - from.x, dy = to.y - from.y, slope = dy / dx;
        int ax = std::abs(t(dx)), ay = std::abs(t(dy));
        if (ax > ay) {
            for (int i = 0; i < ax; ++i) {
                float s = dx > 0 ? i : -i, x = from.x + s, y = from.y + s * slope;
                mark(t(x - 5), t(x + 5), t(y - r), t(y + r), false);
            }
        } else {
            for (int i = 0; i < ay; ++i) {
                float s = dy > 0 ? i : -i, x = from.x + s / slope, y = from.y + s;
                mark(t(x - r), t(x + r), t(y - 5), t(y + 5), false);
            }
        }
    }
}

size_t pixelsTouched(Vec2 from, Vec2 to, int r, bool lineFill, int w, int h) {
    std::vector<uint8_t> hit;
    markTouched(from, to, r, lineFill, w, h, hit);
    size_t count = 0;
    for (uint8_t v : hit) count += v;
    return count;
}

// One row's run of touched pixels, in picture rows (top row 0).
struct Span {
    int row, x0, x1;  // [x0, x1)
};

std::vector<Span> spansTouched(Vec2 from, Vec2 to, int r, bool lineFill, int w, int h) {
    std::vector<uint8_t> hit;
    markTouched(from, to, r, lineFill, w, h, hit);
    std::vector<Span> spans;
    for (int k = 1; k <= h; ++k) {
        const uint8_t* row = hit.data() + static_cast<size_t>(k) * w;
        int x0 = 0;
        while (x0 < w && !row[x0]) ++x0;
        if (x0 == w) continue;
        int x1 = w;
        while (!row[x1 - 1]) --x1;
        spans.push_back({h - k, x0, x1});
    }
    return spans;
}

// The shower's starting point: the canvas covered with the first mask.
void coverWithMask(const Tool& tool) {
    DrawImageManager* manager = DrawImageManager::getInstance();
    manager->initDrawImage(tool.canvas);
    Image mask;
    if (!mask.loadPng(engine::TextureCache::instance().fullPath("mask1.png"))) return;
    Image* canvas = manager->getDrawImageIcon(tool.canvas);
    if (canvas->width() == mask.width() && canvas->height() == mask.height())
        std::memcpy(canvas->data(), mask.data(),
                    static_cast<size_t>(mask.width()) * mask.height() * 4);
}

void resetCanvas(const Tool& tool) {
    if (tool.type == DRAWTYPE_BLEND)
        coverWithMask(tool);
    else
        DrawImageManager::getInstance()->initDrawImage(tool.canvas);
}

void PaintMove(benchmark::State& state, Tool tool, int step) {
    DrawImageManager* manager = DrawImageManager::getInstance();
    manager->clearRegistry();
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create(tool.canvas);
    Image* canvas = manager->getDrawImageIcon(tool.canvas);
    if (canvas->empty()) {
        state.SkipWithError((std::string(tool.canvas) + " could not be read").c_str());
        return;
    }
    const auto rows = strokesFor(canvas->width(), canvas->height(), tool.radius, step);
    size_t row = 0, at = 0;
    auto begin = [&] {
        manager->setDrawImage(sprite.get(), tool.canvas, tool.colour, tool.type, tool.radius,
                              tool.lineFill);
        manager->onBeganTouch(rows[row][0]);
        at = 1;
    };
    resetCanvas(tool);
    begin();
    for (auto _ : state) {
        if (at >= rows[row].size()) {
            state.PauseTiming();
            manager->onEndTouch();
            if (++row == rows.size()) {
                row = 0;
                resetCanvas(tool);
            }
            begin();
            state.ResumeTiming();
        }
        manager->onMovedTouch(rows[row][at++]);
    }
    manager->onEndTouch();
    // The mean number of pixels a move reaches, over the first row's moves.
    size_t touched = 0, moves = 0;
    for (size_t i = 1; i < rows[0].size(); ++i, ++moves)
        touched += pixelsTouched(rows[0][i - 1], rows[0][i], tool.radius, tool.lineFill,
                                 canvas->width(), canvas->height());
    state.counters["px/move"] = moves ? static_cast<double>(touched) / moves : 0.0;
    manager->clearRegistry();
    engine::AutoreleasePool::drain();
}

// The floor: a memcpy of the bytes one move touches, on average.
void MemcpyFloor(benchmark::State& state, Tool tool, int step) {
    Image canvas;
    if (!canvas.loadPng(engine::TextureCache::instance().fullPath(tool.canvas))) {
        state.SkipWithError((std::string(tool.canvas) + " could not be read").c_str());
        return;
    }
    const auto rows = strokesFor(canvas.width(), canvas.height(), tool.radius, step);
    size_t touched = 0, moves = 0;
    for (size_t i = 1; i < rows[0].size(); ++i, ++moves)
        touched += pixelsTouched(rows[0][i - 1], rows[0][i], tool.radius, tool.lineFill,
                                 canvas.width(), canvas.height());
    const size_t bytes = moves ? touched * 4 / moves : 0;
    std::vector<uint8_t> from(static_cast<size_t>(canvas.width()) * canvas.height() * 4, 7),
        to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The least a move can cost that keeps both pictures: each touched row's run copied once into
// the canvas and once into the texture's memory, with memcpy, and nothing else (no conversion, no
// comparison, no brush geometry). A move is many short runs, one per row, in two pictures, where
// the floor above is one long copy; this is the floor for that shape.
void RowCopies(benchmark::State& state, Tool tool, int step) {
    Image canvas, colour;
    const std::string source = tool.type == DRAWTYPE_BLEND ? "mask1.png" : tool.colour;
    if (!canvas.loadPng(engine::TextureCache::instance().fullPath(tool.canvas)) ||
        !colour.loadPng(engine::TextureCache::instance().fullPath(source))) {
        state.SkipWithError((std::string(tool.canvas) + " could not be read").c_str());
        return;
    }
    std::vector<uint8_t> texels(static_cast<size_t>(canvas.width()) * canvas.height() * 4);
    const auto rows = strokesFor(canvas.width(), canvas.height(), tool.radius, step);
    std::vector<std::vector<Span>> moves;
    for (size_t i = 1; i < rows[0].size(); ++i)
        moves.push_back(spansTouched(rows[0][i - 1], rows[0][i], tool.radius, tool.lineFill,
                                     canvas.width(), canvas.height()));
    if (moves.empty()) {
        state.SkipWithError("no moves");
        return;
    }
    size_t at = 0;
    for (auto _ : state) {
        const std::vector<Span>& spans = moves[at++ % moves.size()];
        for (const Span& s : spans) {
            const size_t bytes = static_cast<size_t>(s.x1 - s.x0) * 4;
            const size_t offset = (static_cast<size_t>(s.row) * canvas.width() + s.x0) * 4;
            std::memcpy(canvas.pixel(s.x0, s.row), colour.pixel(s.x0, s.row), bytes);
            std::memcpy(texels.data() + offset, colour.pixel(s.x0, s.row), bytes);
        }
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::setLogToStderr(false);
    const std::string assets = assetRoot();
    if (!std::filesystem::exists(std::filesystem::path(assets) / "pictures.json")) {
        std::fprintf(stderr,
                     "paint_tools_bench: %s is not a generated asset folder; build the `assets` "
                     "target or set SALON_ASSETS\n",
                     assets.c_str());
        return 1;
    }
    engine::TextureCache::instance().setAssetRoot(assets);
    for (const Tool& tool : kTools)
        for (int step : kSteps) {
            std::string at = std::string(tool.name) + "/r" + std::to_string(tool.radius) + "/step" +
                             std::to_string(step);
            benchmark::RegisterBenchmark(("Paint/" + at + "/move").c_str(), PaintMove, tool, step)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Paint/" + at + "/memcpy").c_str(), MemcpyFloor, tool,
                                         step)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Paint/" + at + "/rowcopy").c_str(), RowCopies, tool,
                                         step)
                ->Unit(benchmark::kMicrosecond);
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DrawImageManager::getInstance()->clearRegistry();
    engine::AutoreleasePool::drain();
    return 0;
}
