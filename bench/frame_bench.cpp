// One frame of every screen of the game, at 768 x 1024, 1536 x 2048 and 1080 x 2400 (a common
// phone), four ways:
//   compositor - Director::drawFrame into a window-sized texture, as the game draws, the scene
//                frozen;
//   floor      - plain pixman composites of the same pictures: the tree is walked once to collect
//                each picture's texture, transform, opacity and tint, the boxes, inverse
//                transforms and opacity masks are worked out beforehand, and the timed loop is
//                nothing but pixman_image_composite32 calls;
//   sdl        - SDL2's software renderer on an SDL_Surface drawing the same pictures (textures
//                uploaded once, SDL_RenderCopyExF with the same rectangles, turn, flip, alpha
//                and colour);
//   live       - the game's loop, a tick and then the frame, with the scene moving on;
//   lazy       - the same loop drawing only when the director says the picture may have
//                changed (Director::drawFrameIfChanged), as the window loop does;
//   check      - that question alone, asked of the frozen scene (a walk of its tree).
// Each screen is built, then its intro settles for 4 s of 1/60 s ticks; the scene is then frozen
// so that the first three draw the same pictures. Beside them, the time to build a screen and
// draw its first frame, with the texture cache emptied first (cold) and with it full (warm), and
// for the 60 frames after the intro: how many were the same picture as the one before, how many
// the director skipped, and how many of those it should not have (a skipped frame whose picture
// differs from the one drawn in full: must be 0).
//
// The rooms register themselves in shell/Rooms.cpp; a screen whose room has not registered is
// skipped with a note, and is picked up as soon as it registers.
//
// The asset folder is $SALON_ASSETS, else the "assets" folder beside the benchmark's build folder
// (build/bench/frame_bench reads build/assets). $FRAME_BENCH_SHOTS=DIR writes each frozen frame
// as drawn by the three, for a look; $FRAME_BENCH_PROFILE=1 lists the pictures each frame spends
// its time on, drawn one by one by the floor and by the compositor.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/io/SkeletonData.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "host/RecordingHost.h"
#include "services/GameData.h"
#include "shell/GameScene.h"
#include "shell/GameSceneRooms.h"
#include "shell/LogoMediator.h"
#include "shell/StartScene.h"

using namespace engine;

