/*
 * Lays out and paints short texts as thick, round-ended strokes with an outline, a vertical
 * gradient and an optional highlight. Each character is looked up in a table of stroke paths; its
 * width there sets how far the pen moves and its path is replayed into cairo. drawText measures
 * the whole text to find its left end, then walks it once, painting the letters in the wanted
 * range and stepping past the others. Measuring and painting both step by advance(), which keeps
 * the text centred.
 */
#include "draw/Letters.h"

#include <cctype>
#include <cmath>
#include <sstream>
#include <vector>

#include "draw/Draw.h"

namespace assetgen {

namespace {

// A glyph: its advance width in cap units (cap height 6) and a path in a tiny language:
// "M x y", "L x y", "C x1 y1 x2 y2 x y", "E cx cy rx ry" (a closed ellipse); y is down,
// 0 at the top of the letter and 6 on the baseline.
struct Glyph {
    char c;
    // Measured between stroke centre lines, so a single upright such as 'I' has width 0; advance()
    // adds the stroke's thickness.
    double width;
    // Keep a blank between a number and a following 'E', or the stream would read the two as an
    // exponent.
    const char* path;
};

// Letters are listed in upper case only, because glyph() raises its argument first. Dots are tiny
// lines, such as "M0 5.9 L0 6" in '!', which the round caps swell to the full stroke width.
const Glyph kGlyphs[] = {
    {'A', 4.2, "M0 6 L2.1 0 L4.2 6 M0.9 4 L3.3 4"},
    {'B', 3.6, "M0 0 L0 6 M0 0 L1.9 0 C3.5 0 3.5 3 1.9 3 L0 3 M0 3 L2.1 3 C3.9 3 3.9 6 2.1 6 L0 6"},
    {'C', 3.7, "M3.6 1 C2.7 -0.3 0 -0.3 0 3 C0 6.3 2.7 6.3 3.6 5"},
    {'D', 3.8, "M0 0 L0 6 L1.4 6 C4.3 6 4.3 0 1.4 0 L0 0"},
    {'E', 3.2, "M3.2 0 L0 0 L0 6 L3.2 6 M0 3 L2.6 3"},
    {'F', 3.2, "M3.2 0 L0 0 L0 6 M0 3 L2.6 3"},
    {'G', 3.9, "M3.7 1 C2.8 -0.3 0 -0.3 0 3 C0 6.4 3.8 6.6 3.8 3.6 L2.3 3.6"},
    {'H', 3.6, "M0 0 L0 6 M3.6 0 L3.6 6 M0 3 L3.6 3"},
    {'I', 0.0, "M0 0 L0 6"},
    {'J', 3.0, "M3 0 L3 4 C3 6.6 0 6.6 0 4.6"},
    {'K', 3.5, "M0 0 L0 6 M3.4 0 L0 3.6 M1.3 2.5 L3.5 6"},
    {'L', 3.0, "M0 0 L0 6 L3 6"},
    {'M', 4.6, "M0 6 L0 0 L2.3 3.8 L4.6 0 L4.6 6"},
    {'N', 3.7, "M0 6 L0 0 L3.7 6 L3.7 0"},
    {'O', 4.2, "E2.1 3 2.1 3"},
    {'P', 3.5, "M0 6 L0 0 L1.8 0 C3.8 0 3.8 3.4 1.8 3.4 L0 3.4"},
    {'Q', 4.4, "E2.1 3 2.1 3 M2.7 4.4 L4.2 6"},
    {'R', 3.6, "M0 6 L0 0 L1.8 0 C3.8 0 3.8 3.4 1.8 3.4 L0 3.4 M1.7 3.4 L3.6 6"},
    {'S', 3.5,
     "M3.3 0.9 C2.6 -0.2 0.2 -0.3 0.2 1.5 C0.2 3.1 3.5 2.8 3.5 4.5 C3.5 6.4 0.8 6.4 0 5.2"},
    {'T', 4.0, "M0 0 L4 0 M2 0 L2 6"},
    {'U', 3.7, "M0 0 L0 3.9 C0 6.6 3.7 6.6 3.7 3.9 L3.7 0"},
    {'V', 4.2, "M0 0 L2.1 6 L4.2 0"},
    {'W', 5.4, "M0 0 L1.3 6 L2.7 2.2 L4.1 6 L5.4 0"},
    {'X', 3.8, "M0 0 L3.8 6 M3.8 0 L0 6"},
    {'Y', 4.0, "M0 0 L2 3.2 L4 0 M2 3.2 L2 6"},
    {'Z', 3.6, "M0 0 L3.6 0 L0 6 L3.6 6"},
    {'!', 0.0, "M0 0 L0 3.8 M0 5.9 L0 6"},
    {'&', 4.0,
     "M4 6 L0.9 2.2 C0 1 0.6 0 1.6 0 C2.6 0 3 1.1 2.2 2.2 L0.6 3.8 C-0.4 5 0.4 6.2 1.6 6.2 C2.8 "
     "6.2 3.6 5 3.9 3.8"},
    // Digits and the signs of a sum, for the grown-ups' question on the desktop.
    {'0', 3.4, "E1.7 3 1.7 3"},
    {'1', 1.4, "M0 1.2 L1.4 0 L1.4 6"},
    {'2', 3.4, "M0.2 1.3 C0.6 -0.3 3.4 -0.4 3.4 1.7 C3.4 3.2 0.4 4.6 0 6 L3.4 6"},
    {'3', 3.5,
     "M0.2 0.9 C0.9 -0.3 3.3 -0.2 3.3 1.5 C3.3 2.7 2.2 3 1.4 3 C2.4 3 3.5 3.4 3.5 4.6 C3.5 6.4 "
     "0.8 6.5 0 5.1"},
    {'4', 3.6, "M2.6 6 L2.6 0 L0 4.2 L3.6 4.2"},
    {'5', 3.5, "M3.3 0 L0.4 0 L0.2 2.7 C1.8 1.9 3.5 2.6 3.5 4.2 C3.5 6.4 0.8 6.5 0 5.2"},
    {'6', 3.5, "M3.1 0.5 C1.4 -0.6 0 1.2 0 3.8 C0 6.6 3.5 6.6 3.5 4.2 C3.5 2.2 0.6 2 0 3.8"},
    {'7', 3.4, "M0 0 L3.4 0 L1.2 6"},
    {'8', 3.4, "E1.7 1.5 1.4 1.5 E1.7 4.4 1.7 1.6"},
    {'9', 3.5, "M0.4 5.5 C2.1 6.6 3.5 4.8 3.5 2.2 C3.5 -0.6 0 -0.6 0 1.8 C0 3.8 2.9 4 3.5 2.2"},
    {'*', 3.0, "M0.3 1.8 L2.7 4.2 M2.7 1.8 L0.3 4.2"},  // the times sign
    {'=', 3.0, "M0 2.2 L3 2.2 M0 3.8 L3 3.8"},
    {'?', 3.3, "M0.1 1.2 C0.5 -0.4 3.3 -0.4 3.3 1.5 C3.3 2.8 1.6 3 1.6 4.2 M1.6 5.9 L1.6 6"},
};

// Returns nullptr for a character without an entry, the space included. The cast to unsigned char
// matters because toupper is undefined for negative values other than EOF.
const Glyph* glyph(char c) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs) {
        if (g.c == c) return &g;
    }
    return nullptr;
}

