// The game's logo, shared by the splash picture and the title screen.
#pragma once

#include <cairo.h>

namespace assetgen {

// The "ROSY SALON" badge centred at (cx, cy), `width` points wide (height is width * 0.42).
void drawLogo(cairo_t* cr, double cx, double cy, double width);

}  // namespace assetgen
