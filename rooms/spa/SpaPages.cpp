// The desk's pages: the intro slide from the fifth page to the first, the row of page dots, and
// the snap to a page start when the finger lifts.
#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "framework/GameOther.h"
#include "rooms/spa/ButtonMediator.h"
#include "rooms/spa/SpaToolTips.h"

using engine::Node;
using engine::Vec2;

namespace {
constexpr float kPageWidth = 768.f;
constexpr float kIntroSeconds = 3.f;
constexpr float kSnapSeconds = 0.2f;

const engine::Color3B kCurrentDot(166, 166, 166);
const engine::Color3B kOtherDot(255, 255, 255);
}  // namespace

void ButtonMediator::onInitPage() {
    setPageMaxNum(5);
    if (getPageMaxNum() == 1) return;
    Node* strip = _node.get();
    if (strip) {
        // The fifth page is in view and the desk slides to the first in 3 s.
        const float y = strip->getPositionY();
        strip->setPosition(kPageWidth - getPageMaxNum() * kPageWidth, y);
        engine::WeakPtr<ButtonMediator> self(this);
        strip->runAction(engine::Sequence::create(engine::MoveTo::create(kIntroSeconds, Vec2(0, y)),
                                                  engine::CallFunc::create([self] {
                                                      if (ButtonMediator* room = self.get())
                                                          room->deskReady = true;
                                                  })));
    } else {
        // Without a desk there is nothing to slide in; the menu still takes touches.
        deskReady = true;
    }
    pageIndex = 0;
    pageDots.reset();
    decodePageFlag();
}

void ButtonMediator::decodePageFlag() {
    const int pages = getPageMaxNum();
    if (pages == 1) return;
    if (!pageDots) {
        engine::Layer* dots = engine::Layer::create();
        addChild(dots);
        pageDots = dots;
        const float small = GameOther::getWindowSmallScale();
        float x = 0.f;
        for (int i = 0; i < pages; ++i) {
            engine::Sprite* dot = engine::Sprite::create("dotBlue.png");
            dot->setAnchorPoint(Vec2(0.5f, 0.5f));
            dot->setScale(dot->getScale() * 0.5f + small / 2.5f + small / 15.f);
            const float scale = dot->getScale();
            const engine::Size size = dot->getContentSize();
            dot->setPosition(x, size.height * scale * 0.5f);
            x += size.width * scale;
            dots->addChild(dot);
        }
        const float width = engine::Director::getInstance()->getWinSize().width;
        dots->setContentSize(engine::Size(x, 0.f));
        dots->setPosition((width - x) * 0.5f, 0.f);
    }
    const auto& dots = pageDots->getChildren();
    for (size_t i = 0; i < dots.size(); ++i)
        dots[i]->setColor(static_cast<int>(i) == -pageIndex ? kCurrentDot : kOtherDot);
}

void ButtonMediator::decodePage(bool movedRight) {
    Node* strip = _node.get();
    if (!strip) return;
    const SpaPageSnap snap =
        SpaPageSnap::of(strip->getPositionX(), movedRight, pageCount, pageIndex);
    strip->stopAllActionsByTag(kSnapActionTag);
    engine::Action* move =
        engine::MoveTo::create(kSnapSeconds, Vec2(snap.targetX, strip->getPositionY()));
    move->setTag(kSnapActionTag);
    strip->runAction(move);

    if (snap.page != pageIndex) {
        // Every page turn wipes the face mask.
        clearMianMo();
        pageChanged = true;
    } else {
        pageChanged = false;
    }
    pageIndex = snap.page;
    decodePageFlag();
}
