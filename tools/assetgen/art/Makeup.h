// The make-up room's layout: where the girl sits on the 768 x 1024 screen, the frame of every
// layer of her face ("makeup.csb"), the colours of every tool, and the desk's pages
// ("makeup_ui.csb"). Pictures that must lie exactly over each other (a blank canvas and its
// colour pictures, the eyes over the face, hair and jewellery over the head) are drawn in the
// frames given here.
//
// Every picture of this room is drawn at one pixel per point: the game swaps the pictures of the
// hair, the eyes and the jewellery at run time, copies the face and the tools as sprites, and
// paints the canvases one pixel per node unit, and each of these takes a picture's size in
// pixels as its size in points.
#pragma once

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "art/ScreenLayout.h"
#include "core/Scene.h"
#include "draw/Girl.h"
#include "draw/Palette.h"

namespace assetgen::makeup {

// The head: face centre and points per head unit. The face with its ears is about 430 x 440
// points and the head from the crown to the chin about 500 points high, so the head fills the
// upper 60% of the screen above the desk.
constexpr HeadPlacement kHead{384, 318, 1.8};

// The desk strip covers the screen from this height (scene y, up) down to the bottom edge.
constexpr double kDeskTop = 372;

inline double hx(double u) {
    return kHead.x + u * kHead.scale;
}
inline double hy(double v) {
    return kHead.y + v * kHead.scale;
}

// The screen box covering head units (u0, v0) .. (u1, v1), rounded outwards.
inline ScreenRect unitBox(double u0, double v0, double u1, double v1) {
    const int x0 = static_cast<int>(std::floor(hx(u0))), y0 = static_cast<int>(std::floor(hy(v0)));
    const int x1 = static_cast<int>(std::ceil(hx(u1))), y1 = static_cast<int>(std::ceil(hy(v1)));
    return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

// The face sprite "face_kongbai_makeup": the face with its ears, no hair. Its children, the
// eyes and the make-up layers, are placed in its own frame. The room captures this sprite and
// the dress-up room stretches the capture over its own face, which covers the same head units.
inline ScreenRect faceBox() {
    return unitBox(-121, -123, 121, 123);
}
// Both eyes ("eye_makeup", "eye%d.png").
inline ScreenRect eyesBox() {
    return unitBox(-88, -38, 88, 44);
}
// The canvases of the make-up layers; each colour picture has exactly its canvas's box.
inline ScreenRect linerBox() {  // "yanxian_makeup": eyeliner along the upper lash lines
    return unitBox(-94, -34, 94, 16);
}
inline ScreenRect browsBox() {  // "eyebrows_makeup": the eyebrows above the eyes
    return unitBox(-82, -54, 82, -20);
}
inline ScreenRect lashesBox() {  // "brow_kongbai": lashes on the lid edges
    return unitBox(-100, -52, 100, 14);
}
inline ScreenRect shadowBox() {  // "eye_shadow_kongbai": shadow on the lids
    return unitBox(-90, -48, 90, 12);
}
inline ScreenRect blushBox() {  // "blush_kongbai": blush on the cheeks
    return unitBox(-104, 20, 104, 82);
}
inline ScreenRect mouthBox() {  // "mouth_makeup" and "lipstick_mouth_kongbai": colour on the lips
    return unitBox(-34, 56, 34, 100);
}

// Children of the layout root: the neck and shoulders, the hair, the jewellery.
inline ScreenRect bodyBox() {
    const ScreenRect r = unitBox(0, 78, 0, 330);
    return ScreenRect{0, r.y, 768, r.h};
}
inline ScreenRect hairBox() {
    const ScreenRect r = unitBox(0, -172, 0, 250);
    return ScreenRect{0, r.y, 768, r.h};
}
inline ScreenRect earringBox() {
    return unitBox(-136, 24, 136, 122);
}
inline ScreenRect necklaceBox() {
    return unitBox(-88, 112, 88, 200);
}

// A child of the face sprite, placed in the face's own frame (origin at its lower left).
inline Node onFace(Node n, const ScreenRect& r) {
    const ScreenRect f = faceBox();
    return n.at(r.cx() - f.x, f.h - (r.cy() - f.y));
}

// ---- the colours of the tools; number n of a family is entry n - 1 ----

inline const std::vector<Rgb>& linerColours() {  // "eyeliner%d.png", "_eyeliner%d.png"
    static const std::vector<Rgb> c = {hex(0x3B2438), hex(0x6B3F2A), hex(0x2F3E7A), hex(0x7B4BC4),
                                       hex(0x1E9A9A), hex(0x2E9E5B), hex(0x3A6FD8), hex(0xA3245E),
                                       hex(0xD9487D), hex(0xC9962E), hex(0xF06A5A), hex(0xA97FE0)};
    return c;
}
inline const std::vector<Rgb>& browColours() {  // "eyebrow_pencil%d", "eyebrows%d.png"
    static const std::vector<Rgb> c = {hex(0x6B4030), hex(0x3E2A33), hex(0xA86E45)};
    return c;
}
inline const std::vector<Rgb>& lashColours() {  // "browbrush%d", "brow%d.png"
    static const std::vector<Rgb> c = {hex(0x33202E), hex(0x6D3FB0), hex(0x1F7F9E)};
    return c;
}
inline const std::vector<Rgb>& shadowColours() {  // "eye_shadow_brush%d", "eye_shadow%d.png"
    static const std::vector<Rgb> c = {hex(0xF28DB8), hex(0xFF9E80), hex(0xC2457E), hex(0x9A6ADB),
                                       hex(0xF2C14E), hex(0x3DBFB8), hex(0x6FB8F0), hex(0x7FD8A8),
                                       hex(0xC9A7EB), hex(0xD9A066)};
    return c;
}
inline const std::vector<Rgb>& blushColours() {  // "blush_brush%d", "blush%d.png"
    static const std::vector<Rgb> c = {hex(0xFF8FB8), hex(0xFF8A7A), hex(0xFFA987), hex(0xE0607E),
                                       hex(0xE69AD8)};
    return c;
}
inline const std::vector<Rgb>& lipColours() {  // "lipstick%d", "mouth%d.png"
    static const std::vector<Rgb> c = {hex(0xF0609A), hex(0xFF6F61), hex(0xE0304A), hex(0xA8285E),
                                       hex(0xFF9A7A), hex(0x9B4DCA), hex(0xE83FA8), hex(0xC97B63)};
    return c;
}

// ---- the choices of the tray ----

constexpr int kEyeCount = 10;      // "eye%d.png", "eye_box%d.png"
constexpr int kHairCount = 10;     // "hair%d_makeup.png", "_hair%d.png"
constexpr int kJewelCount = 10;    // "earring%d_makeup.png", "necklace%d_makeup.png" and icons
constexpr int kLinerChoices = 12;  // the eyeliner list

// One look of the eyes: the iris colour and the shape of the catch-lights.
enum class Sparkle { Round, Star, Heart, Twinkle };
struct EyeStyle {
    Rgb iris;
    Sparkle sparkle;
    int flicks;  // lash flicks at the outer corner
};
const EyeStyle& eyeStyle(int n);  // n = 1 .. kEyeCount

// One hairstyle: the girl's own three and two more drawn for this room.
enum class HairCut { LongWavy, Pigtails, Bob, Bun, Ponytail };
struct HairLook {
    HairCut cut;
    Rgb hair;
    Rgb ribbon;
    bool partLeft;
};
const HairLook& hairLook(int n);  // n = 1 .. kHairCount

// A set of earrings and a necklace of the same motif.
enum class Motif { Pearl, Heart, Star, Flower, Drop, Crystal, Hoop, Cherry, Moon, Beads };
struct JewelSet {
    Motif motif;
    Rgb main;
    Rgb accent;
};
const JewelSet& jewelSet(int n);  // n = 1 .. kJewelCount

// Drawings shared by the girl's pictures and the tray's icons (head placement `at`).
void drawHairBack(cairo_t* cr, const HeadPlacement& at, const HairLook& look);
void drawHairFront(cairo_t* cr, const HeadPlacement& at, const HairLook& look);
void drawEyes(cairo_t* cr, const HeadPlacement& at, const EyeStyle& style);
// One earring hanging from the point (x, y), `s` points per head unit.
void drawEarring(cairo_t* cr, double x, double y, double s, const JewelSet& set);
// The necklace round a neck centred on x whose chain crosses y, `s` points per head unit.
void drawNecklace(cairo_t* cr, double x, double y, double s, const JewelSet& set);

// ---- the desk ----

// The kinds of items on the desk and the size of their pictures.
enum class Kind {
    EyelinerPencil,
    EyelinerBottle,
    EyebrowPencil,
    LashBox,
    LashBrush,
    ShadowBox,
    ShadowBrushA,  // numbers 1 to 5: held at the right edge
    ShadowBrushB,  // numbers 6 to 10: held at the foot of the handle
    BlushBox,
    BlushBrush,
    Lipstick,
    EyeBox,
    HairBox,
    EarringBox,
    NecklaceBox
};

struct ItemSize {
    int w, h;
};
ItemSize itemSize(Kind kind);

struct DeskItem {
    std::string name;     // node name
    std::string picture;  // picture file
    Kind kind;
    int number;     // colour number, 0 for the boxes of the tray
    double x;       // centre, scene points within the page
    double bottom;  // lower edge, scene points
};

// Every page of the strip, "page1" first, with its items in order of their children.
const std::vector<std::vector<DeskItem>>& deskPages();

}  // namespace assetgen::makeup
