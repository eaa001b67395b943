// The desktop icon: the title's girl with her rose bow on a rounded rose tile, in every size the
// desktop's icon theme asks for. The game never shows these; the install puts them under
// share/icons/hicolor/NxN/apps/.
#include "core/Registry.h"
#include "draw/Draw.h"
#include "draw/Girl.h"

namespace assetgen {
namespace {

// Every size is drawn in the same 128-point frame, so outlines keep their share of the icon and
// stay visible at 48 pixels.
constexpr double kFrame = 128;

GirlLook iconGirl() {  // the title's girl on the right: long wavy hair, a rose bow
    GirlLook l;
    l.hairStyle = HairStyle::LongWavy;
    l.ribbon = pal::deepRose;
    l.partLeft = false;
    return l;
}

void drawAppIcon(Canvas& c) {
    cairo_t* cr = c.cr;
    const double inset = 4, side = kFrame - 2 * inset, radius = 28;
    roundRectPath(cr, inset, inset, side, side, radius);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.55), pal::rose);
    // The girl fills the tile from her bow to her shoulders; her long hair is cut by the tile.
    cairo_save(cr);
    roundRectPath(cr, inset + 1.5, inset + 1.5, side - 3, side - 3, radius - 1.5);
    cairo_clip(cr);
    glow(cr, kFrame / 2, kFrame * 0.48, kFrame * 0.46, pal::cream, 0.9);
    drawHead(cr, HeadPlacement{kFrame / 2, kFrame * 0.52, 0.31}, iconGirl());
    cairo_restore(cr);
    twinkle(cr, kFrame * 0.16, kFrame * 0.7, 8, pal::lemon);
    twinkle(cr, kFrame * 0.85, kFrame * 0.24, 7, pal::lemon);
}

#define REGISTER_APP_ICON(PIXELS) \
    REGISTER_PICTURE_AT("icon_" #PIXELS ".png", kFrame, kFrame, (PIXELS) / kFrame, drawAppIcon)
REGISTER_APP_ICON(48);
REGISTER_APP_ICON(64);
REGISTER_APP_ICON(128);
REGISTER_APP_ICON(256);
REGISTER_APP_ICON(512);

}  // namespace
}  // namespace assetgen
