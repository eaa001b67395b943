// Five emitters of 200 particles each over a 768 x 1024 frame: the cost of a frame's update and
// draw, and of each alone. The emitters are warmed up to a full load before timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "engine/app/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kStep = 1.f / 60.f;
constexpr int kEmitters = 5;
constexpr int kParticlesEach = 200;

// A soft white disc, the usual particle picture (round: its spin is not drawn).
Texture* discTexture(int size) {
    Image image(size, size);
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            auto a = static_cast<uint8_t>(d >= 1.f ? 0 : (1.f - d) * 255.f);
            image.setPixel(x, y, Color4B(255, 255, 255, a));
        }
    }
    return Texture::createWithImage(image, "disc");
}

// A four-pointed star: turning shows, so every particle takes the compositor's rotated path.
Texture* starTexture(int size) {
    Image image(size, size);
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = std::fabs(x + 0.5f - r) / r, dy = std::fabs(y + 0.5f - r) / r;
            float v = 1.f - std::sqrt(dx * dy) * 3.f - std::hypot(dx, dy) * 0.6f;
            auto a = static_cast<uint8_t>(v <= 0.f ? 0 : std::min(v, 1.f) * 255.f);
            image.setPixel(x, y, Color4B(255, 255, 255, a));
        }
    }
    return Texture::createWithImage(image, "star");
}

enum Shape { kDisc = 0, kStar = 1 };

struct Stage {
    // colourful: every particle its own colour (start and finish colours with variance);
    // otherwise all white, fading out.
    Stage(bool colourful, int textureSize, Shape shape) {
        Director::reset();
        Director* d = Director::getInstance();
        d->setWinSize(Size(768, 1024));
        seedRandom(3);
        Scene* scene = Scene::create();
        d->runWithScene(scene);
        texture = shape == kStar ? starTexture(textureSize) : discTexture(textureSize);
        ParticleConfig c;
        c.maxParticles = kParticlesEach;
        c.life = 2.f;
        c.lifeVar = 0.5f;
        c.speed = 160.f;
        c.speedVar = 40.f;
        c.angleVar = 180.f;
        c.gravity = Vec2(0.f, -60.f);
        c.startSize = 24.f;
        c.startSizeVar = 8.f;
        c.endSize = 8.f;
        c.startSpinVar = 180.f;
        c.endSpin = 90.f;
        c.endColor.a = 0.f;
        if (colourful) {
            c.startColor = {0.8f, 0.5f, 0.6f, 1.f};
            c.startColorVar = {0.2f, 0.3f, 0.3f, 0.f};
            c.endColor = {0.3f, 0.4f, 1.f, 0.f};
        }
        for (int i = 0; i < kEmitters; ++i) {
            ParticleSystem* p = ParticleSystem::createWithConfig(c, texture.get());
            p->setPosition(128.f + 128.f * i, 200.f + 150.f * i);
            p->setEmissionRate(kParticlesEach / 1.5f);  // keeps the emitters full
            scene->addChild(p);
            emitters.push_back(p);
        }
        frame = Texture::createBlank(768, 1024);
        for (int i = 0; i < 180; ++i) d->tick(kStep);  // 3 s: every emitter at its full load
    }
    ~Stage() {
        emitters.clear();
        Director::reset();
        AutoreleasePool::drain();
    }
    size_t live() const {
        size_t n = 0;
        for (const RefPtr<ParticleSystem>& p : emitters) n += p->getParticleCount();
        return n;
    }

    RefPtr<Texture> texture;
    RefPtr<Texture> frame;
    std::vector<RefPtr<ParticleSystem>> emitters;
};

// Args: colourful (0 or 1), texture size, shape (0 disc, 1 star).
void BM_UpdateAndDraw(benchmark::State& state) {
    Stage stage(state.range(0) != 0, static_cast<int>(state.range(1)), Shape(state.range(2)));
    Director* d = Director::getInstance();
    for (auto _ : state) {
        d->tick(kStep);
        d->drawFrame(*stage.frame);
    }
    state.counters["particles"] = static_cast<double>(stage.live());
}
BENCHMARK(BM_UpdateAndDraw)
    ->Args({0, 16, kDisc})
    ->Args({1, 16, kDisc})
    ->Args({0, 16, kStar})
    ->ArgNames({"colourful", "texture", "star"})
    ->Unit(benchmark::kMillisecond);

void BM_UpdateOnly(benchmark::State& state) {
    Stage stage(false, 16, kDisc);
    Director* d = Director::getInstance();
    for (auto _ : state) d->tick(kStep);
    state.counters["particles"] = static_cast<double>(stage.live());
}
BENCHMARK(BM_UpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_DrawOnly(benchmark::State& state) {
    Stage stage(state.range(0) != 0, static_cast<int>(state.range(1)), Shape(state.range(2)));
    Director* d = Director::getInstance();
    for (auto _ : state) d->drawFrame(*stage.frame);
    state.counters["particles"] = static_cast<double>(stage.live());
}
BENCHMARK(BM_DrawOnly)
    ->Args({0, 16, kDisc})
    ->Args({1, 16, kDisc})
    ->Args({0, 64, kDisc})
    ->Args({1, 64, kDisc})
    ->Args({0, 16, kStar})
    ->Args({1, 16, kStar})
    ->ArgNames({"colourful", "texture", "star"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
