// The girl: one base drawing, reused at every size a screen needs (title figures now; the spa
// and make-up faces, the dress-up and show figures later).
//
// The head is drawn in its own units: the face is 200 wide, centred at (0, 0), y down. FaceLayout
// gives where the eyes, brows, cheeks and lips sit in those units, so paint layers and the
// closed-eye overlays can be made in exactly the same frame as the face they cover.
#pragma once

#include <cairo.h>

#include <array>

#include "draw/Palette.h"

namespace assetgen {

enum class HairStyle { LongWavy, Pigtails, Bob };

struct GirlLook {
    HairStyle hairStyle = HairStyle::LongWavy;
    Rgb hair = pal::hair;
    Rgb ribbon = pal::deepRose;  // bow or hair ties
    Rgb iris = pal::eye;
    Rgb lips = pal::deepRose;
    Rgb dress = pal::rose;  // figure only
    Rgb dressTrim = pal::deepRose;
    Rgb shoes = pal::deepRose;
    bool partLeft = true;  // which side the fringe sweeps to
};

struct FaceLayout {
    double eyeDx = 46, eyeY = 10, eyeRx = 21, eyeRy = 26;  // each eye about a fifth of the face
    double browY = -34, browHalf = 18;
    double noseY = 44;
    double mouthY = 70, mouthHalf = 19;
    double cheekDx = 62, cheekY = 50;
    double earDx = 99, earY = 16;
    double chinY = 118, topY = -118, halfWidth = 100;
};

const FaceLayout& faceLayout();

// Where a head is put in a picture: its face centre and the points per head unit.
struct HeadPlacement {
    double x = 0, y = 0, scale = 1;
};

// A point in head units.
struct HeadPoint {
    double x = 0, y = 0;
};

// Draws in the head's own units while it lives. `ow` is the usual outline width in those units,
// so outlines stay kOutline points wide whatever the head's size.
class HeadFrame {
  public:
    HeadFrame(cairo_t* cr, const HeadPlacement& at);
    ~HeadFrame();
    HeadFrame(const HeadFrame&) = delete;
    HeadFrame& operator=(const HeadFrame&) = delete;
    const double ow;

  private:
    cairo_t* cr_;
};

// Hair behind the head (long hair, pigtails), the face with ears and features, the fringe.
void drawHeadBack(cairo_t* cr, const HeadPlacement& at, const GirlLook& look);
void drawFace(cairo_t* cr, const HeadPlacement& at, const GirlLook& look);
void drawHeadFront(cairo_t* cr, const HeadPlacement& at, const GirlLook& look);
void drawHead(cairo_t* cr, const HeadPlacement& at, const GirlLook& look);

// The closed eyes: skin lids with a smiling lash curve over both eyes, in the head's frame.
void drawClosedEyes(cairo_t* cr, const HeadPlacement& at, const GirlLook& look);
// The tips of the open eyes' outer lash flicks reach just past the lids; this paints them over
// in skin, for closed eyes that lie over the open ones.
void coverLashFlickTips(cairo_t* cr, const HeadPlacement& at);
// The box (in picture points, y down) that drawClosedEyes paints into.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};
Box closedEyesBox(const HeadPlacement& at);

// A standing figure: the head, a dress, arms and legs. `feetY` is where the shoes stand,
// `height` the whole figure's height in points (head to toe), centred on cx.
struct FigurePlacement {
    double cx = 0, feetY = 0, height = 600;
};
HeadPlacement figureHead(const FigurePlacement& at);
void drawFigure(cairo_t* cr, const FigurePlacement& at, const GirlLook& look);

// ---- pieces of the girl the rooms draw over, around or again, in head units ----
// Masks, cut-outs and make-up lie exactly over the face, so they share its own paths. Paths
// start a new sub-path unless said otherwise; none strokes or fills.
void faceOutlinePath(cairo_t* cr);
void earPath(cairo_t* cr, int side);  // side -1 is the ear on the left of the picture
void mouthPath(cairo_t* cr);          // the open smile

// The upper lash line of an eye centred on (cx, cy): a cubic from the inner corner (point 0) to
// the outer corner, on `side` (-1 is the eye on the left of the picture).
std::array<HeadPoint, 4> upperLashCurve(double cx, double cy, int side);
void upperLashPath(cairo_t* cr, double cx, double cy, int side);
// One lash flick curling out from the outer corner: t = 0 the lower one, t = 1 the upper one.
void lashFlickPath(cairo_t* cr, double cx, double cy, int side, double t);

// The inner edge of the girl's fringe: from its right side near the ear up the temple, then in
// rounded locks across the forehead to the left temple at (-93, -28). It goes on from the
// current point of the path being built.
void scallopedFringeEdge(cairo_t* cr);

// The bare neck and shoulders under the head, for the rooms that show her from the chest up and
// dress her their own way (a cape, a towel). Head units; the points are on the right-hand side
// and mirrored to the left.
struct NeckAndShoulders {
    struct Shade {
        double y, rx, ry;
    };
    std::array<HeadPoint, 4> neckSide;  // a cubic down the neck's side, from the jaw to its base
    Shade chinShade;                    // a soft shade under the chin, centred on x = 0
    std::array<HeadPoint, 4> shoulderLine;  // a cubic from the neck out to the top of the arm
    HeadPoint bottom;                       // then straight down to the lower corner
};
void drawNeckAndShoulders(cairo_t* cr, const NeckAndShoulders& n, double ow);

// A ribbon bow with two tails at (x, y), `scale` times its own size (loops 120 wide), turned by
// `degrees`; `ow` is the outline width at the current scale.
void drawBow(cairo_t* cr, double x, double y, double scale, Rgb c, double ow, double degrees);

}  // namespace assetgen