// Appends to the current path in glyph units, so the caller sets the transform and clears the old
// path first.
void glyphPath(cairo_t* cr, const Glyph& g) {
    std::istringstream in(g.path);
    char op;
    while (in >> op) {
        double a[6] = {};
        if (op == 'M' || op == 'L') {
            in >> a[0] >> a[1];
            if (op == 'M') {
                cairo_move_to(cr, a[0], a[1]);
            } else {
                cairo_line_to(cr, a[0], a[1]);
            }
        } else if (op == 'C') {
            for (double& v : a) in >> v;
            cairo_curve_to(cr, a[0], a[1], a[2], a[3], a[4], a[5]);
        } else if (op == 'E') {
            in >> a[0] >> a[1] >> a[2] >> a[3];
            cairo_save(cr);
            cairo_translate(cr, a[0], a[1]);
            cairo_scale(cr, a[2], a[3]);
            // Without a new sub-path, cairo would join the arc to the previous current point with
            // a line, for example between the two rings of '8'.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_close_path(cr);
            cairo_restore(cr);
        }
    }
}

// With the default style (capHeight 60, unit 10), 'A' takes 42 + 18 stroke + 9.6 gap = 69.6 points
// and a space a flat 22. An unknown character takes 20 + 18 + 9.6 and leaves a blank.
double advance(char c, const LetterStyle& s) {
    const double unit = s.capHeight / 6;
    if (c == ' ') return unit * 2.2;
    const Glyph* g = glyph(c);
    return (g ? g->width * unit : unit * 2) + s.capHeight * s.weight + s.capHeight * s.spacing;
}

}  // namespace

