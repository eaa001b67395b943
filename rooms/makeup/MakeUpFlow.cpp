// The make-up room's build, the paged desk with its intro slide and page dots, and the tray.
#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "framework/GameOther.h"
#include "framework/TraySlide.h"
#include "rooms/makeup/MakeUpMediator.h"
#include "rooms/makeup/MakeUpRules.h"
#include "services/ADManager.h"
#include "services/GameReaderManager.h"

using engine::Node;
using engine::Vec2;

namespace {
constexpr int kListTag = 100;
constexpr float kIntroSeconds = 3.f;
constexpr float kSnapSeconds = 0.2f;
}  // namespace

// onEnter clears the per-visit flags and then calls this, so the desk, the tray and the dots are
// made anew on each entry. The order matters: the strip must be found before onInitPage and
// initRewardNode use it.
void MakeUpMediator::onRun() {
    // Set first because addRewardIcon, at the end of this build, returns at once while no instance
    // is registered.
    makeupMediatorInstance = this;
    // Zero-based cell numbers; they index hairADVector and listIcons alike.
    lockedHairCells = {2, 5, 8};

    Node* desk = GameReaderManager::getNodeReaderFile("makeup_ui.csb", "bottom", 2);
    if (desk) {
        addChild(desk);
        _node = GameReaderManager::getNodeFromParent(desk, "page");
        if (!_node.get())
            engine::logOnce(
                "MakeUpMediator: \"makeup_ui.csb\" has no \"page\" strip; the desk "
                "does not page");
    } else {
        // _node is static and outlives a single room, so it is emptied here; the paging code then
        // takes its branches for a missing strip.
        _node.reset();
    }
    deskNode = desk;

    Node* tray = GameReaderManager::getNodeReaderFile("makeup_ui2.csb", "right_center", 2);
    if (tray) {
        addChild(tray);
        // It waits outside the right edge until a box opens a list.
        tray->setPositionX(tray->getPositionX() + tray->getContentSize().width * 0.5f);
        // Stored after the shift, since this is the resting place handed to slideTrayIn. A tray
        // laid out at x 600 with width 300 waits at 750.
        trayOutX = tray->getPositionX();
    }
    trayNode = tray;

    pageIndex = 0;
    pageDots.reset();
    onInitPage();
    decodePageFlag();
    // decodePage gives this count to snapStrip, while the dots and the intro use getPageMaxNum();
    // the two must agree.
    pageCount = 10;

    trayListArea = GameReaderManager::getNodeFromParent(tray, "quyu_zhuomian2_makeup");
    if (tray && !trayListArea.get())
        engine::logOnce(
            "MakeUpMediator: \"makeup_ui2.csb\" has no \"quyu_zhuomian2_makeup\"; "
            "no list can open");

    addJewel();
    refresh();

    for (int i = 1; i <= 10; ++i)
        engine::TextureCache::instance().addImage("hair" + std::to_string(i) + "_makeup.png");

    ADManager::showBanner();
    ADManager::showAmobInterstial();

    // Fills rewardToolNodes, the list that addRewardIcon then walks, so the two calls cannot
    // change places.
    initRewardNode();
    addRewardIcon();
}

void MakeUpMediator::onInitPage() {
    setPageMaxNum(10);
    if (getPageMaxNum() == 1) return;
    if (Node* strip = _node.get()) {
        const float y = strip->getPositionY();
        // With ten pages of 768 the strip starts at 768 - 7680 = -6912, which shows the tenth
        // page, and slides to 0, the first.
        strip->setPosition(makeup::kPageWidth - getPageMaxNum() * makeup::kPageWidth, y);
        // The slide lasts three seconds and the room may be gone by its end, so the callback holds
        // the room weakly.
        engine::WeakPtr<MakeUpMediator> self(this);
        strip->runAction(engine::Sequence::create(engine::MoveTo::create(kIntroSeconds, Vec2(0, y)),
                                                  engine::CallFunc::create([self] {
                                                      // Until this is set, onTouchBegan refuses every
                                                      // touch that the menu does not take.
                                                      if (MakeUpMediator* room = self.get())
                                                          room->deskReady = true;
                                                  })));
    } else {
        // Without a strip there is nothing to slide; the desk is ready at once.
        deskReady = true;
    }
    pageIndex = 0;
    pageDots.reset();
    decodePageFlag();
}

