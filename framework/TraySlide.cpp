#include "framework/TraySlide.h"

#include <algorithm>

#include "engine/actions/Actions.h"

void slideTrayIn(engine::Node* tray, float outX) {
    if (!tray) return;
    tray->stopActionByTag(kTrayMoveTag);
    tray->setVisible(true);
    const float half = tray->getContentSize().width * 0.5f;
    const engine::Vec2 in(outX - half, tray->getPositionY());
    const float share = half > 0.f ? (tray->getPositionX() - in.x) / half : 1.f;
    engine::Action* move =
        engine::MoveTo::create(kTrayMoveSeconds * std::clamp(share, 0.f, 1.f), in);
    move->setTag(kTrayMoveTag);
    tray->runAction(move);
}