namespace {

constexpr float kStep = 1.f / 60.f;
constexpr int kSettleTicks = 240;  // 4 s: every screen's intro is over by then

// ---------------------------------------------------------------- the screens

struct Screen {
    const char* name;
    int house;  // -1 title, -2 photo screen over a room, -3 logo, else the room host's house
};

// The logo hands over to the title after 1.5 s, so it has a build time but no settled frame.
const Screen kScreens[] = {
    {"logo", -3},
    {"title", -1},
    {"street", HOUSE_STREET},
    {"spa", HOUSE_SPA},
    {"makeup", HOUSE_MAKEUP},
    {"dressup", HOUSE_DRESSUP},
    {"show", HOUSE_SHOW},
    {"photo", -2},
};

struct WindowSize {
    int w, h;
};
const WindowSize kSizes[] = {{768, 1024}, {1536, 2048}, {1080, 2400}};

bool houseRegistered(int house) {
    return static_cast<bool>(RoomRegistry::find(house));
}

// The room the photo screen is opened over: the first that exists, the make-up room first.
int photoHouse() {
    for (int house : {HOUSE_MAKEUP, HOUSE_SPA, HOUSE_DRESSUP, HOUSE_SHOW, HOUSE_STREET})
        if (houseRegistered(house)) return house;
    return -1;
}

// Empty when the screen can be built, else why not.
std::string whyMissing(const Screen& screen) {
    if (screen.house == -1 || screen.house == -3) return {};
    if (screen.house == -2) {
        houseRegistered(HOUSE_STREET);  // makes the rooms register their links
        if (!RoomRegistry::links().createPrintScreen)
            return "the photo screen is not registered (RoomRegistry::links().createPrintScreen)";
        if (photoHouse() < 0) return "no room is registered to open the photo screen over";
        return {};
    }
    if (!houseRegistered(screen.house))
        return "house " + std::to_string(screen.house) +
               " has no room registered in shell/Rooms.cpp";
    return {};
}

Scene* buildScene(const Screen& screen) {
    if (screen.house == -3) return LogoMediator::createScene();
    if (screen.house == -1) return StartScene::createScene(false);
    if (screen.house == -2) return GameScene::createScene(photoHouse(), false);
    return GameScene::createScene(screen.house, false);
}

void ticks(int count) {
    Director* director = Director::getInstance();
    for (int i = 0; i < count; ++i) director->tick(kStep);
}

// A fresh director with the screen running and its intro settled.
void startScreen(const Screen& screen, WindowSize size) {
    Director::reset();
    seedRandom(1);  // the same petals and sparks every run
    Director* director = Director::getInstance();
    director->setWinSize(Size(static_cast<float>(size.w), static_cast<float>(size.h)));
    director->runWithScene(buildScene(screen));
    AutoreleasePool::drain();
    ticks(kSettleTicks);
    if (screen.house == -2) {
        // As the menu's photo button does: beside the room host, in the running scene.
        if (Node* photo = RoomRegistry::links().createPrintScreen())
            director->getRunningScene()->addChild(photo, 100);
        ticks(60);
    }
}

// ---------------------------------------------------------------- collecting the pictures

struct DrawItem {
    bool fill = false;
    RefPtr<Texture> texture;
    AffineTransform m;  // texels of the whole texture (v down) to frame pixels (y down)
    PixelRect rect;
    Size size;  // fill: the quad's size, with m mapping it
    Color4B color;
    uint8_t opacity = 255;
    Color3B tint = Color3B::white();
};

struct Collected {
    std::vector<DrawItem> items;
    size_t particles = 0;      // drawn at their emitter's mean size and start colour
    size_t clippingViews = 0;  // scroll views whose clip the floor and SDL do not apply
};

// The same walk as Node::visit: visibility, z-order, opacity and colour with their cascade.
void collect(Node* node, const AffineTransform& parentToTarget, const InheritedLook& inherited,
             Size target, Collected& out) {
    if (!node->isVisible()) return;
    AffineTransform toTarget = parentToTarget * node->getNodeToParentTransform();
    uint8_t opacity = static_cast<uint8_t>(node->getOpacity() * inherited.opacity / 255);
    Color3B own = node->getColor();
    Color3B color(static_cast<uint8_t>(own.r * inherited.color.r / 255),
                  static_cast<uint8_t>(own.g * inherited.color.g / 255),
                  static_cast<uint8_t>(own.b * inherited.color.b / 255));
    InheritedLook forChildren;
    forChildren.opacity = node->isCascadeOpacityEnabled() ? opacity : inherited.opacity;
    forChildren.color = node->isCascadeColorEnabled() ? color : inherited.color;
    if (auto* view = dynamic_cast<ScrollView*>(node); view && view->isClippingToBounds())
        ++out.clippingViews;

    auto drawOwn = [&] {
        if (opacity == 0) return;
        if (auto* sprite = dynamic_cast<Sprite*>(node)) {
            Texture* texture = sprite->getTexture();
            PixelRect rect = sprite->getTextureRect();
            Size size = sprite->getContentSize();
            if (!texture || rect.empty() || size.width <= 0.f || size.height <= 0.f) return;
            float sx = size.width / static_cast<float>(rect.w);
            float sy = size.height / static_cast<float>(rect.h);
            bool fx = sprite->isFlippedX(), fy = sprite->isFlippedY();
            AffineTransform texelToLocal{fx ? -sx : sx,
                                         0.f,
                                         0.f,
                                         fy ? sy : -sy,
                                         fx ? size.width + rect.x * sx : -rect.x * sx,
                                         fy ? -rect.y * sy : size.height + rect.y * sy};
            DrawItem item;
            item.texture = texture;
            item.m = toTarget * texelToLocal;
            item.rect = rect;
            item.opacity = opacity;
            item.tint = color;
            out.items.push_back(item);
        } else if (auto* layer = dynamic_cast<ColorLayer*>(node)) {
            DrawItem item;
            item.fill = true;
            item.m = toTarget;
            item.size = layer->getContentSize();
            item.color = Color4B(color, 255);
            item.opacity = opacity;
            out.items.push_back(item);
        } else if (auto* particles = dynamic_cast<ParticleSystem*>(node)) {
            Texture* texture = particles->getTexture();
            if (!texture || texture->width() <= 0) return;
            const ParticleConfig& config = particles->getConfig();
            float size = config.endSize >= 0.f ? (config.startSize + config.endSize) / 2.f
                                               : config.startSize;
            const AffineTransform texelToUnit{1.f / texture->width(),   0.f,   0.f,
                                              -1.f / texture->height(), -0.5f, 0.5f};
            for (Vec2 p : particles->particlePositions()) {
                Vec2 centre = toTarget.apply(p);
                if (centre.x < -size || centre.y < -size || centre.x > target.width + size ||
                    centre.y > target.height + size)
                    continue;
                DrawItem item;
                item.texture = texture;
                item.m = toTarget * AffineTransform::translation(p.x, p.y) *
                         AffineTransform::scaling(size, size) * texelToUnit;
                item.rect = {0, 0, texture->width(), texture->height()};
                item.opacity = static_cast<uint8_t>(
                    std::clamp(config.startColor.a, 0.f, 1.f) * opacity + 0.5f);
                item.tint = Color3B(
                    static_cast<uint8_t>(std::clamp(config.startColor.r, 0.f, 1.f) * color.r),
                    static_cast<uint8_t>(std::clamp(config.startColor.g, 0.f, 1.f) * color.g),
                    static_cast<uint8_t>(std::clamp(config.startColor.b, 0.f, 1.f) * color.b));
                out.items.push_back(item);
                ++out.particles;
            }
        } else if (auto* skeleton = dynamic_cast<SkeletonAnimation*>(node)) {
            const SkeletonData* data = skeleton->getSkeletonData();
            if (!data) return;
            const std::vector<AffineTransform>& world = skeleton->getBoneWorldTransforms();
            for (const SlotData& slot : data->slots()) {
                if (slot.setupAttachment < 0) continue;
                const RegionAttachment& att =
                    slot.attachments[static_cast<size_t>(slot.setupAttachment)];
                if (!att.texture || att.texture->width() == 0) continue;
                if (static_cast<size_t>(slot.bone) >= world.size()) continue;
                DrawItem item;
                item.texture = att.texture;
                item.m = toTarget * world[static_cast<size_t>(slot.bone)] * att.texelToBone;
                item.rect = att.region.pageRect();
                item.opacity = opacity;
                item.tint = color;
                out.items.push_back(item);
            }
        }
    };

    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collect(children[i], toTarget, forChildren, target, out);
    drawOwn();
    for (; i < children.size(); ++i) collect(children[i], toTarget, forChildren, target, out);
}

// ---------------------------------------------------------------- the pixman floor

class PixmanFloor {
  public:
    PixmanFloor(const Collected& scene, pixman_image_t* target) : target_(target) {
        int tw = pixman_image_get_width(target), th = pixman_image_get_height(target);
        for (const DrawItem& item : scene.items) prepare(item, tw, th);
    }
    ~PixmanFloor() {
        for (Draw& d : draws_) {
            if (d.src) pixman_image_unref(d.src);
            if (d.mask) pixman_image_unref(d.mask);
        }
        for (auto& [key, image] : tinted_) pixman_image_unref(image);
    }
    PixmanFloor(const PixmanFloor&) = delete;
    PixmanFloor& operator=(const PixmanFloor&) = delete;

