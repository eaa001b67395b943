/*
 * Each icon traces cairo paths around the origin and turns them into a rimmed white glyph, either
 * through strokeIcon() for line icons or through iconFill() for solid shapes. Coloured details are
 * then painted on top, so the order of the calls is also the stacking order. The icons share
 * nothing but the cairo context, whose current path carries a shape from the tracing calls to the
 * call that paints it. button() packs one icon with its colours into a drawing function that hands
 * it to roundButton().
 */
#include "art/Icons.h"

#include <cmath>

#include "draw/Draw.h"

namespace assetgen::icons {

namespace {

// A stroke turned into a filled white shape with the icon rim: strokes keep icons light.
void strokeIcon(cairo_t* cr, double width, Rgb rim = pal::deepRose) {
    // cairo_stroke() clears the current path, so a copy is kept for the second, white pass.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, outlineOf(rim), 0.6);
    // The rim is a wider stroke lying under the white one: 0.14 extra leaves 0.07 showing on each
    // side, so the 0.17 bars of menu() get a rim 0.31 wide.
    cairo_set_line_width(cr, width + 0.14);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // The copy belongs to this function and cairo does not free it with the context.
    cairo_path_destroy(path);
}

}  // namespace

void menu(cairo_t* cr) {
    // Bars at y = -0.3, 0 and 0.3. The round caps carry the white past x = 0.42 by half the stroke
    // width, to 0.505.
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, -0.42, i * 0.3);
        cairo_line_to(cr, 0.42, i * 0.3);
    }
    strokeIcon(cr, 0.17);
}

void close(cairo_t* cr) {
    // Both arms go into one path, so the whole rim is laid down before any white; stroked one by
    // one, the second arm's rim would cut across the first.
    cairo_move_to(cr, -0.36, -0.36);
    cairo_line_to(cr, 0.36, 0.36);
    cairo_move_to(cr, 0.36, -0.36);
    cairo_line_to(cr, -0.36, 0.36);
    strokeIcon(cr, 0.2);
}

void home(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, -0.55);
    cairo_line_to(cr, 0.55, -0.05);
    cairo_line_to(cr, 0.38, -0.05);
    cairo_line_to(cr, 0.38, 0.48);
    // The doorway is a notch in the outline itself, 0.24 wide and open at the bottom, not a shape
    // painted on top.
    cairo_line_to(cr, 0.12, 0.48);
    cairo_line_to(cr, 0.12, 0.16);
    cairo_line_to(cr, -0.12, 0.16);
    cairo_line_to(cr, -0.12, 0.48);
    cairo_line_to(cr, -0.38, 0.48);
    cairo_line_to(cr, -0.38, -0.05);
    cairo_line_to(cr, -0.55, -0.05);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    iconFill(cr);
    heartPath(cr, 0, -0.16, 0.2);
    setColor(cr, pal::rose);
    cairo_fill(cr);
}

namespace {

void speaker(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.5, -0.18);
    cairo_line_to(cr, -0.26, -0.18);
    cairo_line_to(cr, 0.02, -0.44);
    cairo_line_to(cr, 0.02, 0.44);
    cairo_line_to(cr, -0.26, 0.18);
    cairo_line_to(cr, -0.5, 0.18);
    cairo_close_path(cr);
    iconFill(cr);
}

}  // namespace

void soundOn(cairo_t* cr) {
    // Moves speaker and waves left together to balance the waves on the right. The shift is not
    // undone here, so it still applies to whatever is drawn next in this context.
    cairo_translate(cr, -0.06, 0);
    speaker(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 0.04, 0, 0.24, -0.9, 0.9);
    // Without a new sub-path, cairo_arc() would draw a straight line from the end of the inner
    // wave to the start of the outer one.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.04, 0, 0.46, -0.85, 0.85);
    strokeIcon(cr, 0.11);
}

void soundOff(cairo_t* cr) {
    cairo_translate(cr, -0.1, 0);
    speaker(cr);
    cairo_move_to(cr, 0.22, -0.2);
    cairo_line_to(cr, 0.58, 0.2);
    cairo_move_to(cr, 0.58, -0.2);
    cairo_line_to(cr, 0.22, 0.2);
    strokeIcon(cr, 0.12);
}

