// The make-up room's rules that need no room: box numbers, tool numbers, page snaps, which names
// are boxes or tools, painting functions and the lists' contents.
#include <gtest/gtest.h>

#include "framework/GameDropMediator.h"
#include "rooms/makeup/MakeUpRules.h"

namespace {

using makeup::PaintFunction;

// An expected 0 means that the name holds no usable number.
struct NumberCase {
    const char* name;
    int expected;
};

// The second argument matches the length of a name with a one-digit number: "eye_shadow_box3" has
// 15 characters and "blush_box5" has 10. Names one character longer, such as "eye_shadow_box10",
// must give both digits, and "blush_boxx" has the right length but no digit, so it gives 0.
TEST(MakeUpRules, BoxNamesGiveTheirBrushNumber) {
    const NumberCase shadowBoxes[] = {
        {"eye_shadow_box3", 3}, {"eye_shadow_box10", 10}, {"eye_shadow_box9", 9}};
    for (const NumberCase& c : shadowBoxes)
        EXPECT_EQ(makeup::boxNumber(c.name, 15), c.expected) << c.name;
    const NumberCase blushBoxes[] = {{"blush_box5", 5}, {"blush_box12", 12}, {"blush_boxx", 0}};
    for (const NumberCase& c : blushBoxes)
        EXPECT_EQ(makeup::boxNumber(c.name, 10), c.expected) << c.name;
    // Lash boxes carry their number in front. 12 is accepted and 13 is not, and the rest of the
    // name must match to its end: "browbrush3" is a brush, and a trailing 2 spoils
    // "3browbrush_pink2".
    const NumberCase lashBoxes[] = {{"1browbrush_pink", 1},
                                    {"12browbrush_pink", 12},
                                    {"13browbrush_pink", 0},
                                    {"browbrush3", 0},
                                    {"3browbrush_pink2", 0}};
    for (const NumberCase& c : lashBoxes)
        EXPECT_EQ(makeup::lashBoxNumber(c.name), c.expected) << c.name;
}

struct ToolNumberCase {
    const char* name;
    const char* prefix;
    bool allAfterPrefix;
    int expected;
};

// The colour picture of a tool follows the number at the end of its name.
TEST(MakeUpRules, ToolNamesGiveTheirColourNumber) {
    // Each prefix stops right before the digits. One- and two-digit numbers are tried with
    // allAfterPrefix both on and off, since both ways of reading must give the whole number.
    const ToolNumberCase cases[] = {
        {"eyebrow_pencil2", "eyebrow_pencil", true, 2},
        {"eyebrow_pencil12", "eyebrow_pencil", true, 12},
        {"browbrush3", "browbrush", true, 3},
        {"eye_shadow_brush5", "eye_shadow_brush", false, 5},
        {"eye_shadow_brush10", "eye_shadow_brush", false, 10},
        {"blush_brush12", "blush_brush", false, 12},
        {"lipstick3", "lipstick", false, 3},
        {"lipstick8", "lipstick", false, 8},
    };
    for (const ToolNumberCase& c : cases)
        EXPECT_EQ(toolNameNumber(c.name, c.prefix, c.allAfterPrefix), c.expected) << c.name;
}

// x is the strip's place at the release, in strip units, and movedRight the direction of the last
// movement. expectedPage counts 0, -1, -2 and so on. Where keepsPage is true it is only a filler,
// because the snap then names no page.
struct SnapCase {
    const char* what;
    float x;
    bool movedRight;
    float expectedX;
    int expectedPage;
    bool keepsPage;
};

// The two directions have different limits. Moving left, 110 units into a page are enough and
// 109.9 are not. Moving right, the strip must come within 653 units of the page before: -1536 +
// 115 = -1421 is 653 short of -768 and turns, while 114 leaves 654 and falls back. By the same
// rule -110 moving right is only 110 from page 1 and settles there.
TEST(MakeUpRules, APageSnapTurnsAfter110LeftOr115Right) {
    const SnapCase cases[] = {
        {"110 left of page 1 turns to page 2", -110, false, -768, -1, false},
        {"100 left of page 1 snaps back", -100, false, 0, 0, false},
        {"109 left of page 1 snaps back", -109.9f, false, 0, 0, false},
        {"120 right from page 3 turns to page 2", -1536 + 120, true, -768, -1, false},
        {"110 right from page 3 snaps back", -1536 + 110, true, -1536, -2, false},
        {"114 right from page 3 snaps back", -1536 + 114, true, -1536, -2, false},
        {"115 right from page 3 turns (e = 653)", -1536 + 115, true, -768, -1, false},
        {"a drag left that ends moving right", -110, true, 0, 0, false},
        {"past the first page", 40, false, 0, 0, true},
        {"past the tenth page", -6912 - 30, false, -6912, 0, true},
        {"on the tenth page", -6912, false, -6912, -9, false},
    };
    for (const SnapCase& c : cases) {
        // The 10 is the page count. It puts the last stop at -9 * 768 = -6912, so a strip at -6942
        // is pulled back to it.
        makeup::PageSnap snap = makeup::snapStrip(c.x, c.movedRight, 10);
        EXPECT_FLOAT_EQ(snap.x, c.expectedX) << c.what;
        EXPECT_EQ(snap.keepsPage, c.keepsPage) << c.what;
        if (!c.keepsPage) {
            EXPECT_EQ(snap.page, c.expectedPage) << c.what;
        }
    }
}

// The flags are independent of each other: the eyeliner pencil counts as a box and can still be
// taken by a swipe.
struct NameCase {
    const char* name;
    bool box;        // selected but never held
    bool swipe;      // an upward swipe takes it
    bool keepsTray;  // a touch on it leaves the open tray in
    bool listBox;    // opens a list and does not jump
};

TEST(MakeUpRules, NamesSayWhatATouchMayDoWithAnItem) {
    // Near twins stand in the table on purpose of the rule they test: "3browbrush_pink" is a box
    // and "browbrush3" a tool, though both contain "browbrush". The desk picture
    // "zhuomian1_makeup" matches none of the four rules.
    const NameCase cases[] = {
        {"eyeliner_pencil1", true, true, true, false},
        {"eyeliner_bottle1", true, false, true, false},
        {"eye_shadow_box3", true, false, false, false},
        {"blush_box12", true, false, false, false},
        {"3browbrush_pink", true, false, true, false},
        {"hairbox_makeup", true, false, true, true},
        {"eyebox_makeup", true, false, true, true},
        {"earringbox_makeup", true, false, true, true},
        {"necklacebox_makeup", true, false, true, true},
        {"eye_shadow_brush4", false, true, false, false},
        {"browbrush3", false, true, false, false},
        {"lipstick3", false, true, false, false},
        {"zhuomian1_makeup", false, false, false, false},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(makeup::isDeskBox(c.name), c.box) << c.name;
        EXPECT_EQ(makeup::isSwipeTakeable(c.name), c.swipe) << c.name;
        EXPECT_EQ(makeup::keepsTrayIn(c.name), c.keepsTray) << c.name;
        EXPECT_EQ(makeup::isListBox(c.name), c.listBox) << c.name;
    }
}

// layer is null for a name without a painting function.
struct PaintCase {
    const char* tool;
    PaintFunction function;
    const char* layer;
};

TEST(MakeUpRules, EachToolPaintsThroughItsFunctionIntoItsLayer) {
    // Eye shadow brushes change function between 5 and 6 but paint into the same layer. Brush 10
    // checks that the whole number is read: by its first digit alone it would be treated like
    // brush 1. Of the eyeliner pencils, number 1 paints and number 2 does not.
    const PaintCase cases[] = {
        {"eyeliner_pencil1", PaintFunction::Yanxian, "yanxian_makeup"},
        {"eyeliner_pencil2", PaintFunction::None, nullptr},
        {"eyebrow_pencil3", PaintFunction::Yanmei, "eyebrows_makeup"},
        {"browbrush2", PaintFunction::Jiemao, "brow_kongbai"},
        {"eye_shadow_brush5", PaintFunction::Yanying, "eye_shadow_kongbai"},
        {"eye_shadow_brush6", PaintFunction::Yanying2, "eye_shadow_kongbai"},
        {"eye_shadow_brush10", PaintFunction::Yanying2, "eye_shadow_kongbai"},
        {"eye_shadow_brush1", PaintFunction::Yanying, "eye_shadow_kongbai"},
        {"blush_brush3", PaintFunction::Saihong, "blush_kongbai"},
        {"lipstick7", PaintFunction::Chuncai, "mouth_makeup"},
        {"comb", PaintFunction::None, nullptr},
    };
    for (const PaintCase& c : cases) {
        EXPECT_EQ(makeup::paintFunctionFor(c.tool), c.function) << c.tool;
        const char* layer = makeup::tipLayerOf(c.function);
        // EXPECT_STREQ compares the text and accepts two null pointers as equal, which the rows
        // without a function rely on.
        EXPECT_STREQ(layer, c.layer) << c.tool;
    }
}

struct ListCase {
    int list;
    int cells;
    int cell;
    const char* picture;
};

TEST(MakeUpRules, TheListsShowTheirPictures) {
    // Lists 0 to 2 number their pictures from 1, so cell 5 of list 2 shows "_hair6.png". Lists 3
    // and 4 begin with "x.png", so from there on the picture number equals the cell, and they have
    // 11 cells. A cell past the end gives an empty name, and an unknown list has no cells.
    const ListCase cases[] = {
        {0, 10, 0, "eye_box1.png"},
        {0, 10, 9, "eye_box10.png"},
        {1, 12, 3, "_eyeliner4.png"},
        {1, 12, 11, "_eyeliner12.png"},
        {2, 10, 5, "_hair6.png"},
        {3, 11, 0, "x.png"},
        {3, 11, 3, "_earring3.png"},
        {4, 11, 0, "x.png"},
        {4, 11, 10, "_necklace10.png"},
        {4, 11, 11, ""},
        {5, 0, 0, ""},
        {-1, 0, 0, ""},
    };
    for (const ListCase& c : cases) {
        EXPECT_EQ(makeup::listCellCount(c.list), c.cells) << c.list;
        EXPECT_EQ(makeup::listIconPicture(c.list, c.cell), c.picture) << c.list << " " << c.cell;
    }
}

}  // namespace
