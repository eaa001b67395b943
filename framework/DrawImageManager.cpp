#include "framework/DrawImageManager.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"

using engine::Image;
using engine::Sprite;
using engine::Texture;
using engine::Vec2;

namespace {

// Line-fill brushes are this many pixels either side of the path, along the path.
constexpr float kLineHalfStep = 5.f;
// Points further out than this are far outside any picture; clamping them keeps every
// truncated coordinate inside 32 bits.
constexpr float kFarAway = 1.0e6f;
constexpr int kMaxRadius = 1 << 16;

bool isFinite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// (Only ever given finite values.)
float clampCoordinate(float v) {
    return std::min(std::max(v, -kFarAway), kFarAway);
}

// Rounds toward zero (the conversion does); kept inside 32 bits.
int32_t truncated(float v) {
    return static_cast<int32_t>(std::min(std::max(v, -2.0e9f), 2.0e9f));
}

std::string sizeText(const Image& image) {
    return std::to_string(image.width()) + " x " + std::to_string(image.height());
}

bool sameSize(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height();
}

// Decodes a picture from the asset folder; a failure is logged once per file and reason.
bool decodePicture(const std::string& fileName, Image& out) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    const std::string path = cache.fullPath(fileName);
    std::string error;
    if (out.loadPng(path, &error)) return true;
    out = Image();
    // A canvas that a sprite shows has been refused by the texture cache already, with why.
    if (cache.hasFailed(fileName)) return false;
    // The loader names the full path; the log names the picture as the game asked for it.
    if (error.compare(0, path.size() + 2, path + ": ") == 0) error.erase(0, path.size() + 2);
    engine::logOnce("DrawImageManager: cannot decode \"" + fileName + "\": " + error);
    return false;
}

// The steps i = lo .. hi (within 0 .. count - 1) whose brush centre along one axis, start + s
// with s = i or -i, can put a brush of half-extent `half` over the range [low, high]. Steps
// outside change no pixel, so leaving them out only saves time on absurdly long moves.
void stepsNear(float start, bool forward, long long count, float half, float low, float high,
               long long& lo, long long& hi) {
    const double margin = static_cast<double>(half) + 1.0;
    const double from = low - margin, to = high + margin;  // wanted centres
    double a, b;
    if (forward) {
        a = from - start;
        b = to - start;
    } else {
        a = start - to;
        b = start - from;
    }
    lo = std::max<long long>(0, static_cast<long long>(std::floor(a)) - 1);
    hi = std::min<long long>(count - 1, static_cast<long long>(std::ceil(b)) + 1);
}

}  // namespace

DrawImageManager* DrawImageManager::getInstance() {
    // Never released: the canvases must outlive every room.
    static DrawImageManager* instance = new DrawImageManager();
    return instance;
}

// ---------------------------------------------------------------- stroke

