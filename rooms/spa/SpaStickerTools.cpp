// The two stickers: the nose strip lifts the blackheads, the double-eyelid sticker leaves a
// double eyelid. Each sticks only over its blinking dashed guide.
#include <algorithm>

#include "engine/actions/Actions.h"
#include "framework/GameOther.h"
#include "rooms/spa/ButtonMediator.h"
#include "services/GameSoundManager.h"

using engine::Node;

namespace {
// Every kind other than xuxianBitie falls through to the eyelid guide, so a third kind would need
// its own case here.
const char* guideName(xuxianKinds kind) {
    return kind == xuxianBitie ? "_bitie_xuxian_sqj" : "_shuangyanpitie_xuxian_sqj";
}
}  // namespace

// Shows or hides one dashed guide. Running actions are stopped first in both cases: a second show
// would otherwise stack another blink on the first, and a hidden guide would keep fading.
void ButtonMediator::setBiziXuyingVisiable(xuxianKinds kind, bool visible) {
    Node* guide = faceNode(guideName(kind));
    if (!guide) return;
    guide->stopAllActions();
    if (!visible) {
        guide->setVisible(false);
        return;
    }
    // A child of a hidden parent is not drawn, so the parent is shown too; hiding the guide later
    // leaves the parent visible.
    if (Node* parent = guide->getParent()) parent->setVisible(true);
    guide->setVisible(true);
    // A blink stopped halfway leaves a partial opacity, so each show starts again from full.
    guide->setOpacity(255);
    guide->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(0.5f, 0), engine::FadeTo::create(0.5f, 255))));
}

void ButtonMediator::setNodeOpcacity(Node* node, int opacity) {
    if (!node) return;
    node->setVisible(true);
    // Without the clamp the cast would wrap: 256 would become 0 and -1 would become 255.
    node->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0, 255)));
}

void ButtonMediator::toolsFuncBitie(engine::Touch* touch) {
    if (!touch) return;
    Node* guide = faceChild("_bitie_xuxian_sqj");
    const int side = static_cast<int>(toolWidth() / 10.f);
    if (!GameOther::getIsClickRectNode(guide, touch->getLocation(), side, false)) return;

    Node* box = getDropTargetNode();
    onEndCallBack();
    GameSoundManager::getInstance()->playEffect("tiedongxi.mp3");
    // With the click target cleared, touchEnd() returns before endGuideTouch(), which is why the
    // guide is hidden here.
    setClickTargetNode(nullptr);
    setBiziXuyingVisiable(xuxianBitie, false);
    // The box never left the desk: its shadow is back with the strip taken from it.
    decodeYingZi(box, true);

    Node* strip = faceChild("_bitie_sqj");
    if (!strip) return;
    setNodeOpcacity(strip, 0);
    strip->stopAllActions();
    engine::WeakPtr<ButtonMediator> self(this);
    // The strip is opaque at 0.5 s and stays so until 3.5 s; then the blackheads and the strip
    // fade out side by side, done at 4 s. The blackheads are looked up only when the callback
    // runs, so a missing node is skipped.
    strip->runAction(engine::Sequence::create(
        engine::FadeTo::create(0.5f, 255), engine::DelayTime::create(3.f),
        engine::CallFunc::create([self] {
            ButtonMediator* room = self.get();
            if (Node* blackheads = room ? room->faceChild("biziheitou_lxy") : nullptr)
                blackheads->runAction(engine::FadeTo::create(0.5f, 0));
        }),
        engine::FadeTo::create(0.5f, 0)));
}

void ButtonMediator::toolsFuncShuangyanpi(engine::Touch* touch) {
    if (!touch) return;
    Node* guide = faceNode("_shuangyanpitie_xuxian_sqj");
    const int side = static_cast<int>(toolWidth() / 10.f);
    if (!GameOther::getIsClickRectNode(guide, touch->getLocation(), side, false)) return;

    // Read before onEndCallBack(), so that the shadow step below does not depend on the drop
    // target that call leaves behind.
    Node* tool = getDropTargetNode();
    GameSoundManager::getInstance()->playEffect("tiedongxi.mp3");
    eyesOpen();
    setBiziXuyingVisiable(xuxianShuangyanpi, false);
    onEndCallBack();
    setClickTargetNode(nullptr);
    // The next sticker lies on the desk at once, with its shadow.
    decodeYingZi(tool, true);

    Node* sticker = faceNode("_shuangyanpitie_sqj");
    if (!sticker) return;
    setNodeOpcacity(sticker, 0);
    sticker->stopAllActions();
    engine::WeakPtr<ButtonMediator> self(this);
    // The lid is switched on at 3.5 s, just before the sticker starts its half-second fade-out.
    sticker->runAction(engine::Sequence::create(
        engine::FadeTo::create(0.5f, 255), engine::DelayTime::create(3.f),
        engine::CallFunc::create([self] {
            ButtonMediator* room = self.get();
            if (Node* lid = room ? room->faceNode("shuangyanpi_zb") : nullptr)
                lid->setVisible(true);
        }),
        engine::FadeTo::create(0.5f, 0)));
}
