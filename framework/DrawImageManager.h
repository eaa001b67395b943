// The painting engine: make-up, face masks and their washing-off, painted by the finger on the CPU.
//
// A stroke has two pictures: the target (the canvas the player sees, which changes) and the
// source (the finished look, or the clean state) that a round brush transfers into it. Canvases
// live in a registry by file name for the whole run, so paint stays on a face when the player
// leaves a room and comes back, until a room resets the canvas with initDrawImage.
//
// A stroke is setDrawImage, onBeganTouch, any number of onMovedTouch, then onEndTouch. Points are
// in the target sprite's node space (one unit per pixel: the sprite shows the canvas at its
// natural size). After every event that changed a pixel the sprite's texture is brought up to
// date in place, only over the changed rectangle; an event that changed nothing leaves it alone.
// The manager knows nothing of tools or rooms and keeps no count of painted pixels.
//
// Each picture file is decoded once: the manager keeps every picture it has read (the colour
// pictures strokes take their paint from, and each canvas file as it was, which a reset copies
// back), and reads a file again only when it changed on disk.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "framework/DrawImagePixels.h"

// How the brush changes each pixel. Any value other than 1 and 2 paints as DRAWTYPE_COPY.
enum DRAWTYPE : int {
    // The target pixel becomes the source pixel (all four bytes).
    DRAWTYPE_COPY = 0,
    // As copy, but on a fresh copy of the target shown over the canvas and laid over it (with the
    // copy's alpha) at the end of the stroke.
    DRAWTYPE_LAYER = 1,
    // Each byte becomes trunc(target x 0.6 + source x 0.4): every pass moves the target 40% of
    // the way to the source.
    DRAWTYPE_BLEND = 2,
};

// One registry entry: a canvas and the file it was decoded from.
struct DrawImageIcon {
    std::string fileName;
    std::unique_ptr<engine::Image> image;  // never null; empty when the file could not be decoded
};

class DrawImageManager : public engine::Node {
  public:
    // The single manager, created empty on first use and kept until the program ends. It is a
    // node only by descent and is never placed in a scene.
    static DrawImageManager* getInstance();

    // Prepares a stroke on sprite, which shows targetFile. The source picture is decoded afresh.
    // DRAWTYPE_LAYER paints a fresh copy of targetFile shown by a new sprite laid over sprite
    // (anchor and position (0, 0)); every other type paints the registry canvas of targetFile
    // and shows it on sprite itself. The sprite shows the canvas at once. A stroke still open is
    // ended first. A null sprite is logged and starts no stroke.
    void setDrawImage(engine::Sprite* sprite, const std::string& targetFile,
                      const std::string& sourceFile, DRAWTYPE type, int radius, bool lineFill);
    // Paints one disc at point and remembers it as the stroke's last point.
    void onBeganTouch(engine::Vec2 point);
    // Paints a disc at point and, with line fill, a band 2r wide back to the last point.
    void onMovedTouch(engine::Vec2 point);
    // Ends the stroke: DRAWTYPE_LAYER lays the stroke over the canvas; the source picture and the
    // stroke's texture are let go (the sprite keeps showing its last texture).
    void onEndTouch();
    // The registry canvas for fileName (exact name), decoded and registered on first use.
    engine::Image* getDrawImageIcon(const std::string& fileName);
    // Decodes every registry entry named fileName again, discarding all its paint. A name not in
    // the registry is ignored. The caller sets the shown sprite's texture back to the file.
    void initDrawImage(const std::string& fileName);

    // --- the steps of a stroke, in the order they run ---
    // Queues a disc brush centred on point.
    void decodePointVector(engine::Vec2 point);
    // Queues one line-fill brush: a rectangle of half-extents (halfWidth, halfHeight) at point.
    void decodeLineVector(engine::Vec2 point, float halfWidth, float halfHeight);
    // Applies the queue as copy, then empties it.
    void decodeImageCopyData();
    // Applies the queue as blend, then empties it.
    void decodeImageClearData();
    // Brings the shown texture up to date when a pixel changed since the last time.
    void addSpriteTexture();
    // DRAWTYPE_LAYER at the end of a stroke: lays the stroke picture over the registry canvas.
    void decodeConsolidation();

    // --- state, for callers and tests ---
    bool isDrawing() const { return sourceImage_ != nullptr; }
    engine::Sprite* getTargetSprite() const { return targetSprite_.get(); }
    engine::Image* getTargetImage() const { return targetImage_; }
    engine::Texture* getTexture() const { return texture_.get(); }
    const std::string& getTargetFileName() const { return targetFileName_; }
    DRAWTYPE getDrawType() const { return drawType_; }
    int getBrushRadius() const { return brushRadius_; }
    bool getLineFill() const { return lineFill_; }
    const std::vector<DrawRect>& getRects() const { return rects_; }
    const std::vector<DrawImageIcon>& getIcons() const { return icons_; }
    // How many times a picture file has been decoded since the registry was last cleared.
    size_t getDecodeCount() const { return decodeCount_; }

    // Drops any stroke (without laying it over its canvas) and forgets every canvas: a fresh
    // start for tests and for a restart of the whole game.
    void clearRegistry();

  private:
    // A picture file as decoded, shared by the strokes that read it; empty when the file could
    // not be decoded. The file's size and modification time tell when it must be read again.
    struct StoredPicture {
        std::string path;
        long long size = -1;
        long long modified = 0;
        std::shared_ptr<const engine::Image> image;
    };

    DrawImageManager() = default;

    // The decoded picture of fileName, read from the asset folder the first time (or again when
    // the file changed). Never null.
    std::shared_ptr<const engine::Image> picture(const std::string& fileName);
    void applyQueue();
    // Applies the queue in the given way, then empties it.
    void paintQueue(drawpixels::Transfer transfer);
    void queueLineFill(engine::Vec2 from, engine::Vec2 to);
    // Ends the stroke's hold on its pictures, texture and sprites.
    void dropStroke();

    // The picture being changed: the registry canvas, or freshImage_ for DRAWTYPE_LAYER.
    engine::Image* targetImage_ = nullptr;
    // The stroke's source, as decoded (shared with the store below).
    std::shared_ptr<const engine::Image> sourceImage_;
    engine::Vec2 lastPoint_;
    bool hasLastPoint_ = false;
    std::vector<DrawRect> rects_;
    std::string targetFileName_;
    std::string sourceFileName_;
    DRAWTYPE drawType_ = DRAWTYPE_COPY;
    // Weak: the room's node tree owns the sprite and may go first.
    engine::WeakPtr<engine::Sprite> targetSprite_;
    std::vector<DrawImageIcon> icons_;
    int brushRadius_ = 0;
    bool lineFill_ = false;
    bool dirty_ = false;
    engine::RefPtr<engine::Texture> texture_;

    // Pixels changed since the texture was last brought up to date, when they were not written
    // into it at once.
    DrawImageBox changed_;
    // The whole texture must be refilled (the canvas was reset under a running stroke).
    bool refillTexture_ = false;
    // The painting wrote the changed texels into texture_ itself (all opaque, or not).
    bool texelsWritten_ = false;
    bool texelsOpaque_ = true;
    // Every picture read, in order of first use.
    std::vector<StoredPicture> pictures_;
    size_t decodeCount_ = 0;
    // DRAWTYPE_LAYER: the fresh copy being painted, the overlay showing it, and the sprite the
    // caller passed, which receives the canvas at the end.
    std::unique_ptr<engine::Image> freshImage_;
    engine::RefPtr<engine::Sprite> overlay_;
    engine::WeakPtr<engine::Sprite> layerParent_;
};