    void draw() {
        pixman_color_t black{0, 0, 0, 0xffff};
        pixman_box32_t all{0, 0, pixman_image_get_width(target_), pixman_image_get_height(target_)};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, target_, &black, 1, &all);
        for (const Draw& d : draws_) {
            if (d.fill) {
                pixman_box32_t b{d.x, d.y, d.x + d.w, d.y + d.h};
                pixman_image_fill_boxes(PIXMAN_OP_OVER, target_, &d.color, 1, &b);
            } else {
                pixman_image_composite32(PIXMAN_OP_OVER, d.src, d.mask, target_, d.srcX, d.srcY, 0,
                                         0, d.x, d.y, d.w, d.h);
            }
        }
    }
    size_t count() const { return draws_.size(); }

    // Each draw alone, best of rounds, in microseconds, with what it draws: for finding the
    // pictures a frame spends its time on.
    void profile(const std::string& title) const {
        struct Row {
            double us;
            const Draw* d;
        };
        std::vector<Row> rows;
        for (const Draw& d : draws_) {
            double best = 1e30;
            for (int round = 0; round < 20; ++round) {
                auto start = std::chrono::steady_clock::now();
                if (d.fill) {
                    pixman_box32_t b{d.x, d.y, d.x + d.w, d.y + d.h};
                    pixman_image_fill_boxes(PIXMAN_OP_OVER, target_, &d.color, 1, &b);
                } else {
                    pixman_image_composite32(PIXMAN_OP_OVER, d.src, d.mask, target_, d.srcX, d.srcY,
                                             0, 0, d.x, d.y, d.w, d.h);
                }
                std::chrono::duration<double, std::micro> took =
                    std::chrono::steady_clock::now() - start;
                best = std::min(best, took.count());
            }
            rows.push_back({best, &d});
        }
        double total = 0;
        for (const Row& r : rows) total += r.us;
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.us > b.us; });
        std::fprintf(stderr, "%s: %zu draws, %.0f us in all\n", title.c_str(), rows.size(), total);
        for (size_t i = 0; i < rows.size() && i < 12; ++i) {
            const Draw& d = *rows[i].d;
            std::fprintf(stderr, "  %7.0f us  %4d x %-4d %-10s %s\n", rows[i].us, d.w, d.h,
                         d.what.c_str(), d.name.c_str());
        }
    }

  private:
    struct Draw {
        bool fill = false;
        pixman_color_t color{};
        pixman_image_t* src = nullptr;
        pixman_image_t* mask = nullptr;
        int srcX = 0, srcY = 0, x = 0, y = 0, w = 0, h = 0;
        std::string name, what;  // for profile()
    };

    static uint16_t wide(uint32_t v) { return static_cast<uint16_t>(v * 257); }

    // The texture's pixels with the tint applied once, shared by every draw of that pair.
    pixman_image_t* pixelsFor(const Texture& texture, Color3B tint) {
        if (tint.isWhite()) return texture.pixmanImage();
        auto key = std::make_pair(&texture, (tint.r << 16) | (tint.g << 8) | tint.b);
        auto found = tinted_.find(key);
        if (found != tinted_.end()) return found->second;
        int w = texture.width(), h = texture.height();
        pixman_image_t* out = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_SRC, texture.pixmanImage(), nullptr, out, 0, 0, 0, 0, 0,
                                 0, w, h);
        auto* px = pixman_image_get_data(out);
        int stride = pixman_image_get_stride(out) / 4;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t& p = px[y * stride + x];
                uint32_t r = ((p >> 16) & 0xff) * tint.r / 255,
                         g = ((p >> 8) & 0xff) * tint.g / 255, b = (p & 0xff) * tint.b / 255;
                p = (p & 0xff000000u) | (r << 16) | (g << 8) | b;
            }
        tinted_.emplace(key, out);
        return out;
    }

    void prepare(const DrawItem& item, int tw, int th) {
        // Frame pixels the quad's bounding box covers.
        double w = item.fill ? item.size.width : item.rect.w;
        double h = item.fill ? item.size.height : item.rect.h;
        double ox = item.fill ? 0 : item.rect.x, oy = item.fill ? 0 : item.rect.y;
        const AffineTransform& m = item.m;
        double xs[4], ys[4];
        double cx[4] = {ox, ox + w, ox + w, ox}, cy[4] = {oy, oy, oy + h, oy + h};
        for (int i = 0; i < 4; ++i) {
            xs[i] = m.a * cx[i] + m.c * cy[i] + m.tx;
            ys[i] = m.b * cx[i] + m.d * cy[i] + m.ty;
        }
        int x0 = static_cast<int>(std::floor(*std::min_element(xs, xs + 4) + 1e-3));
        int y0 = static_cast<int>(std::floor(*std::min_element(ys, ys + 4) + 1e-3));
        int x1 = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4) - 1e-3));
        int y1 = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4) - 1e-3));
        x0 = std::clamp(x0, 0, tw), x1 = std::clamp(x1, 0, tw);
        y0 = std::clamp(y0, 0, th), y1 = std::clamp(y1, 0, th);
        if (x1 <= x0 || y1 <= y0) return;

        Draw d;
        d.x = x0, d.y = y0, d.w = x1 - x0, d.h = y1 - y0;
        d.name = item.fill ? "colour layer" : item.texture->path();
        d.what = item.fill ? "fill" : "copy";
        uint32_t alpha = item.opacity;
        if (item.fill) {
            alpha = alpha * item.color.a / 255;
            d.fill = true;
            d.color = {wide(item.color.r * alpha / 255), wide(item.color.g * alpha / 255),
                       wide(item.color.b * alpha / 255), wide(alpha)};
            draws_.push_back(d);
            return;
        }
        pixman_image_t* pixels = pixelsFor(*item.texture, item.tint);
        int stride = pixman_image_get_stride(pixels);
        auto* first = reinterpret_cast<uint8_t*>(pixman_image_get_data(pixels)) +
                      static_cast<size_t>(item.rect.y) * stride +
                      static_cast<size_t>(item.rect.x) * 4;
        d.src = pixman_image_create_bits(PIXMAN_a8r8g8b8, item.rect.w, item.rect.h,
                                         reinterpret_cast<uint32_t*>(first), stride);
        // Sub-rect texel to frame pixel.
        double a = m.a, b = m.b, c = m.c, dd = m.d;
        double tx = m.a * ox + m.c * oy + m.tx, ty = m.b * ox + m.d * oy + m.ty;
        bool translation = std::fabs(a - 1) < 1e-3 && std::fabs(dd - 1) < 1e-3 &&
                           std::fabs(b) < 1e-3 && std::fabs(c) < 1e-3 &&
                           std::fabs(tx - std::nearbyint(tx)) < 1e-3 &&
                           std::fabs(ty - std::nearbyint(ty)) < 1e-3;
        if (translation) {
            d.srcX = x0 - static_cast<int>(std::nearbyint(tx));
            d.srcY = y0 - static_cast<int>(std::nearbyint(ty));
        } else {
            double det = a * dd - b * c;
            if (std::fabs(det) < 1e-9) {
                pixman_image_unref(d.src);
                return;
            }
            double ia = dd / det, ib = -b / det, ic = -c / det, id = a / det;
            double itx = (c * ty - dd * tx) / det, ity = (b * tx - a * ty) / det;
            double cornerX = ia * x0 + ic * y0 + itx, cornerY = ib * x0 + id * y0 + ity;
            pixman_transform_t t = {{{pixman_double_to_fixed(ia), pixman_double_to_fixed(ic),
                                      pixman_double_to_fixed(cornerX)},
                                     {pixman_double_to_fixed(ib), pixman_double_to_fixed(id),
                                      pixman_double_to_fixed(cornerY)},
                                     {0, 0, pixman_fixed_1}}};
            pixman_image_set_transform(d.src, &t);
            pixman_image_set_filter(d.src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            // Upright pictures keep their edge texels out to the box (a stretched 1 x 1 picture
            // stays solid); turned ones fade into transparency at their outline.
            if (std::fabs(b) + std::fabs(c) < 1e-3)
                pixman_image_set_repeat(d.src, PIXMAN_REPEAT_PAD);
            char what[32];
            std::snprintf(what, sizeof what, "%s%.2f",
                          std::fabs(b) + std::fabs(c) > 1e-3 ? "turn" : "scale", std::hypot(a, b));
            d.what = what;
        }
        if (alpha < 255) {
            pixman_color_t fade{0, 0, 0, wide(alpha)};
            d.mask = pixman_image_create_solid_fill(&fade);
        }
        draws_.push_back(d);
    }

    pixman_image_t* target_;
    std::vector<Draw> draws_;
    std::map<std::pair<const Texture*, int>, pixman_image_t*> tinted_;
};

