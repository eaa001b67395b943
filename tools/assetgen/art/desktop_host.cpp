// The desktop host's own screens, drawn over the running game: the card they sit on, the stay
// (a heart) and leave (a door) buttons of the exit alert, the grown-ups' question in bubble
// digits, the folder a saved photo flies into, and the "no mail program" card's pictures.
#include <string>

#include "art/Icons.h"
#include "core/Registry.h"
#include "draw/Draw.h"
#include "draw/Letters.h"

namespace assetgen {

namespace {

// A soft cream card with a rose rim and a few hearts in its corners.
void drawCard(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height, m = 14;
    for (int i = 5; i >= 1; --i) {
        roundRectPath(cr, m - i, m - i + 8, w - 2 * m + 2 * i, h - 2 * m + 2 * i, 44 + i);
        setColor(cr, pal::shadowTint, 0.05);
        cairo_fill(cr);
    }
    roundRectPath(cr, m, m, w - 2 * m, h - 2 * m, 44);
    outlinedWith(cr, pal::rose, outlineOf(pal::deepRose), 4);
    roundRectPath(cr, m + 14, m + 14, w - 2 * m - 28, h - 2 * m - 28, 32);
    fillGradient(cr, pal::white, pal::cream);
    gloss(c.cr, w * 0.3, m + 34, w * 0.2, 8, 0.5);
    const double corners[][2] = {{m + 38, m + 38}, {w - m - 38, m + 38}};
    for (const auto& p : corners) {
        heartPath(cr, p[0], p[1], 26);
        outlined(cr, mix(pal::rose, pal::white, 0.3), 2);
    }
}

// The screens' buttons: a little more room for the shadow than the menu's.
constexpr double kInset = 4;

void iconHeart(cairo_t* cr) {
    heartPath(cr, 0, 0.06, 1.1);
    iconFill(cr);
}

// An arched door standing ajar, with its knob: the way out.
void iconDoor(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.42, 0.62);
    cairo_line_to(cr, -0.42, -0.3);
    cairo_arc(cr, 0, -0.3, 0.42, kPi, 2 * kPi);
    cairo_line_to(cr, 0.42, 0.62);
    cairo_close_path(cr);
    setColor(cr, mix(pal::eye, pal::sky, 0.3));
    cairo_fill(cr);
    // The open leaf, swung towards us on its left hinge.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.42, 0.62);
    cairo_line_to(cr, -0.42, -0.3);
    cairo_curve_to(cr, -0.42, -0.58, -0.2, -0.7, 0.08, -0.62);
    cairo_line_to(cr, 0.14, 0.74);
    cairo_close_path(cr);
    iconFill(cr);
    circlePath(cr, 0.0, 0.1, 0.07);
    setColor(cr, pal::gold);
    cairo_fill(cr);
}

// One bubble sign of the grown-ups' sum, centred in its picture.
DrawFn bubble(char sign) {
    return [sign](Canvas& c) {
        LetterStyle style;
        style.capHeight = 56;
        style.weight = 0.3;
        style.top = pal::white;
        style.bottom = pal::deepRose;
        drawText(c.cr, std::string(1, sign), c.width / 2, c.height / 2 + style.capHeight / 2,
                 style);
    };
}

// The folder a saved photo goes into: the back with its tab, and the front flap drawn on its
// own so that the photo can slide in between.
constexpr double kFolderW = 230, kFolderH = 190;

void drawFolderBack(Canvas& c) {
    cairo_t* cr = c.cr;
    softShadow(cr, c.width / 2, c.height - 14, c.width * 0.42, 10, 0.3);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 14, 44);
    cairo_line_to(cr, 14, 30);
    cairo_arc(cr, 32, 30, 18, kPi, 1.5 * kPi);
    cairo_line_to(cr, 82, 12);
    cairo_line_to(cr, 102, 32);
    cairo_line_to(cr, c.width - 30, 32);
    cairo_arc(cr, c.width - 30, 50, 18, 1.5 * kPi, 2 * kPi);
    cairo_line_to(cr, c.width - 12, c.height - 30);
    cairo_line_to(cr, 14, c.height - 30);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(pal::gold, pal::white, 0.2), pal::gold);
}

