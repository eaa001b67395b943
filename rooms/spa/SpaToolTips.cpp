/*
 * Turns a finger position and the drag icon's geometry into the world point where a tool acts, and
 * works out which page the strip settles on. A caller builds a SpaToolFrame for the current touch
 * and passes it to the one tip function of its tool; the swab and painting tools then hit-test or
 * paint at the result. The functions keep no state, so a frame holds good only for the touch and
 * icon it was built from. The page snap is separate arithmetic, used by
 * ButtonMediator::decodePage().
 */
#include "rooms/spa/SpaToolTips.h"

#include <cmath>

#include "framework/GameOther.h"

using engine::Vec2;

namespace {
constexpr float kCos45 = 0.70710677f;
constexpr float kSin20 = 0.34202012f;
constexpr float kCos20 = 0.9396926f;
constexpr float kSin30 = 0.49999997f;
// kCos30 and kSin60 stand for the same number but are stored one float step apart, so merging them
// would change results in the last digit.
constexpr float kCos30 = 0.86602545f;
constexpr float kSin60 = 0.8660254f;
constexpr float kSin10 = 0.17364818f;
constexpr float kCos10 = 0.9848077f;

// The width of one page of the strip.
constexpr int kPageWidth = 768;
// A drag to the left turns the page from this far past the page start on.
constexpr int kTurnLeft = 110;
// A drag to the right keeps the page while the strip stands further than this past its start.
constexpr int kKeepRight = 653;
}  // namespace

// Without an icon the size stays zero, so reaches built from width or height vanish and just the
// fixed offsets remain: maskBrush() then returns the finger itself.
SpaToolFrame SpaToolFrame::of(Vec2 touch, engine::Node* dragIcon) {
    SpaToolFrame f;
    f.touch = touch;
    f.k = GameOther::getWindowSmallScale();
    if (dragIcon) {
        f.size = dragIcon->getContentSize();
        f.anchor = dragIcon->getAnchorPoint();
        f.scale = GameOther::getNodeToParentScale(dragIcon);
    }
    return f;
}

// The reach differs per axis, half the height sideways and 0.7 of it upward. With height 200 and
// scale 1 the tip lies 70.7 left of the finger and 99 above it.
Vec2 SpaToolTips::maskBrush(const SpaToolFrame& f) {
    const float h = f.size.height;
    return {f.touch.x - h * 0.5f * kCos45 * f.scale.x, f.touch.y + h * 0.7f * kCos45 * f.scale.y};
}

Vec2 SpaToolTips::maskSponge(const SpaToolFrame& f) {
    const float h = f.size.height;
    return {f.touch.x - h * kCos45 * f.scale.x, f.touch.y + h * kCos45 * f.scale.y};
}

Vec2 SpaToolTips::maskPuff(const SpaToolFrame& f) {
    return {f.touch.x - 12.f * f.k, f.touch.y + (f.size.height * 0.5f - 20.f) * f.k};
}

Vec2 SpaToolTips::puffSpray(const SpaToolFrame& f) {
    return {f.touch.x - 23.f, f.touch.y + f.size.height - 30.f};
}

Vec2 SpaToolTips::showerNozzle(const SpaToolFrame& f) {
    const float w = f.size.width, h = f.size.height, ax = f.anchor.x, ay = f.anchor.y;
    const float sx = f.scale.x, sy = f.scale.y;
    return {f.touch.x - (h * (1.f - ay) * kSin20 * sx + w * ax * kSin20 * sx - 20.f * f.k),
            f.touch.y + (h * (1.f - ay) * kCos20 * sy - w * ax * kSin20 * sx - 20.f * f.k)};
}

// The (0.5 - anchor) terms step from the finger to the icon's centre, and the fixed offset is
// added to that. With the anchor at 0.5 the size drops out: k = 2 gives 80 left and 140 up.
Vec2 SpaToolTips::showerSpray(const SpaToolFrame& f) {
    const double k = f.k;
    const double x = (f.touch.x - 40.0 * k) + (0.5 - f.anchor.x) * f.size.width * k;
    const double y = (f.touch.y + 70.0 * k) + (0.5 - f.anchor.y) * f.size.height * k;
    return {static_cast<float>(x), static_cast<float>(y)};
}

Vec2 SpaToolTips::steamerVapour(const SpaToolFrame& f) {
    return {f.touch.x, f.touch.y + 100.f * f.k};
}

