// The street's layout, shared by its pictures and its scene files so that sign overlays, lamps
// and markers sit exactly on the shop fronts drawn into the building pictures.
//
// Street content coordinates are points with y up, origin at the lower-left of the first
// building picture, as they are written into "jiejing.csb". The game moves the content 300 to
// the left and shows [300, total - 300] of it, so the first and last building carry a 300-point
// margin that is never seen; the fountain spots (2450, 320) and (-170, 320) in the moved frame
// are (2750, 320) and (130, 320) here.
#pragma once

#include <cairo.h>

#include <string>

#include "draw/Palette.h"

namespace assetgen::street {

constexpr double kGround = 150;  // where the shop fronts stand; below is the pavement
constexpr double kHeight = 900;  // every building picture, pavement included
constexpr double kShift = 300;   // the game's shift of the content

struct Shop {
    const char* picture;           // "jianzhu1_jiejing.png" ...
    const char* node;              // "jianzhu1_jiejing" ...
    double x, width;               // the picture's left edge and width
    double frontLeft, frontRight;  // the shop front within the picture (x from its left edge)
    const char* title;             // sign text ("" for none)
    int groups[4];                 // the three lit letter groups: [g0,g1), [g1,g2), [g2,g3)
    Rgb wall, trim, awningA, awningB;
    double signY;  // sign centre, content y
    double signW, signH;
    double capHeight;
    double roofTop;  // content y of the highest point of the front
};

// Left to right: facial spa, make-up, dress-up, show theatre, and the park with the flower
// kiosk (the decorative one, with the right fountain).
const Shop& shop(int index);  // 0 to 4
constexpr int kShops = 5;
double totalWidth();

// Sign centre in content coordinates.
inline double signX(const Shop& s) {
    return s.x + (s.frontLeft + s.frontRight) / 2;
}
inline double doorX(const Shop& s) {
    return signX(s);
}

// Draws a shop's title: all letters (lit = false, the sign at rest) or only the letters of
// `group` lit and glowing, in a picture of the sign's size.
void drawSignLetters(cairo_t* cr, const Shop& s, double cx, double cy, int group, bool lit);

// The fountain basin: the spout's top is the emitter spot, kSpoutY above the ground line.
constexpr double kFountainRightX = 2750, kFountainLeftX = 130, kSpoutY = 320;

// The doors drawn into the four shop fronts, left to right: the centre x in content
// coordinates, and the width and height of the opening from the ground line (the theatre's is
// its curtained entrance, inside its frame).
struct Door {
    double cx, w, h;
};
Door shopDoor(int index);  // 0 to 3

// The marker badges that spin on the doors, in order of their tags 69 to 72: a child taps the
// door, so the badge sits in the middle of it, as wide as the door.
constexpr double kMarkerSize = 132;
inline double markerY(int index) {
    return kGround + shopDoor(index).h / 2;
}

}  // namespace assetgen::street
