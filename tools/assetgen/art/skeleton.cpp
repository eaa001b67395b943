// The make-up shop's animated figure: a little make-up girl sitting on the arm of the shop's
// hanging board ("makeup_pai1_jiejing"), swinging her legs and waving a blush brush.
//
// Three files come from one table of parts: the page picture "skeleton.png" (every part drawn
// into its own cell of a grid, with transparent padding between cells), "skeleton.atlas" (each
// cell's exact place on the page) and "skeleton.json" (bones, slots, the default skin and the
// looping animation "animation").
//
// Skeleton space is the board's own space, as the street adds the figure to the board at (0, 0):
// points, origin at the board picture's lower-left corner, y up. The board is 130 x 170 points;
// the arm it hangs from runs along its top, y 154 to 168, and the girl sits on it at x 56.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/Registry.h"
#include "draw/Draw.h"
#include "draw/Girl.h"

namespace assetgen {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kPage = "skeleton.png";
constexpr double kPixelsPerPoint = 2.0;
constexpr int kPageWidthPx = 256;
constexpr int kPaddingPx = 4;  // between cells and around the page's edge
constexpr double kLine = 2.0;  // outline width of the figure: she is small, so thinner lines

const Rgb kDress = mix(pal::coral, pal::rose, 0.55);
const Rgb kDressLight = mix(kDress, pal::white, 0.35);
const Rgb kTrim = pal::deepRose;

GirlLook figureLook() {
    GirlLook look;
    look.hairStyle = HairStyle::Pigtails;
    look.ribbon = pal::deepRose;
    look.dress = kDress;
    return look;
}

// ---- the parts, each drawn with the bone's origin at (0, 0), y down ----

// Shin, sock and shoe, hanging from the knee.
void drawLeg(cairo_t* cr) {
    roundRectPath(cr, -3.5, -2, 7, 20, 3.5);
    outlinedWith(cr, pal::skin, outlineOf(pal::skinShadow), kLine);
    roundRectPath(cr, -3.8, 12, 7.6, 6, 2.5);
    outlinedWith(cr, pal::white, outlineOf(pal::rose), 1.2);
    ellipsePath(cr, 0, 21, 6.2, 4);
    outlined(cr, kTrim, kLine);
    gloss(cr, -1.8, 19.6, 2.4, 1.2, 0.7);
}

// The neck, the bodice and the full skirt, which drapes over the board's arm.
void drawBody(cairo_t* cr) {
    roundRectPath(cr, -4, -28, 8, 10, 3);
    outlinedWith(cr, pal::skin, outlineOf(pal::skinShadow), kLine);
    roundRectPath(cr, -4, -22, 8, 3, 1.5);
    setColor(cr, pal::skinShadow);
    cairo_fill(cr);
    // Bodice.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -11, -17);
    cairo_curve_to(cr, -7, -23, 7, -23, 11, -17);
    cairo_line_to(cr, 9, -5);
    cairo_line_to(cr, -9, -5);
    cairo_close_path(cr);
    outlinedGradient(cr, kDressLight, kDress, kLine);
    // A round white collar.
    for (int s : {-1, 1}) {
        ellipsePath(cr, s * 3.6, -19.6, 4.2, 2.6);
        outlinedWith(cr, pal::white, outlineOf(pal::rose), 1.2);
    }
    // Skirt with a scalloped hem.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -9, -8);
    cairo_curve_to(cr, -16, -6, -24, 2, -26, 13);
    const int scallops = 5;
    for (int i = 0; i < scallops; ++i) {
        const double x0 = -26 + i * (52.0 / scallops), x1 = -26 + (i + 1) * (52.0 / scallops);
        cairo_curve_to(cr, x0 + 1, 17.5, x1 - 1, 17.5, x1, 13);
    }
    cairo_curve_to(cr, 24, 2, 16, -6, 9, -8);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    outlinedGradient(cr, kDressLight, kDress, kLine);
    // Polka dots and one highlight.
    const double dots[][2] = {{-15, 7}, {-5, 3}, {5, 8}, {15, 4}, {-10, 12}, {11, 12}, {0, 13}};
    for (const auto& d : dots) {
        circlePath(cr, d[0], d[1], 1.6);
        setColor(cr, pal::white, 0.75);
        cairo_fill(cr);
    }
    gloss(cr, -11, 0, 5, 3, 0.4);
    // The sash with a small heart for a buckle.
    roundRectPath(cr, -10.5, -9, 21, 4.5, 2.2);
    outlined(cr, kTrim, 1.4);
    heartPath(cr, 0, -6.6, 6);
    outlined(cr, pal::lemon, 1);
}

// The head: the girl's base drawing at a fifth of its size. Her outlines would be kOutline
// points at any size; drawn in a frame two thirds as large they come out kLine points.
constexpr double kHeadScale = 0.22;              // points per head unit
constexpr double kHeadNeckY = 110 * kHeadScale;  // the neck pivot, below the face's centre

void drawHeadPart(cairo_t* cr) {
    const double frame = kLine / kOutline;
    cairo_save(cr);
    cairo_translate(cr, 0, -kHeadNeckY);
    cairo_scale(cr, frame, frame);
    drawHead(cr, HeadPlacement{0, 0, kHeadScale / frame}, figureLook());
    cairo_restore(cr);
}

// An arm pointing up from the shoulder: a puff sleeve at the shoulder, the hand at the end.
constexpr double kArmLength = 21;  // shoulder to the centre of the hand

void drawArm(cairo_t* cr) {
    roundRectPath(cr, -3, -kArmLength + 1, 6, kArmLength, 3);
    outlinedWith(cr, pal::skin, outlineOf(pal::skinShadow), kLine);
    circlePath(cr, 0, -kArmLength, 4.5);
    outlinedWith(cr, pal::skin, outlineOf(pal::skinShadow), kLine);
    ellipsePath(cr, 0, 0, 6.5, 5.5);
    outlinedGradient(cr, kDressLight, kDress, kLine);
    gloss(cr, -2, -1.8, 2.4, 1.4, 0.6);
}

// A blush brush held at its grip (the origin): handle below, a pink tuft above.
constexpr double kBrushTip = 29;  // grip to the tip of the tuft

void drawBrush(cairo_t* cr) {
    roundRectPath(cr, -2.2, -7.5, 4.4, 18, 2.2);
    outlinedGradient(cr, mix(pal::lilac, pal::white, 0.3), pal::lilac, 1.5);
    roundRectPath(cr, -3, -12.5, 6, 5.5, 1.2);
    outlinedGradient(cr, mix(pal::lemon, pal::white, 0.4), pal::gold, 1.5);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -2.8, -12);
    cairo_curve_to(cr, -8.5, -16, -7.5, -25, 0, -kBrushTip + 1);
    cairo_curve_to(cr, 7.5, -25, 8.5, -16, 2.8, -12);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(pal::deepRose, pal::coral, 0.35), mix(pal::rose, pal::white, 0.3),
                     1.5);
    gloss(cr, -2, -20, 1.8, 3.4, 0.6);
}