double textWidth(const std::string& text, const LetterStyle& style) {
    double w = 0;
    for (char c : text) w += advance(c, style);
    // The last letter has no gap after it, and the outline sticks out at both ends: a default "A"
    // is 69.6 - 9.6 + 6 = 66 points wide.
    return w - style.capHeight * style.spacing + 2 * style.outline;
}

void drawText(cairo_t* cr, const std::string& text, double cx, double baseline,
              const LetterStyle& s, int first, int last) {
    if (last < 0) last = static_cast<int>(text.size());
    const double unit = s.capHeight / 6;
    const double sw = s.capHeight * s.weight;
    // x is the left end of the glyph's centre lines, hence inside the outline and half the stroke.
    // For "A" at cx 100 it is 100 - 33 + 3 + 9 = 79, and the glyph spans 79 to 121.
    double x = cx - textWidth(text, s) / 2 + s.outline + sw / 2;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        const char c = text[i];
        const Glyph* g = glyph(c);
        const double adv = advance(c, s);
        if (c == ' ' || !g || i < first || i >= last) {
            x += adv;
            continue;
        }
        // Even indexes go up and lean anticlockwise, odd ones the opposite. The index counts from
        // the start of the full text, so a partial drawing matches the complete one.
        const double lift = (i % 2 ? 1 : -1) * s.bounce * s.capHeight;
        const double tilt = (i % 2 ? 1 : -1) * s.tilt;
        cairo_save(cr);
        // Each letter turns about its own centre.
        const double gx = x + g->width * unit / 2, gy = baseline - s.capHeight / 2 + lift;
        cairo_translate(cr, gx, gy);
        cairo_rotate(cr, tilt * kPi / 180);
        cairo_translate(cr, -g->width * unit / 2, -s.capHeight / 2);
        cairo_scale(cr, unit, unit);
        cairo_new_path(cr);
        glyphPath(cr, *g);
        cairo_restore(cr);  // the path stays; strokes are sized in points, not glyph units
        // Stroking consumes the path, so a copy serves the outline, the fill and the highlight.
        cairo_path_t* path = cairo_copy_path(cr);

        cairo_new_path(cr);
        cairo_append_path(cr, path);
        setColor(cr, s.line);
        // The outline is a wider stroke under the fill: 24 points beneath 18 leaves 3 showing on
        // each side. The round caps and joins set here carry into the group below.
        cairo_set_line_width(cr, sw + 2 * s.outline);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);

        // The fill and its highlight in a group, the highlight kept on the stroke.
        cairo_push_group(cr);
        cairo_append_path(cr, path);
        cairo_pattern_t* grad = cairo_pattern_create_linear(0, gy - s.capHeight / 2 - sw / 2, 0,
                                                            gy + s.capHeight / 2 + sw / 2);
        cairo_pattern_add_color_stop_rgb(grad, 0, s.top.r, s.top.g, s.top.b);
        cairo_pattern_add_color_stop_rgb(grad, 1, s.bottom.r, s.bottom.g, s.bottom.b);
        cairo_set_source(cr, grad);
        cairo_set_line_width(cr, sw);
        cairo_stroke(cr);
        cairo_pattern_destroy(grad);
        if (s.shine) {
            // ATOP paints only where the group already has colour, so the shifted highlight is cut
            // off at the stroke's edge. Drawn straight on the picture, it would also mark whatever
            // lies behind the letter.
            cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
            cairo_save(cr);
            cairo_translate(cr, -sw * 0.16, -sw * 0.2);
            cairo_append_path(cr, path);
            cairo_restore(cr);
            setColor(cr, pal::white, 0.7);
            cairo_set_line_width(cr, sw * 0.22);
            cairo_stroke(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        cairo_path_destroy(path);
        x += adv;
    }
}

}  // namespace assetgen
