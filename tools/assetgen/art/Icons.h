// White button icons, drawn in a button face's units (radius 1, centre 0, y down), for
// roundButton(). Shared by the menu, the photo screen and later rooms.
#pragma once

#include <cairo.h>

#include "core/Registry.h"
#include "draw/Palette.h"

namespace assetgen::icons {

void menu(cairo_t* cr);      // three rounded bars
void close(cairo_t* cr);     // a rounded cross
void home(cairo_t* cr);      // a little house
void soundOn(cairo_t* cr);   // a speaker with two waves
void soundOff(cairo_t* cr);  // a speaker with a cross
void restart(cairo_t* cr);   // a circular arrow
void camera(cairo_t* cr);
void map(cairo_t* cr);    // a folded map with a pin
void boy(cairo_t* cr);    // the partner's head
void mail(cairo_t* cr);   // an envelope
void share(cairo_t* cr);  // three joined dots
void save(cairo_t* cr);   // a picture with a down arrow
void play(cairo_t* cr);   // a rounded triangle
void tick(cairo_t* cr);   // a check mark

// A round button filling its picture, inset by a little for the shadow, with ICON on it.
DrawFn button(void (*icon)(cairo_t*), Rgb face = pal::rose, Rgb rim = pal::deepRose,
              double inset = 3);

}  // namespace assetgen::icons
