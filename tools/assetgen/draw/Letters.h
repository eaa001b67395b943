// Rounded bubble letters for the few texts the pictures carry (the title logo and the shop
// signs). The letters are our own strokes, drawn thick with round ends, so no font file is
// needed and every machine draws the same title.
#pragma once

#include <cairo.h>

#include <string>

#include "draw/Palette.h"

namespace assetgen {

struct LetterStyle {
    double capHeight = 60;  // points, the height of a letter's stroke centre line
    double weight = 0.30;   // stroke width as a fraction of capHeight
    double spacing = 0.16;  // gap between letters as a fraction of capHeight
    Rgb top = pal::white;   // fill gradient, top to bottom
    Rgb bottom = pal::rose;
    Rgb line = outlineOf(pal::deepRose);
    double outline = 3.0;  // points, outside the stroke
    bool shine = true;     // a thin white highlight along the upper left of each stroke
    double tilt = 0;       // degrees; letters lean alternately by this much, for a playful line
    double bounce = 0;     // fraction of capHeight; letters step up and down alternately
};

// Width of `text` in points, outlines included. Letters: A-Z, 0-9, space, '!', '&', '?', '='
// and '*' (drawn as a times sign).
double textWidth(const std::string& text, const LetterStyle& style);

// Draws `text` centred on cx with the baseline at `baseline`. Only the letters with index in
// [first, last) are painted (spaces count), but all are laid out, so overlays that light some
// letters fall exactly on the letters of the full text.
void drawText(cairo_t* cr, const std::string& text, double cx, double baseline,
              const LetterStyle& style, int first = 0, int last = -1);

}  // namespace assetgen
