// Moves on whole window pixels, for the street and what drifts on it.
//
// The street drifts left at 50 points a second until the first touch, the sky follows at a
// third, the clouds cross the sky and the petals fall: each less than a pixel or a few pixels a
// frame. A picture left between pixels is resampled in every frame it moves; one moved by whole
// pixels keeps its pixels and is only laid a whole number of pixels further on (a plain copy
// where it is drawn at its own size, the compositor's resampled copy where it is not). So these
// moves round every position they set to the pixel, while their course between the pixels is a
// MoveTo's, which keeps their speed exact.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

class StreetPixels {
  public:
    StreetPixels() = delete;

    // Frame pixels per window point. The director maps window points to the frame by the
    // frame's size over the window's, and every front end (the window, the headless runner,
    // the phone) draws a frame the size of the window in points.
    static constexpr float kFramePixelsPerPoint = 1.f;

    // Frame pixels per unit of the coordinates a child of `parent` is placed in, along x and
    // along y: the parent's scale on the window times the frame's pixels per point. A missing
    // parent counts as the window itself.
    static engine::Vec2 perUnit(const engine::Node* parent);

    // v rounded to the nearest pixel, with `pixelsPerUnit` pixels to a unit (halves away from
    // zero). v itself when pixelsPerUnit is not positive.
    static float snap(float v, float pixelsPerUnit);
    // Both axes of p, each on its own grid.
    static engine::Vec2 snap(engine::Vec2 p, engine::Vec2 pixelsPerUnit);
};

// A MoveTo whose node stands on whole pixels all the way: every position it sets is the
// MoveTo's position rounded to the pixel grid of the node's parent (looked up on each update,
// so the move follows a parent that is scaled meanwhile). The last update sets the rounded end.
class StreetPixelMove : public engine::ActionInterval {
  public:
    // From wherever the node is when the move starts to `to`.
    static StreetPixelMove* create(float duration, engine::Vec2 to);
    // From `from`, where the node need not stand: the drift keeps its own course between the
    // pixels, one step after another.
    static StreetPixelMove* create(float duration, engine::Vec2 from, engine::Vec2 to);
    // Called after every position the move sets (the drift moves the sky with the street in
    // the same frame). Returns the move.
    StreetPixelMove* onMoved(std::function<void()> fn);
    StreetPixelMove* clone() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

  protected:
    StreetPixelMove(float duration, engine::Vec2 from, engine::Vec2 to, bool fromNode)
        : ActionInterval(duration), from_(from), to_(to), fromNode_(fromNode) {}

  private:
    engine::Vec2 from_;
    engine::Vec2 to_;
    bool fromNode_;  // the start is read from the node when the move starts
    engine::Vec2 start_;
    std::function<void()> onMoved_;
};