// Each collected picture drawn alone through our compositor, best of rounds, as profile() does.
void profileCompositor(const Collected& scene, Texture& target, const std::string& title) {
    struct Row {
        double us;
        const DrawItem* item;
    };
    std::vector<Row> rows;
    Compositor c(target);
    for (const DrawItem& item : scene.items) {
        double best = 1e30;
        for (int round = 0; round < 20; ++round) {
            auto start = std::chrono::steady_clock::now();
            if (item.fill)
                c.fillQuad(item.m, item.size, item.color, item.opacity);
            else
                c.drawTexture(*item.texture, item.m, item.rect, item.opacity, item.tint);
            std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            best = std::min(best, took.count());
        }
        rows.push_back({best, &item});
    }
    double total = 0;
    for (const Row& r : rows) total += r.us;
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.us > b.us; });
    std::fprintf(stderr, "%s: %zu draws, %.0f us in all\n", title.c_str(), rows.size(), total);
    for (size_t i = 0; i < rows.size() && i < 12; ++i) {
        const DrawItem& d = *rows[i].item;
        bool opaque = false;
        if (!d.fill) {
            Image pixels = d.texture->toImage();
            opaque = true;
            for (size_t k = 3;
                 k < static_cast<size_t>(pixels.width()) * pixels.height() * 4 && opaque; k += 4)
                opaque = pixels.data()[k] == 255;
        }
        double fx = d.m.tx - std::floor(d.m.tx), fy = d.m.ty - std::floor(d.m.ty);
        std::fprintf(stderr, "  %7.0f us  scale %.2f turn %6.1f opacity %3d at +%.2f +%.2f %s %s\n",
                     rows[i].us, std::hypot(d.m.a, d.m.b), std::atan2(d.m.b, d.m.a) * 180 / M_PI,
                     d.opacity, fx, fy, opaque ? "opaque" : "alpha",
                     d.fill ? "colour layer" : d.texture->path().c_str());
    }
}

