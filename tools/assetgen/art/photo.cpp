// The photo screen: a soft backdrop, the white sheet and the round buttons.
#include "art/Icons.h"
#include "core/Registry.h"
#include "draw/Draw.h"

namespace assetgen {

namespace {

using icons::button;

// The backdrop is stretched to the window; the sheet covers all of it but a 30-point margin
// (in this picture's own points), so the sheet's soft shadow is drawn here, just outside it.
void drawBackdrop(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    cairo_rectangle(cr, 0, 0, w, h);
    fillGradient(cr, mix(pal::lilac, pal::white, 0.35), mix(pal::rose, pal::white, 0.3));
    for (int row = 0; row < 12; ++row) {
        for (int col = 0; col < 9; ++col) {
            circlePath(cr, col * 96 + (row % 2) * 48, row * 96, 9);
            setColor(cr, pal::white, 0.3);
            cairo_fill(cr);
        }
    }
    for (int i = 6; i >= 1; --i) {
        roundRectPath(cr, 30 - i * 2, 30 - i * 2 + 5, w - 60 + i * 4, h - 60 + i * 4, 8 + i * 2);
        setColor(cr, pal::shadowTint, 0.05);
        cairo_fill(cr);
    }
}

void drawWhite(Canvas& c) {
    cairo_rectangle(c.cr, 0, 0, c.width, c.height);
    setColor(c.cr, pal::white);
    cairo_fill(c.cr);
}

REGISTER_PICTURE_AT("print_bg.png", 768, 1024, 1.0, drawBackdrop);
// One white pixel: the photo screen scales it to the sheet's size.
REGISTER_PICTURE_AT("print_white.png", 1, 1, 1.0, drawWhite);
REGISTER_PICTURE("print_close.png", 88, 88, button(icons::close, pal::rose, pal::deepRose));
REGISTER_PICTURE("print_email.png", 88, 88,
                 button(icons::mail, pal::sky, mix(pal::sky, pal::eye, 0.4)));
REGISTER_PICTURE("print_facebook.png", 88, 88,
                 button(icons::share, pal::lilac, mix(pal::lilac, pal::deepRose, 0.45)));
REGISTER_PICTURE("print_photos.png", 88, 88,
                 button(icons::save, pal::mint, mix(pal::mint, pal::eye, 0.45)));

}  // namespace

}  // namespace assetgen