void DrawImageManager::setDrawImage(Sprite* sprite, const std::string& targetFile,
                                    const std::string& sourceFile, DRAWTYPE type, int radius,
                                    bool lineFill) {
    if (isDrawing()) onEndTouch();
    if (!sprite) {
        engine::logOnce("DrawImageManager: no sprite shows \"" + targetFile +
                        "\"; the stroke with \"" + sourceFile + "\" is not started");
        return;
    }
    lineFill_ = lineFill;
    brushRadius_ = std::clamp(radius, 0, kMaxRadius);
    if (brushRadius_ != radius)
        engine::logOnce("DrawImageManager: brush radius " + std::to_string(radius) + " for \"" +
                        targetFile + "\" is out of range; using " + std::to_string(brushRadius_));
    drawType_ = type;
    sourceImage_ = picture(sourceFile);
    sourceFileName_ = sourceFile;

    if (type == DRAWTYPE_LAYER) {
        // The stroke is painted on a fresh copy shown by an overlay that exactly covers the
        // sprite; it joins the canvas when the finger lifts.
        Sprite* overlay = Sprite::create(targetFile);
        overlay->setAnchorPoint(Vec2(0.f, 0.f));
        overlay->setPosition(0.f, 0.f);
        sprite->addChild(overlay);
        overlay_ = overlay;
        layerParent_ = sprite;
        freshImage_ = std::make_unique<Image>(*picture(targetFile));
        targetImage_ = freshImage_.get();
        targetSprite_ = overlay;
    } else {
        targetImage_ = getDrawImageIcon(targetFile);
        targetSprite_ = sprite;
    }
    targetFileName_ = targetFile;
    hasLastPoint_ = false;
    rects_.clear();
    changed_.clear();

    if (!sourceImage_->empty() && !targetImage_->empty() && !sameSize(*sourceImage_, *targetImage_))
        engine::logOnce("DrawImageManager: source \"" + sourceFile + "\" is " +
                        sizeText(*sourceImage_) + " but canvas \"" + targetFile + "\" is " +
                        sizeText(*targetImage_) + "; only the pixels both have are painted");

    // Show the canvas from the very start of the stroke.
    dirty_ = true;
    refillTexture_ = true;
    addSpriteTexture();
}

void DrawImageManager::onBeganTouch(Vec2 point) {
    if (!isDrawing()) return;
    lastPoint_ = point;
    hasLastPoint_ = true;
    decodePointVector(point);
    applyQueue();
    addSpriteTexture();
}

void DrawImageManager::onMovedTouch(Vec2 point) {
    if (!isDrawing()) return;
    decodePointVector(point);
    if (lineFill_ && hasLastPoint_) queueLineFill(lastPoint_, point);
    applyQueue();
    lastPoint_ = point;
    hasLastPoint_ = true;
    addSpriteTexture();
}

void DrawImageManager::onEndTouch() {
    if (!isDrawing()) return;
    if (drawType_ == DRAWTYPE_LAYER) decodeConsolidation();
    dropStroke();
}

void DrawImageManager::dropStroke() {
    if (overlay_ && overlay_->getParent()) overlay_->removeFromParent();
    overlay_.reset();
    layerParent_.reset();
    freshImage_.reset();
    sourceImage_.reset();
    texture_.reset();
    targetImage_ = nullptr;
    targetSprite_.reset();
    rects_.clear();
    changed_.clear();
    hasLastPoint_ = false;
    dirty_ = false;
    refillTexture_ = false;
    texelsWritten_ = false;
    texelsOpaque_ = true;
}

// ---------------------------------------------------------------- registry

std::shared_ptr<const Image> DrawImageManager::picture(const std::string& fileName) {
    const std::string path = engine::TextureCache::instance().fullPath(fileName);
    struct stat info {};
    long long size = -1, modified = 0;
    if (::stat(path.c_str(), &info) == 0) {
        size = static_cast<long long>(info.st_size);
        modified =
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    }
    StoredPicture* stored = nullptr;
    for (StoredPicture& p : pictures_)
        if (p.path == path) stored = &p;
    // A file that cannot be read stays unread (reported once) until it changes.
    if (stored && stored->size == size && stored->modified == modified) return stored->image;
    if (!stored) {
        pictures_.push_back(StoredPicture{path, size, modified, nullptr});
        stored = &pictures_.back();
    }
    auto image = std::make_shared<Image>();
    decodePicture(fileName, *image);
    ++decodeCount_;
    stored->size = size;
    stored->modified = modified;
    stored->image = std::move(image);
    return stored->image;
}

Image* DrawImageManager::getDrawImageIcon(const std::string& fileName) {
    for (DrawImageIcon& icon : icons_)
        if (icon.fileName == fileName) return icon.image.get();
    // A file that cannot be decoded is registered empty, so it is reported once and paints
    // nothing rather than being retried on every stroke.
    icons_.push_back(DrawImageIcon{fileName, std::make_unique<Image>(*picture(fileName))});
    return icons_.back().image.get();
}

