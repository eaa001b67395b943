// The girl: one base drawing, reused at every size a screen needs (title figures now; the spa
// and make-up faces, the dress-up and show figures later).
//
// The head is drawn in its own units: the face is 200 wide, centred at (0, 0), y down. FaceLayout
// gives where the eyes, brows, cheeks and lips sit in those units, so paint layers and the
// closed-eye overlays can be made in exactly the same frame as the face they cover.
#pragma once

#include <cairo.h>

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

// Hair behind the head (long hair, pigtails), the face with ears and features, the fringe.
void drawHeadBack(cairo_t* cr, const HeadPlacement& at, const GirlLook& look);
void drawFace(cairo_t* cr, const HeadPlacement& at, const GirlLook& look);
void drawHeadFront(cairo_t* cr, const HeadPlacement& at, const GirlLook& look);
void drawHead(cairo_t* cr, const HeadPlacement& at, const GirlLook& look);

// The closed eyes: skin lids with a smiling lash curve over both eyes, in the head's frame.
void drawClosedEyes(cairo_t* cr, const HeadPlacement& at, const GirlLook& look);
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

}  // namespace assetgen