void restart(cairo_t* cr) {
    // A ring open at the top; the arrow head at its left end points on round, clockwise.
    const double r = 0.4, a0 = -kPi / 2 + 0.55, a1 = -kPi / 2 - 0.55 + 2 * kPi;
    cairo_new_path(cr);
    // With y down, growing angles run clockwise on screen. The ring stops 0.12 radians early so
    // that its round cap stays under the arrow head.
    cairo_arc(cr, 0, 0.04, r, a0, a1 - 0.12);
    strokeIcon(cr, 0.15);
    // The ring's nominal end, about (-0.21, -0.30), is the anchor of the head. The tip lies 0.24
    // further along the tangent, near (0, -0.43), and the base is 0.4 wide across the radius, 0.04
    // behind the anchor.
    const double ex = r * std::cos(a1), ey = 0.04 + r * std::sin(a1);
    const double dx = -std::sin(a1), dy = std::cos(a1);  // clockwise tangent
    const double nx = std::cos(a1), ny = std::sin(a1);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, ex + dx * 0.24, ey + dy * 0.24);
    cairo_line_to(cr, ex + nx * 0.2 - dx * 0.04, ey + ny * 0.2 - dy * 0.04);
    cairo_line_to(cr, ex - nx * 0.2 - dx * 0.04, ey - ny * 0.2 - dy * 0.04);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    iconFill(cr);
}

void camera(cairo_t* cr) {
    // The body and the viewfinder hump overlap by 0.06 in height, so they join without a gap.
    roundRectPath(cr, -0.55, -0.3, 1.1, 0.74, 0.16);
    roundRectPath(cr, -0.22, -0.46, 0.44, 0.22, 0.08);
    iconFill(cr);
    circlePath(cr, 0, 0.06, 0.26);
    setColor(cr, pal::rose);
    cairo_fill(cr);
    circlePath(cr, 0, 0.06, 0.16);
    setColor(cr, pal::white);
    cairo_fill(cr);
    circlePath(cr, 0.38, -0.16, 0.06);
    setColor(cr, pal::rose);
    cairo_fill(cr);
}

void map(cairo_t* cr) {
    // Three folded panels.
    cairo_new_sub_path(cr);
    // The upper and lower edges zigzag in step, which keeps the sheet 0.8 high at each fold. The
    // fold lines below reuse the corners at x = -0.2 and 0.2, so move them together.
    cairo_move_to(cr, -0.56, -0.34);
    cairo_line_to(cr, -0.2, -0.46);
    cairo_line_to(cr, 0.2, -0.34);
    cairo_line_to(cr, 0.56, -0.46);
    cairo_line_to(cr, 0.56, 0.34);
    cairo_line_to(cr, 0.2, 0.46);
    cairo_line_to(cr, -0.2, 0.34);
    cairo_line_to(cr, -0.56, 0.46);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    iconFill(cr);
    setColor(cr, pal::rose, 0.8);
    cairo_set_line_width(cr, 0.05);
    cairo_move_to(cr, -0.2, -0.46);
    cairo_line_to(cr, -0.2, 0.34);
    cairo_move_to(cr, 0.2, -0.34);
    cairo_line_to(cr, 0.2, 0.46);
    cairo_stroke(cr);
    // A pin.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 0.22);
    cairo_curve_to(cr, -0.1, 0.06, -0.2, -0.02, -0.2, -0.12);
    // From pi to 2 pi the arc passes over the top, since y points down; the two curves bring it to
    // the pin's point at (0, 0.22).
    cairo_arc(cr, 0, -0.12, 0.2, kPi, 2 * kPi);
    cairo_curve_to(cr, 0.2, -0.02, 0.1, 0.06, 0, 0.22);
    cairo_close_path(cr);
    setColor(cr, pal::deepRose);
    cairo_fill(cr);
    circlePath(cr, 0, -0.12, 0.08);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

void boy(cairo_t* cr) {
    // Head, short hair with a quiff, shoulders with a bow tie.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.5, 0.62);
    cairo_curve_to(cr, -0.5, 0.3, -0.3, 0.2, 0, 0.2);
    cairo_curve_to(cr, 0.3, 0.2, 0.5, 0.3, 0.5, 0.62);
    cairo_close_path(cr);
    circlePath(cr, 0, -0.16, 0.3);
    iconFill(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.31, -0.12);
    cairo_curve_to(cr, -0.36, -0.5, 0.1, -0.62, 0.3, -0.36);
    cairo_curve_to(cr, 0.36, -0.28, 0.34, -0.16, 0.31, -0.12);
    cairo_curve_to(cr, 0.1, -0.26, -0.1, -0.28, -0.31, -0.12);
    cairo_close_path(cr);
    setColor(cr, pal::hair);
    cairo_fill(cr);
    // A friendly face: two dots and a smile.
    for (int s : {-1, 1}) circlePath(cr, s * 0.1, -0.08, 0.035);
    setColor(cr, pal::eye);
    cairo_fill(cr);
    cairo_new_path(cr);
    // This range passes through pi / 2, which is downwards here, so the mouth smiles.
    cairo_arc(cr, 0, -0.02, 0.09, 0.5, kPi - 0.5);
    setColor(cr, pal::deepRose);
    cairo_set_line_width(cr, 0.04);
    cairo_stroke(cr);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, 0, 0.32);
        cairo_line_to(cr, s * 0.16, 0.24);
        cairo_line_to(cr, s * 0.16, 0.42);
        cairo_close_path(cr);
    }
    setColor(cr, pal::deepRose);
    cairo_fill(cr);
}