void DrawImageManager::initDrawImage(const std::string& fileName) {
    for (DrawImageIcon& icon : icons_) {
        if (icon.fileName != fileName) continue;
        // The canvas as the file has it: copied from the picture read once, not decoded again.
        std::shared_ptr<const Image> file = picture(fileName);
        if (file->empty()) continue;  // logged; the canvas stays as it was
        *icon.image = *file;
        if (icon.image.get() == targetImage_) {
            // Reset under a running stroke: the stroke's texture no longer matches anywhere.
            refillTexture_ = true;
            dirty_ = true;
        }
    }
}

void DrawImageManager::clearRegistry() {
    dropStroke();
    icons_.clear();
    pictures_.clear();
    decodeCount_ = 0;
}

// ---------------------------------------------------------------- brushes

void DrawImageManager::decodePointVector(Vec2 point) {
    if (!isFinite(point)) return;
    const float x = clampCoordinate(point.x), y = clampCoordinate(point.y);
    const auto r = static_cast<float>(brushRadius_);
    rects_.push_back(
        DrawRect{truncated(x - r), truncated(x + r), truncated(y - r), truncated(y + r), true});
}

void DrawImageManager::decodeLineVector(Vec2 point, float halfWidth, float halfHeight) {
    if (!isFinite(point)) return;
    const float x = clampCoordinate(point.x), y = clampCoordinate(point.y);
    rects_.push_back(DrawRect{truncated(x - halfWidth), truncated(x + halfWidth),
                              truncated(y - halfHeight), truncated(y + halfHeight), false});
}

void DrawImageManager::queueLineFill(Vec2 from, Vec2 to) {
    if (!isFinite(from) || !isFinite(to)) return;
    const float x0 = clampCoordinate(from.x), y0 = clampCoordinate(from.y);
    const float dx = clampCoordinate(to.x) - x0, dy = clampCoordinate(to.y) - y0;
    const long long ax = std::llabs(static_cast<long long>(std::trunc(dx)));
    const long long ay = std::llabs(static_cast<long long>(std::trunc(dy)));
    const float slope = dy / dx;
    const auto r = static_cast<float>(brushRadius_);
    const float width = targetImage_ ? static_cast<float>(targetImage_->width()) : 0.f;
    const float height = targetImage_ ? static_cast<float>(targetImage_->height()) : 0.f;
    const bool horizontal = ax > ay;
    long long lo = 0, hi = -1;
    if (horizontal)
        stepsNear(x0, dx > 0, ax, kLineHalfStep, 0.f, width, lo, hi);
    else
        stepsNear(y0, dy > 0, ay, kLineHalfStep, 0.f, height, lo, hi);
    if (hi < lo) return;
    // One line-fill brush per step, exactly as decodeLineVector queues it, written in one go.
    // Mostly horizontal: one step per whole pixel in x, the band r high. Mostly vertical
    // (diagonal included): one step per whole pixel in y, the band r wide; a move of dx = 0 has
    // an infinite slope, which keeps x at x0.
    const float halfWidth = horizontal ? kLineHalfStep : r;
    const float halfHeight = horizontal ? r : kLineHalfStep;
    const float sign = (horizontal ? dx > 0 : dy > 0) ? 1.f : -1.f;
    const size_t start = rects_.size();
    rects_.resize(start + static_cast<size_t>(hi - lo + 1));
    DrawRect* out = rects_.data() + start;
    auto queue = [&](float px, float py) {
        if (!std::isfinite(px) || !std::isfinite(py)) return;
        const float x = clampCoordinate(px), y = clampCoordinate(py);
        *out++ = DrawRect{truncated(x - halfWidth), truncated(x + halfWidth),
                          truncated(y - halfHeight), truncated(y + halfHeight), false};
    };
    if (horizontal) {
        for (long long i = lo; i <= hi; ++i) {
            const float s = sign * static_cast<float>(i);
            queue(x0 + s, y0 + s * slope);
        }
    } else {
        for (long long i = lo; i <= hi; ++i) {
            const float s = sign * static_cast<float>(i);
            queue(x0 + s / slope, y0 + s);
        }
    }
    rects_.resize(static_cast<size_t>(out - rects_.data()));
}

