/*
 * Sliding in cancels a slide out together with its pending callback, then heads for a fixed x;
 * sliding out shifts the tray relative to where it stands.
 */
#include "framework/TraySlide.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/RefPtr.h"

void slideTrayIn(engine::Node* tray, float outX) {
    if (!tray) return;
    tray->stopActionByTag(kTrayMoveTag);
    tray->setVisible(true);
    const float half = tray->getContentSize().width * 0.5f;
    const engine::Vec2 in(outX - half, tray->getPositionY());
    // With outX 960 and half 100, a tray at x 885 has 25 left to go: share 0.25, so 0.05 s. Zero
    // width skips the division.
    const float share = half > 0.f ? (tray->getPositionX() - in.x) / half : 1.f;
    engine::Action* move =
        engine::MoveTo::create(kTrayMoveSeconds * std::clamp(share, 0.f, 1.f), in);
    move->setTag(kTrayMoveTag);
    tray->runAction(move);
}

void slideTrayOut(engine::Node* tray, std::function<void()> arrived) {
    if (!tray) return;
    engine::WeakPtr<engine::Node> weakTray(tray);
    engine::Action* move = engine::Sequence::create(
        engine::MoveBy::create(kTrayMoveSeconds,
                               engine::Vec2(tray->getContentSize().width * 0.5f, 0.f)),
        engine::CallFunc::create([weakTray, arrived = std::move(arrived)] {
            arrived();
            // Looked up only after arrived() has run, since that callback may destroy the tray.
            if (engine::Node* t = weakTray.get()) t->setVisible(false);
        }));
    move->setTag(kTrayMoveTag);
    tray->runAction(move);
}