// A twinkle that flashes at the brush's tip.
void drawSparkle(cairo_t* cr) {
    twinkle(cr, 0, 0, 7, mix(pal::lemon, pal::white, 0.4));
}

struct Part {
    const char* name;  // region and attachment name
    double w, h;       // the picture, points
    double px, py;     // the bone's origin in the picture, points from its top-left, y down
    void (*draw)(cairo_t*);
};

const Part kParts[] = {
    {"head", 92, 86, 46, 38 + kHeadNeckY, drawHeadPart},
    {"body", 62, 54, 31, 32, drawBody},
    {"arm", 22, 40, 11, 30, drawArm},
    {"brush", 22, 46, 11, 32, drawBrush},
    {"leg", 22, 36, 11, 6, drawLeg},
    {"sparkle", 18, 18, 9, 9, drawSparkle},
};

// ---- packing: rows of cells, tallest first, so the atlas and the page agree ----

struct Cell {
    const Part* part;
    int x, y, w, h;  // pixels on the page
};

struct Layout {
    std::vector<Cell> cells;
    int width = kPageWidthPx, height = 0;
    const Cell& cell(const std::string& name) const {
        for (const Cell& c : cells) {
            if (name == c.part->name) return c;
        }
        throw Error(std::string(kPage) + ": no part \"" + name + "\"");
    }
};

int pixels(double points) {
    return static_cast<int>(std::lround(points * kPixelsPerPoint));
}

