// The corner menu's buttons: round, 88 points, a white icon on rose with a deep-rose rim.
#include "art/Icons.h"
#include "core/Registry.h"
#include "draw/Draw.h"

namespace assetgen {

namespace {

using icons::button;

constexpr double kButton = 88;

REGISTER_PICTURE("anniu3.png", kButton, kButton, button(icons::menu));
REGISTER_PICTURE("anniu4.png", kButton, kButton, button(icons::close));
REGISTER_PICTURE("anniu5.png", kButton, kButton, button(icons::soundOn));
REGISTER_PICTURE("anniu6.png", kButton, kButton, button(icons::soundOff));
REGISTER_PICTURE("anniu7.png", kButton, kButton, button(icons::restart));
REGISTER_PICTURE("anniu8.png", kButton, kButton, button(icons::camera));
REGISTER_PICTURE("anniu10.png", kButton, kButton, button(icons::home));
REGISTER_PICTURE("map.png", kButton, kButton, button(icons::map));
// The partner button: "man.png" calls him (he is away), "_man.png" sends him off (he is on
// stage), in lilac so the two states are told apart at a glance.
REGISTER_PICTURE("man.png", kButton, kButton, button(icons::boy));
REGISTER_PICTURE("_man.png", kButton, kButton,
                 button(icons::boy, pal::lilac, mix(pal::lilac, pal::deepRose, 0.45)));

}  // namespace

}  // namespace assetgen