// ---------------------------------------------------------------- SDL2's software renderer

class SdlSoftware {
  public:
    SdlSoftware(const Collected& scene, int w, int h) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) {
            error_ = SDL_GetError();
            return;
        }
        for (const DrawItem& item : scene.items) prepare(item);
    }
    ~SdlSoftware() {
        for (auto& [texture, sdl] : textures_) SDL_DestroyTexture(sdl);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    SdlSoftware(const SdlSoftware&) = delete;
    SdlSoftware& operator=(const SdlSoftware&) = delete;

    const std::string& error() const { return error_; }

    void draw() {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        for (const Draw& d : draws_) {
            if (!d.texture) {
                SDL_SetRenderDrawColor(renderer_, d.color.r, d.color.g, d.color.b, d.alpha);
                SDL_RenderFillRectF(renderer_, &d.dst);
                continue;
            }
            SDL_SetTextureAlphaMod(d.texture, d.alpha);
            SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
            SDL_RenderCopyExF(renderer_, d.texture, &d.src, &d.dst, d.angle, nullptr, d.flip);
        }
        SDL_RenderPresent(renderer_);  // the software renderer runs its queued commands here
    }
    SDL_Surface* surface() const { return surface_; }

  private:
    struct Draw {
        SDL_Texture* texture = nullptr;  // nullptr: a filled rectangle
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        Color3B color;
        uint8_t alpha = 255;
    };

    // Straight-alpha ARGB, the format the software renderer blits fastest.
    SDL_Texture* textureFor(const Texture& texture) {
        auto found = textures_.find(&texture);
        if (found != textures_.end()) return found->second;
        Image rgba = texture.toImage();
        std::vector<uint32_t> argb(static_cast<size_t>(rgba.width()) * rgba.height());
        for (size_t i = 0; i < argb.size(); ++i) {
            const uint8_t* p = rgba.data() + i * 4;
            argb[i] =
                (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
        SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, rgba.width(), rgba.height());
        if (sdl) {
            SDL_UpdateTexture(sdl, nullptr, argb.data(), rgba.width() * 4);
            SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
        }
        textures_.emplace(&texture, sdl);
        return sdl;
    }

    void prepare(const DrawItem& item) {
        Draw d;
        const AffineTransform& m = item.m;
        double w = item.fill ? item.size.width : item.rect.w;
        double h = item.fill ? item.size.height : item.rect.h;
        double ox = item.fill ? 0 : item.rect.x, oy = item.fill ? 0 : item.rect.y;
        // Lengths of the two texel axes, the turn of the first, a mirror when the second is the
        // other way round; the rectangle is centred on the quad's centre.
        double ua = std::hypot(m.a, m.b), va = std::hypot(m.c, m.d);
        double centreX = m.a * (ox + w / 2) + m.c * (oy + h / 2) + m.tx;
        double centreY = m.b * (ox + w / 2) + m.d * (oy + h / 2) + m.ty;
        double det = m.a * m.d - m.b * m.c;
        d.angle = std::atan2(m.b, m.a) * 180.0 / M_PI;
        double dw = ua * w, dh = va * h;
        d.dst = {static_cast<float>(centreX - dw / 2), static_cast<float>(centreY - dh / 2),
                 static_cast<float>(dw), static_cast<float>(dh)};
        if (item.fill) {
            // The fill is drawn v up: its quad is mirrored relative to texels.
            d.color = Color3B(item.color.r, item.color.g, item.color.b);
            d.alpha = static_cast<uint8_t>(item.color.a * item.opacity / 255);
            draws_.push_back(d);
            return;
        }
        if (det < 0) d.flip = SDL_FLIP_VERTICAL;
        d.texture = textureFor(*item.texture);
        if (!d.texture) return;
        d.src = {item.rect.x, item.rect.y, item.rect.w, item.rect.h};
        d.color = item.tint;
        d.alpha = item.opacity;
        draws_.push_back(d);
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
    std::map<const Texture*, SDL_Texture*> textures_;
    std::vector<Draw> draws_;
};

// ---------------------------------------------------------------- one prepared screen

std::string assetRoot() {
    if (const char* env = std::getenv("SALON_ASSETS")) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "assets").string();
}

// Mean absolute difference per channel between two ARGB frames of one size.
double meanDifference(const uint32_t* a, const uint32_t* b, size_t count) {
    uint64_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        for (int s = 0; s < 32; s += 8)
            sum +=
                static_cast<uint64_t>(std::abs(int((a[i] >> s) & 0xff) - int((b[i] >> s) & 0xff)));
    return static_cast<double>(sum) / (count * 4.0);
}

void saveArgb(const uint32_t* px, int w, int h, int strideWords, const std::string& path) {
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = px[y * strideWords + x];
            out.setPixel(x, y, Color4B(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255));
        }
    out.savePng(path);
}

