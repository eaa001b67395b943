// Where each spa tool works: the point a tool acts at, from the finger and the drag icon.
//
// The drag icon is turned to a working angle and held at an anchor of its own, so each tool
// reaches from the finger to its tip by the icon's height or width along a fixed angle (cos 45,
// sin 20 and cos 20, cos 60 and sin 60, sin 10 and cos 10), scaled by the icon's scale down to
// the window. All points are world points (window points, y up).
#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

// What a tip is computed from.
struct SpaToolFrame {
    engine::Vec2 touch;            // (x, y), the finger
    engine::Size size;             // (w, h), the drag icon's content size
    engine::Vec2 anchor;           // (ax, ay), the drag icon's anchor point
    engine::Vec2 scale{1.f, 1.f};  // (sx, sy), the icon's scale times every ancestor's
    float k = 1.f;                 // the small window scale

    // The frame of a drag icon (or of no icon: size 0, anchor 0, scale 1) under the finger.
    static SpaToolFrame of(engine::Vec2 touch, engine::Node* dragIcon);
};

class SpaToolTips {
  public:
    SpaToolTips() = delete;

    // --- face masks, shower, steamer ---
    static engine::Vec2 maskBrush(const SpaToolFrame& f);     // "brush2_mask"
    static engine::Vec2 maskSponge(const SpaToolFrame& f);    // "spone1_mask"
    static engine::Vec2 maskPuff(const SpaToolFrame& f);      // "puff3_mask" paints here
    static engine::Vec2 puffSpray(const SpaToolFrame& f);     // and sprays from here
    static engine::Vec2 showerNozzle(const SpaToolFrame& f);  // the shower washes here
    static engine::Vec2 showerSpray(const SpaToolFrame& f);   // its spray stands here
    static engine::Vec2 steamerVapour(const SpaToolFrame& f);

    // --- skin and brows ---
    static engine::Vec2 acneNeedle(const SpaToolFrame& f);
    static engine::Vec2 acneCream(const SpaToolFrame& f);
    static engine::Vec2 tweezers(const SpaToolFrame& f);
    static engine::Vec2 browRazor(const SpaToolFrame& f);
    static engine::Vec2 powderBrush(const SpaToolFrame& f);

    // --- swabs and the layer painters ---
    static engine::Vec2 earSwab(const SpaToolFrame& f);
    static engine::Vec2 lipSwab(const SpaToolFrame& f);
    static engine::Vec2 lipBalm(const SpaToolFrame& f);
    static engine::Vec2 earSponge(const SpaToolFrame& f);
    static engine::Vec2 eyeEssenceBrush(const SpaToolFrame& f);
};

// Where the page strip settles when the finger lifts.
struct SpaPageSnap {
    float targetX = 0.f;  // the strip's x to move to over 0.2 s
    int page = 0;         // the page then in view (0, -1, ..., 1 - pageCount)

    // With the strip at x: before the first page or past the last it springs back and the page
    // stays `currentPage`; otherwise it snaps to a page start, a drag of 110 units to the left
    // turning to the next page and a drag to the right turning back once the strip stands more
    // than 115 units past the page start.
    static SpaPageSnap of(float x, bool movedRight, int pageCount, int currentPage);
};