const Layout& layout() {
    static const Layout packed = [] {
        std::vector<const Part*> order;
        for (const Part& p : kParts) order.push_back(&p);
        // A stable sort by height keeps the table's order among parts of one height.
        for (size_t i = 1; i < order.size(); ++i) {
            for (size_t j = i; j > 0 && order[j]->h > order[j - 1]->h; --j) {
                std::swap(order[j], order[j - 1]);
            }
        }
        Layout l;
        int x = kPaddingPx, y = kPaddingPx, rowHeight = 0;
        for (const Part* p : order) {
            const int w = pixels(p->w), h = pixels(p->h);
            if (w + 2 * kPaddingPx > l.width) {
                throw Error(std::string(kPage) + ": part \"" + p->name +
                            "\" is wider than the page");
            }
            if (x + w + kPaddingPx > l.width) {
                x = kPaddingPx;
                y += rowHeight + kPaddingPx;
                rowHeight = 0;
            }
            l.cells.push_back(Cell{p, x, y, w, h});
            x += w + kPaddingPx;
            rowHeight = std::max(rowHeight, h);
        }
        l.height = y + rowHeight + kPaddingPx;
        l.height += l.height % 2;  // a whole number of points
        return l;
    }();
    return packed;
}

void drawPage(Canvas& c) {
    for (const Cell& cell : layout().cells) {
        const Part& p = *cell.part;
        cairo_save(c.cr);
        cairo_translate(c.cr, cell.x / kPixelsPerPoint, cell.y / kPixelsPerPoint);
        cairo_rectangle(c.cr, 0, 0, p.w, p.h);
        cairo_clip(c.cr);
        cairo_translate(c.cr, p.px, p.py);
        p.draw(c.cr);
        cairo_restore(c.cr);
    }
}

REGISTER_PICTURE_AT(kPage, layout().width / kPixelsPerPoint, layout().height / kPixelsPerPoint,
                    kPixelsPerPoint, drawPage);

Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes makeAtlas(BuildContext&) {
    const Layout& l = layout();
    std::string text = std::string(kPage) + "\n";
    text += "size: " + std::to_string(l.width) + ", " + std::to_string(l.height) + "\n";
    text += "format: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n";
    for (const Cell& c : l.cells) {
        const std::string size = std::to_string(c.w) + ", " + std::to_string(c.h);
        text += std::string(c.part->name) + "\n";
        text += "  rotate: false\n";
        text += "  xy: " + std::to_string(c.x) + ", " + std::to_string(c.y) + "\n";
        text += "  size: " + size + "\n";
        text += "  orig: " + size + "\n";
        text += "  offset: 0, 0\n";
        text += "  index: -1\n";
    }
    return textBytes(text);
}
REGISTER_ASSET("skeleton.atlas", makeAtlas);

// ---- the skeleton ----

struct BoneDef {
    const char* name;
    const char* parent;  // nullptr for the root
    double x, y, rotation;
};

// Board space for the root; each bone in its parent's space (y up, counter-clockwise degrees).
const BoneDef kBones[] = {
    {"root", nullptr, 0, 0, 0},
    {"body", "root", 56, 166, 0},    // the seat on the board's arm
    {"leftLeg", "body", -7, -9, 0},  // knees, under the hem
    {"rightLeg", "body", 7, -9, 0},
    {"head", "body", 0, 24, 0},         // the neck
    {"restArm", "body", 11, 19, -165},  // hangs down, the hand on the board's arm
    {"waveArm", "body", -11, 19, 62},   // raised up and out
    {"brush", "waveArm", 0, kArmLength, -28},
    {"sparkle", "brush", 0, kBrushTip, 0},
};

struct SlotDef {
    const char* name;
    const char* bone;
    const char* part;
};

// Drawing order: legs behind the skirt, the resting arm over the pigtail, and the brush's grip
// under the waving hand.
const SlotDef kSlots[] = {
    {"leftLeg", "leftLeg", "leg"}, {"rightLeg", "rightLeg", "leg"},   {"body", "body", "body"},
    {"head", "head", "head"},      {"restArm", "restArm", "arm"},     {"brush", "brush", "brush"},
    {"waveArm", "waveArm", "arm"}, {"sparkle", "sparkle", "sparkle"},
};

const Part& part(const std::string& name) {
    for (const Part& p : kParts) {
        if (name == p.name) return p;
    }
    throw Error("skeleton.json: no part \"" + name + "\"");
}

double rounded(double v) {
    const double r = std::round(v * 1000) / 1000;
    return r == 0 ? 0 : r;  // no "-0"
}

