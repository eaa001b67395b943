/*
 * Lets tests drive the spa room as one finger and read back what it did. Setup points pictures and
 * sounds at the generated art before a scene exists; enterSpa then fills `room`, which the page
 * and tool helpers dereference, so a test enters first. Touches go through the engine's dispatcher
 * and leave their point in `finger`, from which a later gesture can go on. The larger gestures
 * rest on the small ones: takeTool turns pages with showPage, which swipes from a spot found by
 * emptyDeskSpot, then holds the tool.
 */
#include "game/spa/SpaFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "framework/DrawImageManager.h"
#include "framework/GameOther.h"
#include "shell/GameMain.h"

namespace spatest {

using engine::Node;
using engine::Vec2;

void SpaTest::SetUp() {
    HostTest::SetUp();
    art = std::string(SALON_BUILD_DIR) + "/assets";
    // A fatal failure here skips the test body, but TearDown still runs, so it has to cope with a
    // null `room`.
    ASSERT_TRUE(std::filesystem::exists(art + "/mask_ui.csb") &&
                std::filesystem::exists(art + "/mask.csb"))
        << "the spa's art is missing from " << art << ": build the `assets` target first";
    engine::TextureCache::instance().removeAll();
    engine::TextureCache::instance().setAssetRoot(art);
    audio->setAssetRoot(art);
    // A fixed seed makes the room's random draws repeat from run to run.
    engine::seedRandom(7);
    // The stand-in room of house 1 makes way for the spa (restored by the host fixture).
    registerSpaRoom();
}

void SpaTest::TearDown() {
    // The art must hold everything the room looks up: no line about a missing node, picture,
    // sound or particle file.
    if (!logMayComplain) {
        for (const std::string& line : engine::logLines()) {
            // Whole lines are compared, so a replaceLayer line with another number still fails the
            // test.
            if (line == "replaceLayer 240" || line == "replaceLayer 252") continue;
            ADD_FAILURE() << "unexpected log line: " << line;
        }
    }
    // The fixture does not own the room; the pointer is dropped before the host is torn down.
    room = nullptr;
    HostTest::TearDown();
}

ButtonMediator* SpaTest::enterSpa(bool refresh) {
    runHost(HOUSE_SPA, refresh);
    room = ButtonMediator::buttonMediatorInstance.get();
    EXPECT_NE(room, nullptr) << "the room host built no spa";
    return room;
}

ButtonMediator* SpaTest::enterReadySpa() {
    enterSpa();
    seconds(3.f);
    // One step beyond the 3 s, so the room has passed the end of the intro when deskReady is read.
    steps(1);
    EXPECT_TRUE(room && room->deskReady);
    return room;
}

void SpaTest::down(Vec2 p) {
    finger = p;
    // A new id for each touch; move, up and cancel reuse it, so one touch must end before the next
    // begins.
    director()->getEventDispatcher()->touchBegan(++touchId_, p);
}

void SpaTest::move(Vec2 p) {
    finger = p;
    director()->getEventDispatcher()->touchMoved(touchId_, p);
}

void SpaTest::up(Vec2 p) {
    finger = p;
    director()->getEventDispatcher()->touchEnded(touchId_, p);
}

void SpaTest::cancel(Vec2 p) {
    finger = p;
    director()->getEventDispatcher()->touchCancelled(touchId_, p);
}

void SpaTest::tap(Vec2 p) {
    down(p);
    // Two steps are about 0.03 s, well short of the 0.1 s after which a hold takes the tool.
    steps(2);
    up(p);
}

void SpaTest::holdAt(Vec2 p) {
    down(p);
    steps(9);
}

void SpaTest::slide(Vec2 from, Vec2 to, int moves) {
    // Needs a finger already down and leaves it down. With 4 moves over 100 points it visits 25,
    // 50, 75 and 100.
    for (int i = 1; i <= moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        move(from + (to - from) * t);
        steps(1);
    }
}

Node* SpaTest::desk(const std::string& name) {
    Node* found = room ? GameOther::seekNodeByName(room->deskNode.get(), name) : nullptr;
    // Not fatal: the caller gets null and goes on, and centreOf turns that null into the origin.
    EXPECT_NE(found, nullptr) << "the desk has no " << name;
    return found;
}

Node* SpaTest::face(const std::string& name) {
    Node* found = room ? GameOther::seekNodeByName(room->getReaderUINode(), name) : nullptr;
    EXPECT_NE(found, nullptr) << "the face has no " << name;
    return found;
}

Vec2 SpaTest::centreOf(Node* node) {
    if (!node) return {};
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width * 0.5f, s.height * 0.5f));
}