// Safe to call repeatedly: the dots are built when pageDots is empty, and later calls go straight
// to the colouring.
void MakeUpMediator::decodePageFlag() {
    if (getPageMaxNum() == 1) return;
    if (!pageDots.get()) {
        engine::Layer* dots = engine::Layer::create();
        addChild(dots);
        const float small = GameOther::getWindowSmallScale();
        float x = 0.f;
        for (int i = 0; i < getPageMaxNum(); ++i) {
            engine::Sprite* dot = engine::Sprite::create("dotBlue.png");
            dot->setAnchorPoint(Vec2(0.5f, 0.5f));
            // With a sprite scale of 1 and a small scale of 1 this gives 0.5 + 0.4 + 0.067, about
            // 0.97.
            const float scale = dot->getScale() * 0.5f + small / 2.5f + small / 15.f;
            dot->setScale(scale);
            const engine::Size size = dot->getContentSize();
            dot->setPosition(x, size.height * scale * 0.5f);
            x += size.width * scale;
            dots->addChild(dot);
        }
        dots->setContentSize(engine::Size(x, 0));
        const float winWidth = engine::Director::getInstance()->getWinSize().width;
        dots->setPosition((winWidth - x) * 0.5f, 0);
        pageDots = dots;
    }
    const auto& dots = pageDots.get()->getChildren();
    for (size_t i = 0; i < dots.size(); ++i) {
        // pageIndex counts downwards, so page -3 marks dot 3.
        const bool current = static_cast<int>(i) == -pageIndex;
        dots[i]->setColor(current ? engine::Color3B(166, 166, 166) : engine::Color3B::white());
    }
}

// Runs at the end of a touch and when a tool is taken up, since a drag may have left the strip
// between two pages.
void MakeUpMediator::decodePage(bool movedRight) {
    Node* strip = _node.get();
    if (!strip) return;
    const makeup::PageSnap snap = makeup::snapStrip(strip->getPositionX(), movedRight, pageCount);
    strip->runAction(engine::MoveTo::create(kSnapSeconds, Vec2(snap.x, strip->getPositionY())));
    // Past either end the strip springs back and the page number stays as it was.
    const int newPage = snap.keepsPage ? pageIndex : snap.page;
    if (newPage != pageIndex) {
        // touchEndFunc reads this flag and does nothing for the touch that turned the page.
        pageChanged = true;
        // Without a touch the search for a box is skipped, so an open tray leaves with its page.
        jiaziMoveOut(nullptr);
    } else {
        pageChanged = false;
    }
    pageIndex = newPage;
    decodePageFlag();
}

void MakeUpMediator::jiaziMoveIn() {
    Node* tray = trayNode.get();
    if (!tray || trayIn) return;
    // A box tapped while the tray is still leaving calls it back with the new list.
    trayIn = true;
    slideTrayIn(tray, trayOutX);
}

// True means the touch is used up, whether it chose a box, sent the tray out or met a tray already
// moving.
bool MakeUpMediator::jiaziMoveOut(engine::Touch* touch) {
    Node* tray = trayNode.get();
    if (!trayIn || !tray || !tray->isVisible()) return false;
    if (touch) {
        if (Node* strip = _node.get()) {
            const auto& pages = strip->getChildren();
            for (auto p = pages.rbegin(); p != pages.rend(); ++p) {
                const auto& items = (*p)->getChildren();
                for (auto it = items.rbegin(); it != items.rend(); ++it) {
                    Node* item = *it;
                    if (item->getName() == "noclick") continue;
                    if (!GameOther::getIsClickNode(item, touch->getLocation())) continue;
                    // An item that does not keep the tray in is passed over, and the search goes
                    // on to items beneath it.
                    if (!makeup::keepsTrayIn(item->getName())) continue;
                    // The box's own tap (at the touch end) opens its list in the tray.
                    setClickTargetNode(item);
                    return true;
                }
            }
        }
    }
    // A tray that is still moving finishes its move; trayIn stays set and no second slide starts.
    if (tray->getActionByTag(kTrayMoveTag)) return true;
    trayIn = false;
    // No list counts as open from here on, so listRewardIconRefresh stops adding badges while the
    // tray leaves.
    GameDropMediator::_curListType = -1;
    engine::WeakPtr<MakeUpMediator> self(this);
    slideTrayOut(tray, [self] {
        if (MakeUpMediator* room = self.get()) {
            // The list goes after the slide, not before it, so the tray does not leave empty.
            room->removeList();
            room->deskReady = true;
        }
    });
    return true;
}

void MakeUpMediator::removeList() {
    if (Node* area = trayListArea.get())
        if (Node* list = area->getChildByTag(kListTag)) list->removeFromParent();
}