// One reach serves both axes, which puts the tip on a 45 degree diagonal. Width 100, anchor.x 1
// and scale 1 give 70.7 left and 70.7 up.
Vec2 SpaToolTips::acneNeedle(const SpaToolFrame& f) {
    const float reach = f.size.width * f.anchor.x * kCos45;
    return {f.touch.x - reach * f.scale.x, f.touch.y + reach * f.scale.y};
}

Vec2 SpaToolTips::acneCream(const SpaToolFrame& f) {
    const float w = f.size.width;
    return {f.touch.x - w * (1.f - f.anchor.x) * kCos45 * f.scale.x - 10.f,
            f.touch.y + w * (1.f - f.anchor.y) * kCos45 * f.scale.y + 30.f};
}

Vec2 SpaToolTips::tweezers(const SpaToolFrame& f) {
    const float w = f.size.width;
    return {f.touch.x - w * f.anchor.x * kSin30 * f.scale.x,
            f.touch.y + w * 0.5f * kCos30 * f.scale.y + 50.f};
}

Vec2 SpaToolTips::browRazor(const SpaToolFrame& f) {
    const float w = f.size.width;
    return {f.touch.x - w * 0.5f * kSin30 * f.scale.x, f.touch.y + w * 0.5f * kCos30 * f.scale.y};
}

Vec2 SpaToolTips::powderBrush(const SpaToolFrame& f) {
    const float h = f.size.height;
    return {f.touch.x - h * (1.f - f.anchor.x) * kCos45 * f.scale.x,
            f.touch.y + h * (1.f - f.anchor.y) * kCos45 * f.scale.y};
}

Vec2 SpaToolTips::earSwab(const SpaToolFrame& f) {
    const float h = f.size.height;
    return {f.touch.x - h * f.anchor.x * kCos30 * f.scale.x,
            f.touch.y + h * f.anchor.y * kSin30 * f.scale.y};
}

Vec2 SpaToolTips::lipSwab(const SpaToolFrame& f) {
    const float h = f.size.height;
    return {f.touch.x - h * f.anchor.x * kCos45 * f.scale.x,
            f.touch.y + h * (1.f - f.anchor.y) * kCos45 * f.scale.y};
}

// The plain 0.5 is cos 60, paired with kSin60. Height 200, anchor (0.5, 0.5) and scale 1 give 50
// left and 86.6 up.
Vec2 SpaToolTips::lipBalm(const SpaToolFrame& f) {
    const float h = f.size.height;
    return {f.touch.x - h * f.anchor.x * 0.5f * f.scale.x,
            f.touch.y + h * f.anchor.y * kSin60 * f.scale.y};
}

Vec2 SpaToolTips::earSponge(const SpaToolFrame& f) {
    const float h = f.size.height;
    return {f.touch.x - h * f.anchor.x * kSin10 * f.scale.x,
            f.touch.y + h * f.anchor.y * kCos10 * f.scale.y};
}

Vec2 SpaToolTips::eyeEssenceBrush(const SpaToolFrame& f) {
    const float h = f.size.height;
    return {f.touch.x - h * f.anchor.x * kCos45 * f.scale.x,
            f.touch.y + h * f.anchor.y * kCos45 * f.scale.y};
}

SpaPageSnap SpaPageSnap::of(float x, bool movedRight, int pageCount, int currentPage) {
    // Pages lie to the left of zero, so five pages put the last start at -(3840 - 768) = -3072.
    const float lastStart = -static_cast<float>(pageCount * kPageWidth - kPageWidth);
    if (x > 0.f) return {0.f, currentPage};
    if (x < lastStart) return {lastStart, currentPage};
    const int whole = static_cast<int>(std::trunc(x));
    // Negating first keeps the remainder at zero or above. Dragging left, x = -868 gives past 100
    // and stays on page -1, while x = -880 gives 112 and goes to -2, at -1536. Dragging right, x =
    // -1400 gives 632 and settles on -1, while x = -1430 gives 662 and keeps -2. The step to at -
    // 1 needs past above zero, so it cannot run beyond the last page.
    const int past = (-whole) % kPageWidth;  // how far the strip stands past a page start
    const int at = whole / kPageWidth;       // toward zero: the page whose start is passed
    int target;
    if (movedRight)
        target = past > kKeepRight ? at - 1 : at;
    else
        target = past < kTurnLeft ? at : at - 1;
    return {static_cast<float>(target * kPageWidth), target};
}
