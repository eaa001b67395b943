/*
 * Answers the make-up room's questions from names, numbers and sizes alone; it keeps no state, so
 * the calls may come in any order. Item names are sorted by substring or by whole name, and the
 * choice matters wherever one name contains another. A tool's name goes through paintFunctionFor,
 * and the resulting PaintFunction then keys both tipLayerOf and tipOffset, so a new painting
 * function needs a case in each of them. The strip's resting place comes from its x, the drag's
 * direction and the page count. For the tray lists, the cell count bounds the index before a
 * picture name is built.
 */
#include "rooms/makeup/MakeUpRules.h"

#include <cmath>
#include <cstdlib>

namespace makeup {

namespace {

bool contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Factors that split a length along a tilted icon into its sideways and upward parts. At 45
// degrees both parts are equal, so one constant serves both axes; at 30 degrees the sine goes
// sideways and the cosine upward.
constexpr float kC45 = 0.70710677f;
constexpr float kS30 = 0.5f;
constexpr float kC30 = 0.8660254f;

}  // namespace

// The underscore in "browbrush_" matters: it matches the lash box "3browbrush_pink" but not the
// brush "browbrush3", which has to stay a tool that can be taken.
bool isDeskBox(const std::string& name) {
    return contains(name, "eye_shadow_box") || contains(name, "blush_box") ||
           contains(name, "browbrush_") ||
           isOneOf(name, {"eyebox_makeup", "eyeliner_bottle1", "eyeliner_pencil1", "hairbox_makeup",
                          "earringbox_makeup", "necklacebox_makeup"});
}

// The same names as isDeskBox except the eye shadow and blush boxes.
bool keepsTrayIn(const std::string& name) {
    return contains(name, "browbrush_") ||
           isOneOf(name, {"eyebox_makeup", "eyeliner_bottle1", "eyeliner_pencil1", "hairbox_makeup",
                          "earringbox_makeup", "necklacebox_makeup"});
}

// "eyeliner_pencil1" is left out of this list although isDeskBox accepts it. onTouchBegan starts
// no hold timer for desk boxes, so the swipe is how the pencil gets taken; adding it here would
// close that way.
bool isSwipeTakeable(const std::string& name) {
    if (name == "zhuomian1_makeup") return false;
    for (const char* part :
         {"eye_shadow_box", "blush_box", "browbrush_", "eyebox_makeup", "eyeliner_bottle1",
          "hairbox_makeup", "earringbox_makeup", "necklacebox_makeup"})
        if (contains(name, part)) return false;
    return true;
}

bool isListBox(const std::string& name) {
    return isOneOf(name,
                   {"eyebox_makeup", "hairbox_makeup", "earringbox_makeup", "necklacebox_makeup"});
}

// With a shortLength of 10, "blush_box7" has 10 characters and gives 7, while "blush_box12" has 11
// and gives 12.
int boxNumber(const std::string& name, size_t shortLength) {
    if (name.empty()) return 0;
    // The test for fewer than two characters keeps size() - 2 from wrapping round on a
    // one-character name.
    std::string digits = name.size() == shortLength || name.size() < 2
                             ? name.substr(name.size() - 1)
                             : name.substr(name.size() - 2);
    // A name without a number, such as "blush_box", yields "ox" here and so 0. With two digits at
    // most, atoi cannot overflow.
    return allDigits(digits) ? std::atoi(digits.c_str()) : 0;
}

// Whole names are compared, so "11browbrush_pink" is not mistaken for box 1. As 0 is no box's
// number, callers can use the result as a condition.
int lashBoxNumber(const std::string& name) {
    for (int n = 1; n <= 12; ++n)
        if (name == std::to_string(n) + "browbrush_pink") return n;
    return 0;
}

// The strip's x is 0 on the first page and falls by 768 for each further page; with three pages
// the last one stands at -1536. Past either end `page` keeps its default 0, so a caller must look
// at `keepsPage` before using it.
PageSnap snapStrip(float x, bool movedRight, int pageCount) {
    PageSnap snap;
    const float last = -(pageCount * kPageWidth - kPageWidth);
    if (x > 0.f) {
        snap.x = 0.f;
        snap.keepsPage = true;
        return snap;
    }
    if (x < last) {
        snap.x = last;
        snap.keepsPage = true;
        return snap;
    }
    // Between the ends x is zero or negative, so -whole is not negative and the remainder lies in
    // 0 to 767. An x of -900.6 gives whole -900, past 132 and page -1.
    const int whole = static_cast<int>(std::trunc(x));
    // How far the strip stands past the start of a page, and that page (toward zero).
    const int past = (-whole) % static_cast<int>(kPageWidth);
    const int page = whole / static_cast<int>(kPageWidth);
    // A drag of about 110 points turns the page in either direction. From page 0 leftward, x =
    // -109 stays and x = -110 goes to page -1. From page -1 rightward, x = -668 has past 668 and
    // returns to page -1, while x = -653 goes on to page 0.
    int target;
    if (movedRight)
        target = past > 653 ? page - 1 : page;
    else
        target = past < 110 ? page : page - 1;
    snap.page = target;
    snap.x = target * kPageWidth;
    return snap;
}

PaintFunction paintFunctionFor(const std::string& n) {
    if (n == "eyeliner_pencil1") return PaintFunction::Yanxian;
    if (contains(n, "eyebrow_pencil")) return PaintFunction::Yanmei;
    if (contains(n, "browbrush")) return PaintFunction::Jiemao;
    if (contains(n, "eye_shadow_brush")) {
        // Compared whole, so that "eye_shadow_brush1" or "eye_shadow_brush11" stays with Yanying.
        if (isOneOf(n, {"eye_shadow_brush6", "eye_shadow_brush7", "eye_shadow_brush8",
                        "eye_shadow_brush9", "eye_shadow_brush10"}))
            return PaintFunction::Yanying2;
        return PaintFunction::Yanying;
    }
    if (contains(n, "blush_brush")) return PaintFunction::Saihong;
    if (contains(n, "lipstick")) return PaintFunction::Chuncai;
    return PaintFunction::None;
}

// Yanying and Yanying2 share a layer and differ only in tipOffset. The nullptr for None must not
// reach faceLayer, which builds a message from the name; decodeGameEffect drops None before that.
const char* tipLayerOf(PaintFunction f) {
    switch (f) {
        case PaintFunction::Yanxian:
            return "yanxian_makeup";
        case PaintFunction::Yanmei:
            return "eyebrows_makeup";
        case PaintFunction::Jiemao:
            return "brow_kongbai";
        case PaintFunction::Yanying:
        case PaintFunction::Yanying2:
            return "eye_shadow_kongbai";
        case PaintFunction::Saihong:
            return "blush_kongbai";
        case PaintFunction::Chuncai:
            return "mouth_makeup";
        case PaintFunction::None:
            break;
    }
    return nullptr;
}

// h * (1 - ay) is the length from the anchor to the icon's upper edge, which the constants then
// split. For Chuncai with h = 200 and ay = 0.5 that length is 100, giving (50, 86.6); Saihong
// gives (70.7, 70.7).
engine::Vec2 tipOffset(PaintFunction f, engine::Size size, engine::Vec2 anchor) {
    const float w = size.width, h = size.height, ax = anchor.x, ay = anchor.y;
    switch (f) {
        case PaintFunction::Yanxian:
            return {w * ax * kC45, w * ay * kC45};
        case PaintFunction::Yanmei:
            return {h * ax * kC45, h * ay * kC45};
        case PaintFunction::Jiemao:
            return {h * (1 - ay) * kC45, h * (1 - ay) * kC45};
        case PaintFunction::Yanying:
            return {w * (1 - ay) * kS30, w * (1 - ay) * kC30};
        case PaintFunction::Yanying2:
            return {h * (1 - ay) * kS30, h * (1 - ay) * kC30};
        case PaintFunction::Saihong:
            return {h * (1 - ay) * kC45, h * (1 - ay) * kC45};
        case PaintFunction::Chuncai:
            return {h * (1 - ay) * kS30, h * (1 - ay) * kC30};
        case PaintFunction::None:
            break;
    }
    return {};
}

// The 11 cells of the earrings and necklaces are the "x.png" cell and ten numbered pictures.
int listCellCount(int k) {
    switch (k) {
        case LIST_EYES:
            return 10;
        case LIST_EYELINER:
            return 12;
        case LIST_HAIR:
            return 10;
        case LIST_EARRINGS:
        case LIST_NECKLACES:
            return 11;
        default:
            return 0;
    }
}

// Cells count from 0 and pictures from 1, but the "x.png" cell shifts the jewellery: cell 3 is
// "_hair4.png" in the hair list and "_earring3.png" in the earring list.
std::string listIconPicture(int k, int i) {
    // An unknown k has a count of 0, so this test turns it away too.
    if (i < 0 || i >= listCellCount(k)) return {};
    switch (k) {
        case LIST_EYES:
            return "eye_box" + std::to_string(i + 1) + ".png";
        case LIST_EYELINER:
            return "_eyeliner" + std::to_string(i + 1) + ".png";
        case LIST_HAIR:
            return "_hair" + std::to_string(i + 1) + ".png";
        case LIST_EARRINGS:
            return i == 0 ? "x.png" : "_earring" + std::to_string(i) + ".png";
        case LIST_NECKLACES:
            return i == 0 ? "x.png" : "_necklace" + std::to_string(i) + ".png";
        default:
            return {};
    }
}

}  // namespace makeup