void drawFolderFront(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 6, 86);
    cairo_line_to(cr, c.width - 6, 86);
    cairo_line_to(cr, c.width - 18, c.height - 30);
    cairo_line_to(cr, 18, c.height - 30);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    outlinedGradient(cr, mix(pal::lemon, pal::white, 0.35), pal::lemon);
    gloss(cr, c.width * 0.36, 102, c.width * 0.22, 6, 0.6);
    heartPath(cr, c.width / 2, 128, 34);
    outlined(cr, pal::rose, 2);
}

// An envelope with a round "no" badge: there is no mail program to send it with.
void drawNoMail(Canvas& c) {
    cairo_t* cr = c.cr;
    const double x = 16, y = 26, w = c.width - 60, h = c.height - 60;
    roundRectPath(cr, x, y, w, h, 14);
    outlinedGradient(cr, pal::white, mix(pal::sky, pal::white, 0.55));
    cairo_move_to(cr, x + 8, y + 8);
    cairo_line_to(cr, x + w / 2, y + h * 0.58);
    cairo_line_to(cr, x + w - 8, y + 8);
    setColor(cr, outlineOf(pal::sky));
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    const double bx = c.width - 48, by = c.height - 46, r = 36;
    circlePath(cr, bx, by, r);
    outlined(cr, pal::coral);
    cairo_move_to(cr, bx - r * 0.42, by - r * 0.42);
    cairo_line_to(cr, bx + r * 0.42, by + r * 0.42);
    cairo_move_to(cr, bx + r * 0.42, by - r * 0.42);
    cairo_line_to(cr, bx - r * 0.42, by + r * 0.42);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// A fat rounded arrow pointing right: from the envelope to where the photo is.
void drawArrow(Canvas& c) {
    cairo_t* cr = c.cr;
    const double h = c.height, w = c.width;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 8, h * 0.36);
    cairo_line_to(cr, w * 0.55, h * 0.36);
    cairo_line_to(cr, w * 0.55, 8);
    cairo_line_to(cr, w - 8, h / 2);
    cairo_line_to(cr, w * 0.55, h - 8);
    cairo_line_to(cr, w * 0.55, h * 0.64);
    cairo_line_to(cr, 8, h * 0.64);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    outlinedGradient(cr, mix(pal::mint, pal::white, 0.3), pal::mint);
}

REGISTER_PICTURE("host_card.png", 620, 470, drawCard);
REGISTER_PICTURE("host_stay.png", 190, 190,
                 icons::button(iconHeart, pal::rose, pal::deepRose, kInset));
REGISTER_PICTURE("host_leave.png", 190, 190,
                 icons::button(iconDoor, pal::sky, mix(pal::sky, pal::eye, 0.4), kInset));
REGISTER_PICTURE("host_close.png", 124, 124,
                 icons::button(icons::close, pal::rose, pal::deepRose, kInset));
REGISTER_PICTURE("host_ok.png", 150, 150,
                 icons::button(icons::tick, pal::mint, mix(pal::mint, pal::eye, 0.45), kInset));
REGISTER_PICTURE("host_answer.png", 150, 150,
                 icons::button(nullptr, pal::lemon, mix(pal::gold, pal::coral, 0.4), kInset));
REGISTER_PICTURE("host_times.png", 66, 92, bubble('*'));
REGISTER_PICTURE("host_equals.png", 66, 92, bubble('='));
REGISTER_PICTURE("host_question.png", 66, 92, bubble('?'));
[[maybe_unused]] const bool kDigits = [] {
    for (char d = '0'; d <= '9'; ++d)
        Registry::instance().addPicture(std::string("host_digit_") + d + ".png", 66, 92, 2.0,
                                        bubble(d), __FILE__);
    return true;
}();
REGISTER_PICTURE("host_folder_back.png", kFolderW, kFolderH, drawFolderBack);
REGISTER_PICTURE("host_folder_front.png", kFolderW, kFolderH, drawFolderFront);
REGISTER_PICTURE("host_no_mail.png", 220, 170, drawNoMail);
REGISTER_PICTURE("host_arrow.png", 120, 90, drawArrow);

}  // namespace

}  // namespace assetgen