struct Prepared {
    std::string key;
    RefPtr<Texture> frame;     // the compositor's
    RefPtr<Texture> floorOut;  // the floor's
    Collected scene;
    std::unique_ptr<PixmanFloor> floor;
    std::unique_ptr<SdlSoftware> sdl;
    double unchangedFrames = 0;  // of 60 ticks after the intro, frames equal to the previous one
    double skippedFrames = 0;    // of the same 60, frames drawFrameIfChanged did not draw
    double wrongSkips = 0;       // skipped frames that were not the picture kept
    double stateWords = 0;       // the length of the draw state the check compares
    double clearSkipped = 0;     // 1 when the frozen frame's first draw covered the clear
    RefPtr<Texture> lazy;        // the frame drawFrameIfChanged keeps
    double floorDiff = 0, sdlDiff = 0;
};

Prepared& prepared() {
    static Prepared p;
    return p;
}

Prepared& prepare(const Screen& screen, WindowSize size) {
    Prepared& p = prepared();
    std::string key = std::string(screen.name) + "/" + std::to_string(size.w);
    if (p.key == key) return p;
    p = Prepared();
    startScreen(screen, size);
    Director* director = Director::getInstance();
    p.frame = Texture::createBlank(size.w, size.h);
    p.floorOut = Texture::createBlank(size.w, size.h);

    // How often the game's frame loop draws a picture it already showed.
    const size_t bytes = static_cast<size_t>(size.w) * size.h * 4;
    std::vector<uint8_t> previous(bytes);
    auto pixels = [&] {
        return reinterpret_cast<const uint8_t*>(pixman_image_get_data(p.frame->pixmanImage()));
    };
    // And how often the director knows it without looking at the pixels.
    p.lazy = Texture::createBlank(size.w, size.h);
    auto lazyPixels = [&] {
        return reinterpret_cast<const uint8_t*>(pixman_image_get_data(p.lazy->pixmanImage()));
    };
    director->drawFrame(*p.frame);
    director->drawFrameIfChanged(*p.lazy);
    std::memcpy(previous.data(), pixels(), bytes);
    int unchanged = 0, skipped = 0, wrong = 0;
    for (int i = 0; i < 60; ++i) {
        director->tick(kStep);
        if (!director->drawFrameIfChanged(*p.lazy)) {
            ++skipped;
            director->drawFrame(*p.frame);
            if (std::memcmp(lazyPixels(), pixels(), bytes) != 0) ++wrong;
        } else {
            director->drawFrame(*p.frame);
        }
        if (std::memcmp(previous.data(), pixels(), bytes) == 0) ++unchanged;
        std::memcpy(previous.data(), pixels(), bytes);
    }
    p.unchangedFrames = unchanged;
    p.skippedFrames = skipped;
    p.wrongSkips = wrong;
    {
        std::vector<uint64_t> state;
        director->getRunningScene()->appendDrawState(state);
        p.stateWords = static_cast<double>(state.size());
        Compositor probe(*p.floorOut);
        probe.clearUnlessCovered(Color4B(0, 0, 0, 255));
        Size win = director->getWinSize();
        AffineTransform toFrame{size.w / win.width,   0.f, 0.f,
                                -size.h / win.height, 0.f, static_cast<float>(size.h)};
        director->getRunningScene()->visit(probe, toFrame, InheritedLook{});
        p.clearSkipped = probe.clearSkipped() ? 1 : 0;
    }

    // Frozen from here on: the three draw this state. Drawn three times, as a resting frame is,
    // so the picture saved below comes from the compositor's copies of resting pictures.
    for (int i = 0; i < 3; ++i) director->drawFrame(*p.frame);
    Size win = director->getWinSize();
    AffineTransform worldToFrame{size.w / win.width,   0.f, 0.f,
                                 -size.h / win.height, 0.f, static_cast<float>(size.h)};
    collect(director->getRunningScene(), worldToFrame, InheritedLook{},
            Size(static_cast<float>(size.w), static_cast<float>(size.h)), p.scene);
    p.floor = std::make_unique<PixmanFloor>(p.scene, p.floorOut->pixmanImage());
    p.sdl = std::make_unique<SdlSoftware>(p.scene, size.w, size.h);
    p.floor->draw();
    if (std::getenv("FRAME_BENCH_PROFILE")) {
        p.floor->profile("floor " + key);
        profileCompositor(p.scene, *p.floorOut, "compositor " + key);
    }
    const auto* ours = pixman_image_get_data(p.frame->pixmanImage());
    const auto* floorPx = pixman_image_get_data(p.floorOut->pixmanImage());
    const size_t count = static_cast<size_t>(size.w) * size.h;
    p.floorDiff = meanDifference(ours, floorPx, count);
    if (p.sdl->error().empty()) {
        p.sdl->draw();
        SDL_Surface* s = p.sdl->surface();
        p.sdlDiff = s->pitch == size.w * 4
                        ? meanDifference(ours, static_cast<const uint32_t*>(s->pixels), count)
                        : -1;
    }
    if (const char* dir = std::getenv("FRAME_BENCH_SHOTS")) {
        std::filesystem::create_directories(dir);
        std::string base = std::string(dir) + "/" + screen.name + "-" + std::to_string(size.w);
        saveArgb(ours, size.w, size.h, size.w, base + "-compositor.png");
        saveArgb(floorPx, size.w, size.h, size.w, base + "-floor.png");
        if (p.sdl->error().empty())
            saveArgb(static_cast<const uint32_t*>(p.sdl->surface()->pixels), size.w, size.h,
                     p.sdl->surface()->pitch / 4, base + "-sdl.png");
    }
    p.key = key;
    return p;
}

