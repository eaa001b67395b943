// The make-up room's rules that need no room: which names are boxes or tools, the numbers in
// box names, where a page snap ends, which painting function a tool uses and where its tip is,
// and what each tray list shows.
#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace makeup {

// The strip's pages are this wide, side by side.
constexpr float kPageWidth = 768.f;
// The finger must be this far from where it began, sideways, before the strip follows it.
constexpr float kStripDragThreshold = 150.f;
// Within this distance in both axes a touch end is a tap.
constexpr float kTapSlop = 20.f;
// An upward swipe: more than this far up, less than this far sideways.
constexpr float kSwipeRise = 50.f;
constexpr float kSwipeSideways = 50.f;

// Items that a touch selects but never takes up: the boxes (eye shadow, blush and lash boxes,
// the tray's boxes) and the eyeliner's bottle and pencil (whose tap opens the colour list).
bool isDeskBox(const std::string& name);
// Items a touch on the open tray may select without sending the tray out.
bool keepsTrayIn(const std::string& name);
// Items an upward swipe may take (the desk itself and locked items aside): every item but the
// boxes; the eyeliner pencil is one.
bool isSwipeTakeable(const std::string& name);
// The four boxes that open a list and do not jump when tapped.
bool isListBox(const std::string& name);

// The brush number of an eye-shadow or blush box: the last character when the name is
// `shortLength` long (one digit), else the last two. 0 when those are not digits.
int boxNumber(const std::string& name, size_t shortLength);
// The number of a lash box "1browbrush_pink" ... "12browbrush_pink"; 0 for any other name.
int lashBoxNumber(const std::string& name);

// Where the strip goes after a drag, from its x. `page` is the page it then shows (0, -1, ...
// -(pageCount - 1)); past either end the strip goes back to that end and `keepsPage` is set
// (the room's page does not change).
struct PageSnap {
    float x = 0.f;
    int page = 0;
    bool keepsPage = false;
};
PageSnap snapStrip(float x, bool movedRight, int pageCount);

// The painting functions of the tools while they move, by the tool's name (first match).
enum class PaintFunction {
    None,
    Yanxian,   // "eyeliner_pencil1"
    Yanmei,    // eyebrow pencils
    Jiemao,    // lash brushes
    Yanying,   // eye shadow brushes but 6 to 10
    Yanying2,  // "eye_shadow_brush6" ... "eye_shadow_brush10"
    Saihong,   // blush brushes
    Chuncai,   // lipsticks
};
PaintFunction paintFunctionFor(const std::string& toolName);
// The layer (below the face) whose node space receives the tip.
const char* tipLayerOf(PaintFunction f);
// The tip's offsets (A, B) from the finger in the drag icon's unscaled points, for an icon of
// `size` and `anchor`: the tip is (x - A sx, y + B sy).
engine::Vec2 tipOffset(PaintFunction f, engine::Size size, engine::Vec2 anchor);

// The tray's lists.
enum MakeUpListType : int {
    LIST_EYES = 0,
    LIST_EYELINER = 1,
    LIST_HAIR = 2,
    LIST_EARRINGS = 3,
    LIST_NECKLACES = 4,
};
// Cells of list k; 0 for any other k.
int listCellCount(int k);
// The icon picture of cell i of list k; empty for a cell past the list.
std::string listIconPicture(int k, int i);

}  // namespace makeup