// The animation: 2 s, keys every 1/16 s sampled from sine waves whose periods divide the
// length, so the motion is smooth and the last key is exactly the first (the street replays
// the animation once at a time, sometimes after a pause in the rest pose).
constexpr double kDuration = 2.0;
constexpr int kKeys = 32;

// A sine of `cycles` whole periods over the animation.
double wave(double t, int cycles, double amplitude, double phase = 0) {
    return amplitude * std::sin(2 * kPi * cycles * t / kDuration + phase);
}

Json sampled(const std::function<Json(double)>& key) {
    Json keys = Json::array();
    for (int i = 0; i <= kKeys; ++i) {
        const double t = kDuration * i / kKeys;
        Json k = key(i == kKeys ? 0.0 : t);  // the last key repeats the first
        Json entry = {{"time", rounded(t)}};
        for (auto& [name, value] : k.items()) entry[name] = value;
        keys.push_back(entry);
    }
    return keys;
}

Json rotate(const std::function<double(double)>& angle) {
    return sampled([&](double t) { return Json{{"angle", rounded(angle(t))}}; });
}

Json makeAnimation() {
    Json bones = Json::object();
    // Three waves of the brush arm; the brush follows a little later, like a flick.
    bones["waveArm"]["rotate"] = rotate([](double t) { return wave(t, 3, 14); });
    bones["brush"]["rotate"] = rotate([](double t) { return wave(t, 3, 12, -1.0); });
    // The sparkle flashes at each turn of the wave.
    bones["sparkle"]["scale"] = sampled([](double t) {
        const double s = rounded(0.25 + 0.75 * std::pow(std::sin(3 * kPi * t / kDuration), 2));
        return Json{{"x", s}, {"y", s}};
    });
    // A head tilt to each side, the body swaying a little against it, and a gentle bounce.
    bones["head"]["rotate"] = rotate([](double t) { return wave(t, 1, 8); });
    bones["body"]["rotate"] = rotate([](double t) { return wave(t, 1, -2.5); });
    bones["body"]["scale"] = sampled([](double t) {
        const double b = 0.5 - 0.5 * std::cos(2 * kPi * 2 * t / kDuration);
        return Json{{"x", rounded(1 - 0.015 * b)}, {"y", rounded(1 + 0.03 * b)}};
    });
    // Legs swinging, one a moment after the other, and the resting arm keeping time.
    bones["leftLeg"]["rotate"] = rotate([](double t) { return wave(t, 2, 11); });
    bones["rightLeg"]["rotate"] = rotate([](double t) { return wave(t, 2, 11, -0.9); });
    bones["restArm"]["rotate"] = rotate([](double t) { return wave(t, 2, 5, kPi / 2) - 5; });
    return Json{{"bones", bones}};
}

Bytes makeSkeleton(BuildContext&) {
    Json doc;
    doc["skeleton"] = {{"format", "salon-skeleton"},
                       {"version", 1},
                       {"name", "makeup_girl"},
                       {"width", 100},
                       {"height", 120}};
    Json bones = Json::array();
    for (const BoneDef& b : kBones) {
        Json j = {{"name", b.name}};
        if (b.parent) j["parent"] = b.parent;
        if (b.x != 0) j["x"] = rounded(b.x);
        if (b.y != 0) j["y"] = rounded(b.y);
        if (b.rotation != 0) j["rotation"] = rounded(b.rotation);
        bones.push_back(j);
    }
    doc["bones"] = bones;
    Json slots = Json::array();
    Json skin = Json::object();
    for (const SlotDef& s : kSlots) {
        slots.push_back({{"name", s.name}, {"bone", s.bone}, {"attachment", s.part}});
        const Part& p = part(s.part);
        layout().cell(s.part);  // every attachment's region is on the page
        // The picture's centre in the bone's space (y up) from the origin's place in it.
        skin[s.name][s.part] = {{"x", rounded(p.w / 2 - p.px)},
                                {"y", rounded(p.py - p.h / 2)},
                                {"width", rounded(p.w)},
                                {"height", rounded(p.h)}};
    }
    doc["slots"] = slots;
    doc["skins"] = {{"default", skin}};
    doc["animations"] = {{"animation", makeAnimation()}};
    return textBytes(doc.dump(1) + "\n");
}
REGISTER_ASSET("skeleton.json", makeSkeleton);

}  // namespace
}  // namespace assetgen
