// One frame of a busy room: a 768 x 1024 target, a full-screen background, a 500 x 600 face with
// eight mostly transparent paint layers, and thirty 100 x 120 tools on the desk, five of them
// turned. Three ways to draw it:
//   SceneFrame     - the scene graph: Node::visit, Sprite::draw and the compositor, as the game
//   does; CompositorOnly - the same draws straight into the compositor (no nodes); PixmanFloor    -
//   plain pixman composites of the same pictures at the same places, transforms
//                    and boxes worked out beforehand: what the pixels cost on their own.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kW = 768, kH = 1024;

Texture* makeBackground() {
    Image img(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            img.setPixel(x, y,
                         Color4B(uint8_t(200 + x % 40), uint8_t(180 + y % 60), uint8_t(220), 255));
    return Texture::createWithImage(img);
}

// An opaque oval on transparent ground.
Texture* makeFace() {
    Image img(500, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 500; ++x) {
            double dx = (x - 250) / 240.0, dy = (y - 300) / 290.0;
            if (dx * dx + dy * dy <= 1.0) img.setPixel(x, y, Color4B(250, 220, 200, 255));
        }
    return Texture::createWithImage(img);
}

// A paint layer: transparent but for one soft blob (about 5% of the pixels).
Texture* makeLayer(int i) {
    Image img(500, 600);
    int cx = 100 + (i % 4) * 100, cy = 150 + (i / 4) * 250, r = 55;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            double d = std::hypot(x - cx, y - cy);
            if (d <= r)
                img.setPixel(x, y, Color4B(uint8_t(40 * i), 80, 160, uint8_t(200 * (1 - d / r))));
        }
    return Texture::createWithImage(img);
}

// A tool: an opaque rounded body with a soft rim.
Texture* makeTool(int i) {
    Image img(100, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 100; ++x) {
            double dx = (x - 50) / 48.0, dy = (y - 60) / 58.0;
            double d = dx * dx + dy * dy;
            if (d <= 1.0)
                img.setPixel(x, y,
                             Color4B(uint8_t(30 * i), 120, uint8_t(255 - 7 * i),
                                     uint8_t(d > 0.85 ? 128 : 255)));
        }
    return Texture::createWithImage(img);
}

// What to draw, in drawing order: a texture, where its centre goes (world, y up) and its turn.
struct Placement {
    RefPtr<Texture> texture;
    float x, y, rotation;
};

std::vector<Placement> roomLayout() {
    std::vector<Placement> out;
    out.push_back({makeBackground(), kW / 2.f, kH / 2.f, 0});
    out.push_back({makeFace(), kW / 2.f, 600, 0});
    for (int i = 0; i < 8; ++i) out.push_back({makeLayer(i), kW / 2.f, 600, 0});
    for (int i = 0; i < 30; ++i) {
        float x = 70.f + (i % 6) * 125.f, y = 70.f + (i / 6) * 60.f;
        float turn = i % 6 == 5 ? 15.f * (i / 6 + 1) : 0.f;  // five of them turned
        out.push_back({makeTool(i), x, y, turn});
    }
    return out;
}

const AffineTransform kWorldToFrame{1, 0, 0, -1, 0, static_cast<float>(kH)};

// Texel to frame pixel for a picture centred at (x, y), turned clockwise.
AffineTransform texelToFrame(const Placement& p) {
    float w = static_cast<float>(p.texture->width()), h = static_cast<float>(p.texture->height());
    AffineTransform texelToLocal{1, 0, 0, -1, 0, h};
    return kWorldToFrame * AffineTransform::translation(p.x, p.y) *
           AffineTransform::rotationClockwise(p.rotation) *
           AffineTransform::translation(-w / 2, -h / 2) * texelToLocal;
}

