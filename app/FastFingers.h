// Fast fingers: what a small child taps two or three times within a fraction of a second. The
// candidates are the buttons and items of the screen as it stands: the menu's buttons (menu,
// home, sound, restart, photo, map, partner), the street's shop markers, the title's start
// button, the dress-up room's category buttons and tray arrow, the cells of an open list, the
// items on the make-up and spa desks, and the photo screen's buttons.
#pragma once

#include <vector>

#include "app/ScreenQuery.h"

namespace runner {

// Every candidate shown on the window now, in the scene's order (so the same game gives the
// same list).
std::vector<Box> fastFingerCandidates();

// What the monkey's report calls a candidate.
const char* candidateKind(const engine::Node* node);

}  // namespace runner