// ---------------------------------------------------------------- pixels

void DrawImageManager::applyQueue() {
    if (drawType_ == DRAWTYPE_BLEND)
        decodeImageClearData();
    else
        decodeImageCopyData();
}

void DrawImageManager::decodeImageCopyData() {
    paintQueue(drawpixels::Transfer::Copy);
}

void DrawImageManager::decodeImageClearData() {
    paintQueue(drawpixels::Transfer::Blend);
}

void DrawImageManager::paintQueue(drawpixels::Transfer transfer) {
    if (targetImage_ && sourceImage_) {
        // While the texture shows the canvas texel for texel, the painting writes the changed
        // texels into it itself.
        drawpixels::ShownTexels shown;
        const bool inStep = texture_ && !refillTexture_ &&
                            texture_->width() == targetImage_->width() &&
                            texture_->height() == targetImage_->height();
        if (inStep) shown.texture = texture_.get();
        if (drawpixels::applyRects(*targetImage_, *sourceImage_, rects_, brushRadius_, transfer,
                                   changed_, inStep ? &shown : nullptr))
            dirty_ = true;
        if (shown.written) {
            texelsWritten_ = true;
            texelsOpaque_ = texelsOpaque_ && shown.opaque;
        }
    }
    rects_.clear();
}

void DrawImageManager::addSpriteTexture() {
    if (!dirty_) return;
    dirty_ = false;
    const Image* image = targetImage_;
    // A canvas that could not be decoded leaves the sprite's own picture on show.
    if (image && !image->empty()) {
        Sprite* sprite = targetSprite_.get();
        if (!texture_ || texture_->width() != image->width() ||
            texture_->height() != image->height()) {
            texture_ = Texture::createWithImage(*image, targetFileName_);
            // Keep the picture's density, so the sprite keeps its size on screen.
            if (sprite && sprite->getTexture())
                texture_->setDensity(sprite->getTexture()->density());
        } else if (refillTexture_)
            texture_->update(*image);
        else {
            if (texelsWritten_) texture_->markWritten(texelsOpaque_);
            if (!changed_.empty()) texture_->update(*image, changed_.rect());
        }
        if (sprite && sprite->getTexture() != texture_.get()) sprite->setTexture(texture_.get());
    }
    changed_.clear();
    refillTexture_ = false;
    texelsWritten_ = false;
    texelsOpaque_ = true;
}

void DrawImageManager::decodeConsolidation() {
    if (!freshImage_) return;
    Image* canvas = getDrawImageIcon(targetFileName_);
    if (!canvas->empty() && !freshImage_->empty() && !sameSize(*canvas, *freshImage_))
        engine::logOnce("DrawImageManager: the canvas \"" + targetFileName_ + "\" is " +
                        sizeText(*canvas) + " but its stroke copy is " + sizeText(*freshImage_) +
                        "; only the pixels both have are laid over");
    DrawImageBox box;
    drawpixels::consolidate(*canvas, *freshImage_, box);

    // The stroke's texture showed the copy; it now shows the canvas, on the caller's sprite.
    Sprite* parent = layerParent_.get();
    if (parent && !canvas->empty()) {
        if (texture_ && texture_->width() == canvas->width() &&
            texture_->height() == canvas->height())
            texture_->update(*canvas);
        else {
            float density = parent->getTexture() ? parent->getTexture()->density() : 1.f;
            texture_ = Texture::createWithImage(*canvas, targetFileName_);
            texture_->setDensity(density);
        }
        parent->setTexture(texture_.get());
    }
    if (overlay_ && overlay_->getParent()) overlay_->removeFromParent();
    overlay_.reset();
    freshImage_.reset();
    targetImage_ = nullptr;
}