void SceneFrame(benchmark::State& state) {
    std::vector<Placement> layout = roomLayout();
    RefPtr<Node> root = Node::create();
    for (size_t i = 0; i < layout.size(); ++i) {
        const Placement& p = layout[i];
        Sprite* s = Sprite::createWithTexture(p.texture.get());
        s->setPosition(p.x, p.y);
        s->setRotation(p.rotation);
        root->addChild(s, static_cast<int>(i));
    }
    RefPtr<Texture> frame = Texture::createBlank(kW, kH);
    AutoreleasePool::drain();
    size_t draws = 0;
    for (auto _ : state) {
        Compositor c(*frame);
        c.clear(Color4B(0, 0, 0, 255));
        root->visit(c, kWorldToFrame, InheritedLook{});
        draws = c.drawCount();
        benchmark::DoNotOptimize(pixman_image_get_data(frame->pixmanImage()));
    }
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(SceneFrame)->Unit(benchmark::kMillisecond);

void CompositorOnly(benchmark::State& state) {
    std::vector<Placement> layout = roomLayout();
    std::vector<AffineTransform> transforms;
    for (const Placement& p : layout) transforms.push_back(texelToFrame(p));
    RefPtr<Texture> frame = Texture::createBlank(kW, kH);
    AutoreleasePool::drain();
    for (auto _ : state) {
        Compositor c(*frame);
        c.clear(Color4B(0, 0, 0, 255));
        for (size_t i = 0; i < layout.size(); ++i)
            c.drawTexture(*layout[i].texture, transforms[i], {}, 255, Color3B::white());
        benchmark::DoNotOptimize(pixman_image_get_data(frame->pixmanImage()));
    }
}
BENCHMARK(CompositorOnly)->Unit(benchmark::kMillisecond);

void PixmanFloor(benchmark::State& state) {
    std::vector<Placement> layout = roomLayout();
    RefPtr<Texture> frame = Texture::createBlank(kW, kH);
    pixman_image_t* dst = frame->pixmanImage();
    // Everything worked out once: the destination box of each picture and, for the turned
    // ones, their own pixman image with its inverse transform and bilinear filter.
    struct Draw {
        pixman_image_t* src;
        bool own;
        int x, y, w, h;
    };
    std::vector<Draw> draws;
    for (const Placement& p : layout) {
        int tw = p.texture->width(), th = p.texture->height();
        if (p.rotation == 0) {
            int x = static_cast<int>(p.x) - tw / 2, y = kH - static_cast<int>(p.y) - th / 2;
            draws.push_back({p.texture->pixmanImage(), false, x, y, tw, th});
            continue;
        }
        AffineTransform m = texelToFrame(p);
        Rect box = m.apply(Rect(0, 0, static_cast<float>(tw), static_cast<float>(th)));
        int x0 = static_cast<int>(std::floor(box.getMinX())),
            y0 = static_cast<int>(std::floor(box.getMinY()));
        int x1 = static_cast<int>(std::ceil(box.getMaxX())),
            y1 = static_cast<int>(std::ceil(box.getMaxY()));
        AffineTransform inv = m.inverted();
        // Rebased on the box corner, as the composite below starts at source (0, 0).
        Vec2 corner = inv.apply(Vec2(static_cast<float>(x0), static_cast<float>(y0)));
        pixman_transform_t t = {{{pixman_double_to_fixed(inv.a), pixman_double_to_fixed(inv.c),
                                  pixman_double_to_fixed(corner.x)},
                                 {pixman_double_to_fixed(inv.b), pixman_double_to_fixed(inv.d),
                                  pixman_double_to_fixed(corner.y)},
                                 {0, 0, pixman_fixed_1}}};
        pixman_image_t* img = pixman_image_create_bits(
            PIXMAN_a8r8g8b8, tw, th, pixman_image_get_data(p.texture->pixmanImage()),
            pixman_image_get_stride(p.texture->pixmanImage()));
        pixman_image_set_transform(img, &t);
        pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        draws.push_back({img, true, x0, y0, x1 - x0, y1 - y0});
    }
    pixman_color_t black{0, 0, 0, 0xffff};
    pixman_box32_t all{0, 0, kW, kH};
    for (auto _ : state) {
        pixman_image_fill_boxes(PIXMAN_OP_SRC, dst, &black, 1, &all);
        for (const Draw& d : draws)
            pixman_image_composite32(PIXMAN_OP_OVER, d.src, nullptr, dst, 0, 0, 0, 0, d.x, d.y, d.w,
                                     d.h);
        benchmark::DoNotOptimize(pixman_image_get_data(dst));
    }
    for (const Draw& d : draws)
        if (d.own) pixman_image_unref(d.src);
}
BENCHMARK(PixmanFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
