// The dress-up girl ("dressup.csb"), shared by the dress-up room and the show stage: where her
// body, face and every outfit picture lie, so all pictures of one kind (hair, earrings, necklace,
// dress, shoes, bouquet) lie exactly over the body they dress and can be swapped by the game.
//
// Figure units: the standing figure of draw/Girl.h, 660 from the top of the hair to the soles,
// x = 0 on her middle, y down. The face centre is at (0, kFaceY) and one head unit of
// faceLayout() is one figure unit, so head-unit drawings translate by (0, kFaceY).
//
// Pictures the game swaps with a new texture (the outfit pictures) are drawn at one pixel per
// point: a sprite takes its new picture's pixel size as its size. Pictures only the layout shows
// (body, arms, face, closed eyes) are drawn at 2x with their size in points.
#pragma once

#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/Registry.h"
#include "core/Scene.h"
#include "draw/Girl.h"
#include "draw/Palette.h"

namespace assetgen::dressup {

// Layout points per figure unit: the figure is 488 points tall, 0.45 of the screen once the room
// scales the layout by 0.95.
constexpr double kU = 0.74;
constexpr double kFaceY = 170;
// In "dressup.csb" (y up): her middle and where her soles stand.
constexpr double kGirlX = 384, kSolesY = 14;
// Outline width in figure units for pictures drawn at kU points per unit.
constexpr double kOw = 3.0 / kU;

// A box in figure units (y down).
struct FigBox {
    double x0, y0, x1, y1;
    double w() const { return x1 - x0; }
    double h() const { return y1 - y0; }
    // The picture's size in whole points.
    int pointsW() const { return static_cast<int>(std::ceil(w() * kU - 1e-6)); }
    int pointsH() const { return static_cast<int>(std::ceil(h() * kU - 1e-6)); }
    // The picture's centre in figure units (the picture starts at the box's top-left corner).
    double cx() const { return x0 + pointsW() / (2 * kU); }
    double cy() const { return y0 + pointsH() / (2 * kU); }
};

// The girl sprite "girl_kongbai_dressup" (body, 2x) and her children's boxes.
constexpr FigBox kBodyBox{-215, -45, 215, 682};
constexpr FigBox kHairBox{-212, -40, 212, 470};
constexpr FigBox kEarringBox{-128, 176, 128, 300};
constexpr FigBox kNecklaceBox{-76, 282, 76, 392};
constexpr FigBox kDressBox{-180, 292, 180, 652};
constexpr FigBox kShoesBox{-82, 566, 82, 674};
constexpr FigBox kBouquetBox{-104, 318, 104, 596};
constexpr FigBox kArmsBox{-116, 360, 116, 470};

// The face "girlface_kongbai_dressup": the face with both ears, covering exactly the head units
// the make-up room's face sprite covers, because the room stretches its capture of the painted
// face over this node. The node's size is exact (fractional points); its picture is rounded up.
FigBox faceBox();
// The closed eyes "biyan_dressup", from draw/Girl.h for this head.
HeadPlacement layoutHead(const FigBox& pictureBox);
FigBox closedEyesFigBox();

// The arms are split at this height: above it they lie under the dress (sleeves cover them),
// below it the forearms and hands lie over the dress, so dresses keep their sleeves above it.
constexpr double kArmSplitY = 372;

// The girl's own look for the parts the outfits do not change (skin, eyes, brows, lips).
GirlLook baseLook();

// Draws `fn` in figure units into a picture covering `box` (kU points per unit).
void inFigure(Canvas& c, const FigBox& box, const std::function<void(cairo_t*)>& fn);
// Draws `fn` (figure units, content bounds `content`) fitted into a w x h picture: centred across,
// its bottom `bottomMargin` points above the picture's bottom (where the list's plate lies).
void fitted(cairo_t* cr, double w, double h, const FigBox& content, double bottomMargin,
            const std::function<void(cairo_t*, double scale)>& fn);

// Where a child picture of box `b` goes in the girl sprite (its centre, local points, y up).
Vec childPosition(const FigBox& b);
// The girl sprite's own position in "dressup.csb" (its centre).
Vec girlPosition();

// ---- the parts of the figure (figure units, outlines `ow` wide) ----
// The whole body under the clothes: legs, a cream slip, neck and both arms.
void drawBody(cairo_t* cr, double ow);
// The forearms and hands (below kArmSplitY), which lie over the dress.
void drawForearms(cairo_t* cr, double ow);
// The face in figure units for small pictures drawn at `scale` points per unit (list pictures,
// badges): its outline stays about two points wide.
void drawSmallFace(cairo_t* cr, double scale);

// ---- outfits: how many of each kind, and the drawings ----
constexpr int kHairCount = 10, kEarringCount = 10, kNecklaceCount = 10, kDressCount = 12,
              kShoesCount = 12, kBouquetCount = 8;

// Each draws item `n` (1-based) in figure units.
void drawHair(cairo_t* cr, int n, double ow);
void drawEarrings(cairo_t* cr, int n, double ow);
// One earring of pair `n` hanging from (0, 0); side -1 or 1 mirrors the lopsided ones.
void drawOneEarring(cairo_t* cr, int n, int side, double ow);
void drawNecklace(cairo_t* cr, int n, double ow);
void drawDress(cairo_t* cr, int n, double ow);
void drawShoes(cairo_t* cr, int n, double ow);
void drawBouquet(cairo_t* cr, int n, double ow);
// Shoes `n` seen from the side, toes to the right, soles on y = 0 (list pictures): the pair, or
// the near shoe alone.
void drawShoesSide(cairo_t* cr, int n, double ow, bool pair = true);
// The content bounds of each kind's list picture, in figure units.
FigBox hairIconBounds(int n);
FigBox shoesIconBounds();

// The list pictures share one size; the plate "2ban_dressup.png" lies under their bottom edge.
constexpr int kIconW = 150, kIconH = 120;
constexpr double kIconBottom = 14;  // the item stands this far above its picture's bottom

// Registers `count` pictures named by `pattern` (one %d, 1-based) of size w x h points.
void registerNumbered(const char* pattern, int count, double w, double h, double scale,
                      const std::function<void(Canvas&, int)>& draw);

std::string numbered(const char* pattern, int n);

}  // namespace assetgen::dressup