void sceneCounters(benchmark::State& state, const Prepared& p) {
    state.counters["pictures"] = static_cast<double>(p.scene.items.size());
    state.counters["particles"] = static_cast<double>(p.scene.particles);
}

// ---------------------------------------------------------------- the benchmarks

void OurCompositor(benchmark::State& state, Screen screen, WindowSize size) {
    Prepared& p = prepare(screen, size);
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->drawFrame(*p.frame);
        benchmark::DoNotOptimize(pixman_image_get_data(p.frame->pixmanImage()));
    }
    sceneCounters(state, p);
    state.counters["unchanged/60"] = p.unchangedFrames;
    state.counters["skipped/60"] = p.skippedFrames;
    state.counters["wrong skips"] = p.wrongSkips;
    state.counters["clear skipped"] = p.clearSkipped;
}

// The question the window loop asks before drawing, of the frozen scene: the walk of its tree
// and the comparison with the state of the frame last drawn.
void Check(benchmark::State& state, Screen screen, WindowSize size) {
    Prepared& p = prepare(screen, size);
    Director* director = Director::getInstance();
    director->drawFrameIfChanged(*p.lazy);
    for (auto _ : state) benchmark::DoNotOptimize(director->frameNeedsDrawing(*p.lazy));
    state.counters["state words"] = p.stateWords;
}

void Floor(benchmark::State& state, Screen screen, WindowSize size) {
    Prepared& p = prepare(screen, size);
    for (auto _ : state) {
        p.floor->draw();
        benchmark::DoNotOptimize(pixman_image_get_data(p.floorOut->pixmanImage()));
    }
    sceneCounters(state, p);
    state.counters["diff"] = p.floorDiff;
}

void Sdl(benchmark::State& state, Screen screen, WindowSize size) {
    Prepared& p = prepare(screen, size);
    if (!p.sdl->error().empty()) {
        state.SkipWithError(("SDL software renderer: " + p.sdl->error()).c_str());
        return;
    }
    for (auto _ : state) {
        p.sdl->draw();
        benchmark::DoNotOptimize(p.sdl->surface()->pixels);
    }
    sceneCounters(state, p);
    state.counters["diff"] = p.sdlDiff;
}