void mail(cairo_t* cr) {
    roundRectPath(cr, -0.56, -0.36, 1.12, 0.74, 0.12);
    iconFill(cr);
    cairo_move_to(cr, -0.48, -0.26);
    cairo_line_to(cr, 0, 0.1);
    cairo_line_to(cr, 0.48, -0.26);
    setColor(cr, pal::rose);
    cairo_set_line_width(cr, 0.09);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    heartPath(cr, 0.3, 0.16, 0.18);
    setColor(cr, pal::deepRose);
    cairo_fill(cr);
}

void share(cairo_t* cr) {
    // The joining line comes first so that the discs cover its ends and its bend.
    cairo_move_to(cr, 0.3, -0.32);
    cairo_line_to(cr, -0.3, 0);
    cairo_line_to(cr, 0.3, 0.32);
    strokeIcon(cr, 0.1);
    circlePath(cr, 0.3, -0.32, 0.17);
    circlePath(cr, -0.3, 0, 0.17);
    circlePath(cr, 0.3, 0.32, 0.17);
    iconFill(cr);
}

void save(cairo_t* cr) {
    roundRectPath(cr, -0.52, -0.4, 1.04, 0.8, 0.12);
    iconFill(cr);
    // A small landscape inside, and a down arrow badge.
    cairo_move_to(cr, -0.4, 0.28);
    cairo_line_to(cr, -0.14, -0.02);
    cairo_line_to(cr, 0.04, 0.16);
    cairo_line_to(cr, 0.18, 0.04);
    cairo_line_to(cr, 0.4, 0.28);
    cairo_close_path(cr);
    setColor(cr, pal::mint);
    cairo_fill(cr);
    circlePath(cr, 0.22, -0.18, 0.09);
    setColor(cr, pal::lemon);
    cairo_fill(cr);
    // The badge reaches to (0.64, 0.58), past the picture's corner at (0.52, 0.4), and so hangs
    // over the edge.
    circlePath(cr, 0.42, 0.36, 0.22);
    setColor(cr, pal::deepRose);
    cairo_fill(cr);
    cairo_move_to(cr, 0.42, 0.24);
    cairo_line_to(cr, 0.42, 0.46);
    cairo_move_to(cr, 0.33, 0.38);
    cairo_line_to(cr, 0.42, 0.47);
    cairo_line_to(cr, 0.51, 0.38);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void play(cairo_t* cr) {
    cairo_new_sub_path(cr);
    // The shape runs from x = -0.28 to about 0.52: a triangle's weight lies near its flat side, so
    // this offset makes it look centred.
    cairo_move_to(cr, -0.28, -0.42);
    cairo_curve_to(cr, -0.28, -0.52, -0.18, -0.56, -0.1, -0.5);
    cairo_line_to(cr, 0.46, -0.08);
    cairo_curve_to(cr, 0.54, -0.02, 0.54, 0.06, 0.46, 0.1);
    cairo_line_to(cr, -0.1, 0.52);
    cairo_curve_to(cr, -0.18, 0.58, -0.28, 0.54, -0.28, 0.44);
    cairo_close_path(cr);
    iconFill(cr);
}

void tick(cairo_t* cr) {
    cairo_move_to(cr, -0.45, 0.02);
    cairo_line_to(cr, -0.12, 0.36);
    cairo_line_to(cr, 0.48, -0.34);
    strokeIcon(cr, 0.22, pal::mint);
}

// Everything is captured by value, so the result can outlive this call. The radius comes from the
// width alone: a picture 100 wide with inset 3 gets a button of radius 47, whatever its height.
DrawFn button(void (*icon)(cairo_t*), Rgb face, Rgb rim, double inset) {
    return [icon, face, rim, inset](Canvas& c) {
        roundButton(c.cr, c.width / 2, c.height / 2, c.width / 2 - inset, icon, face, rim);
    };
}

}  // namespace assetgen::icons