Vec2 SpaTest::emptyDeskSpot() {
    Node* strip = ButtonMediator::_node.get();
    Node* board = desk("zhuomian_mask");
    // The grid's x runs from 250 to 514, so showPage's 200 point swipes stay between 50 and 714,
    // inside the window.
    for (float y = 12.f; y < 340.f; y += 8.f) {
        for (float x = 250.f; x < 520.f; x += 8.f) {
            const Vec2 p(x, y);
            if (!GameOther::getIsClickNode(board, p)) continue;
            bool covered = false;
            for (Node* page : strip->getChildren())
                for (Node* item : page->getChildren())
                    covered = covered || GameOther::getIsClickNode(item, p);
            if (!covered) return p;
        }
    }
    ADD_FAILURE() << "no free spot on the desk";
    return {384.f, 10.f};
}

void SpaTest::showPage(int index) {
    // One swipe turns one page; 200 points is beyond the turning distance either way. Four swipes
    // cross the whole strip, so the guard of 8 ends a strip that will not turn.
    for (int guard = 0; guard < 8 && room->pageIndex != index; ++guard) {
        const bool left = index < room->pageIndex;
        const Vec2 from = emptyDeskSpot();
        down(from);
        slide(from, from + Vec2(left ? -200.f : 200.f, 0.f), 5);
        up(finger);
        seconds(0.3f);
    }
    ASSERT_EQ(room->pageIndex, index);
    ASSERT_FLOAT_EQ(ButtonMediator::_node->getPositionX(), index * 768.f);
}

int SpaTest::pageOf(const std::string& tool) {
    const auto& pages = ButtonMediator::_node->getChildren();
    // Page indices run downwards: a tool on the third page, i = 2, gives -2.
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]->getChildByName(tool)) return -static_cast<int>(i);
    ADD_FAILURE() << "no page holds " << tool;
    return 0;
}

void SpaTest::takeTool(const std::string& tool) {
    showPage(pageOf(tool));
    holdAt(centreOf(desk(tool)));
    // A failed assertion leaves this helper, not the calling test. On success the finger is still
    // down.
    ASSERT_NE(room->getDropTargetNode(), nullptr) << tool << " was not taken";
    ASSERT_EQ(room->getDropTargetNode()->getName(), tool);
}

Vec2 SpaTest::fingerFor(Vec2 target, Vec2 (*tip)(const SpaToolFrame&)) {
    // Every tip is the finger plus an offset that depends on the drag icon alone.
    const SpaToolFrame f = SpaToolFrame::of(Vec2(0.f, 0.f), room->getDragSprite());
    return target - tip(f);
}

void SpaTest::release(Vec2 at) {
    up(at);
    // Outlasts the 0.3 s flight; the tool's shadow returns later still.
    seconds(0.4f);
}

int SpaTest::effectsPlayed(const std::string& file) const {
    int n = 0;
    for (const auto& e : audio->entries()) n += e.op == "effect" && e.file && *e.file == file;
    return n;
}

size_t SpaTest::hostCalls(const std::string& method) const {
    return host->count(method);
}

std::vector<int> SpaTest::canvasPixel(const std::string& canvasFile, Node* sprite, Vec2 world) {
    engine::Image* image = DrawImageManager::getInstance()->getDrawImageIcon(canvasFile);
    const Vec2 local = sprite->convertToNodeSpace(world);
    // Node points serve directly as pixel indices. In a picture 200 high, local y 50 reads row
    // 150.
    const int column = static_cast<int>(std::trunc(local.x));
    // Node row k is picture row (height - k).
    const int row = image->height() - static_cast<int>(std::trunc(local.y));
    if (column < 0 || row < 0 || column >= image->width() || row >= image->height()) {
        ADD_FAILURE() << "the point is not on " << canvasFile;
        return {0, 0, 0, 0};
    }
    const uint8_t* p = image->pixel(column, row);
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace spatest