// The game's own loop: a tick, then the frame, so moving pictures move and nothing is frozen
// (a picture that moves is resampled anew every frame). Runs last for its screen and size: it
// leaves the scene changed.
void Live(benchmark::State& state, Screen screen, WindowSize size) {
    Prepared& p = prepare(screen, size);
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->tick(kStep);
        director->drawFrame(*p.frame);
        benchmark::DoNotOptimize(pixman_image_get_data(p.frame->pixmanImage()));
    }
    p.key.clear();  // the next benchmark builds the screen afresh
}

// The window loop: a tick, then the frame only when the picture may have changed.
void Lazy(benchmark::State& state, Screen screen, WindowSize size) {
    Prepared& p = prepare(screen, size);
    Director* director = Director::getInstance();
    size_t drawn = 0, frames = 0;
    for (auto _ : state) {
        director->tick(kStep);
        drawn += director->drawFrameIfChanged(*p.lazy) ? 1 : 0;
        ++frames;
        benchmark::DoNotOptimize(pixman_image_get_data(p.lazy->pixmanImage()));
    }
    state.counters["drawn %"] = frames ? 100.0 * static_cast<double>(drawn) / frames : 0.0;
    p.key.clear();
}

// The clear that Director::drawFrame leaves out when the first picture covers the frame.
void Clear(benchmark::State& state, WindowSize size) {
    RefPtr<Texture> frame = Texture::createBlank(size.w, size.h);
    for (auto _ : state) {
        Compositor compositor(*frame);
        compositor.clear(Color4B(0, 0, 0, 255));
        benchmark::DoNotOptimize(pixman_image_get_data(frame->pixmanImage()));
    }
}

// The screen built and its first frame drawn, in a fresh director; cold empties the texture
// cache first, so every picture is read and decoded again.
void Build(benchmark::State& state, Screen screen, WindowSize size, bool cold) {
    prepared() = Prepared();
    RefPtr<Texture> frame = Texture::createBlank(size.w, size.h);
    for (auto _ : state) {
        state.PauseTiming();
        Director::reset();
        if (cold) TextureCache::instance().removeAll();
        Director* director = Director::getInstance();
        director->setWinSize(Size(static_cast<float>(size.w), static_cast<float>(size.h)));
        state.ResumeTiming();
        director->runWithScene(buildScene(screen));
        AutoreleasePool::drain();
        director->tick(kStep);
        director->drawFrame(*frame);
        benchmark::DoNotOptimize(pixman_image_get_data(frame->pixmanImage()));
    }
    state.counters["pictures cached"] = static_cast<double>(TextureCache::instance().size());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    setLogToStderr(false);
    const std::string assets = assetRoot();
    if (!std::filesystem::exists(std::filesystem::path(assets) / "pictures.json")) {
        std::fprintf(stderr,
                     "frame_bench: %s is not a generated asset folder; build the `assets` target "
                     "or set SALON_ASSETS\n",
                     assets.c_str());
        return 1;
    }
    TextureCache::instance().setAssetRoot(assets);
    Audio::get().setAssetRoot(assets);
    std::string pictures =
        (std::filesystem::temp_directory_path() / ("frame-bench-" + std::to_string(::getpid())))
            .string();
    HostBridge::install(std::make_unique<RecordingHost>(pictures));
    GameData::getInstance()->resetToDefaults();
    GameScene::installBannerHandler();

    for (const Screen& screen : kScreens) {
        if (screen.house == -3) continue;
        std::string missing = whyMissing(screen);
        if (!missing.empty()) {
            std::fprintf(stderr, "frame_bench: skipping %s: %s\n", screen.name, missing.c_str());
            continue;
        }
        for (WindowSize size : kSizes) {
            std::string at = std::string(screen.name) + "/" + std::to_string(size.w) + "x" +
                             std::to_string(size.h);
            benchmark::RegisterBenchmark(("Frame/" + at + "/compositor").c_str(), OurCompositor,
                                         screen, size)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Frame/" + at + "/floor").c_str(), Floor, screen, size)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Frame/" + at + "/sdl").c_str(), Sdl, screen, size)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Frame/" + at + "/check").c_str(), Check, screen, size)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Frame/" + at + "/live").c_str(), Live, screen, size)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Frame/" + at + "/lazy").c_str(), Lazy, screen, size)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (WindowSize size : kSizes)
        benchmark::RegisterBenchmark(
            ("Clear/" + std::to_string(size.w) + "x" + std::to_string(size.h)).c_str(), Clear, size)
            ->Unit(benchmark::kMillisecond);
    for (const Screen& screen : kScreens) {
        if (screen.house == -2 || !whyMissing(screen).empty()) continue;
        for (WindowSize size : kSizes) {
            std::string at = std::string(screen.name) + "/" + std::to_string(size.w) + "x" +
                             std::to_string(size.h);
            benchmark::RegisterBenchmark(("Build/" + at + "/cold").c_str(), Build, screen, size,
                                         true)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
            benchmark::RegisterBenchmark(("Build/" + at + "/warm").c_str(), Build, screen, size,
                                         false)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    prepared() = Prepared();
    Director::reset();
    std::error_code ec;
    std::filesystem::remove_all(pictures, ec);
    return 0;
}
