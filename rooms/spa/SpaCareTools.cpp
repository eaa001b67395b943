// Skin and brow care: the acne needle pops pimples and the cream clears the marks they leave,
// tweezers and razor pluck stray brow hairs, a powder puff fades the freckles, and the powder
// brush dusts the face.
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "framework/GameOther.h"
#include "rooms/spa/ButtonMediator.h"
#include "rooms/spa/SpaToolTips.h"
#include "services/GameSoundManager.h"

using engine::Node;
using engine::Vec2;

namespace {
// A spot at opacity 254 has been taken and is fading; only spots at 255 are taken.
constexpr int kUntouched = 255;
constexpr int kTaken = 254;
// The freckles' running fade, restarted by every powder stroke over them.
constexpr int kFreckleFadeTag = 4102;

bool contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// The drag icon wobbles as a pimple pops: three times 10 points out and back.
void shake(Node* icon) {
    if (!icon) return;
    auto* once = engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(10.f, 10.f)),
                                          engine::DelayTime::create(0.01f),
                                          engine::MoveBy::create(0.1f, Vec2(-10.f, -10.f)));
    icon->runAction(engine::Repeat::create(once, 3));
}
}  // namespace

// ---------------------------------------------------------------- acne

void ButtonMediator::toolsFuncAcne(engine::Touch* touch, bool needle) {
    if (!touch) return;
    const SpaToolFrame f = SpaToolFrame::of(touch->getLocation(), getDragSprite());
    const Vec2 tip = needle ? SpaToolTips::acneNeedle(f) : SpaToolTips::acneCream(f);
    const int side = static_cast<int>(10.f * f.k);
    for (int i = 1; i <= 6; ++i) {
        const std::string spotName = "ance" + std::to_string(i);
        Node* pimple = faceGrandChild(spotName.c_str(), "acne_mask1");
        if (!pimple) continue;
        if (needle) {
            if (pimple->getOpacity() != kUntouched ||
                !GameOther::getIsClickRectNode(pimple, tip, side, false))
                continue;
            shake(getDragSprite());
            pimple->setOpacity(kTaken);
            pimple->runAction(engine::FadeOut::create(1.f));
        } else {
            // The cream works only where the needle has been.
            if (pimple->getOpacity() == kUntouched) continue;
            Node* mark = faceGrandChild(spotName.c_str(), "acne_mask2");
            if (!mark || mark->getOpacity() != kUntouched ||
                !GameOther::getIsClickRectNode(mark, tip, side, false))
                continue;
            mark->setOpacity(kTaken);
            mark->runAction(engine::FadeOut::create(1.f));
        }
    }
}

// ---------------------------------------------------------------- stray brows

void ButtonMediator::toolsFuncNiezi(engine::Touch* touch) {
    if (!touch) return;
    const SpaToolFrame f = SpaToolFrame::of(touch->getLocation(), getDragSprite());
    decodeZaMei(SpaToolTips::tweezers(f), nullptr);
}

void ButtonMediator::decodeZaMei(Vec2 p, Node*) {
    Node* face = getReaderUINode();
    if (!face) return;
    // Copies: the plucked hair's burst is added to the face while we look.
    const std::vector<Node*> groups = face->getChildren();
    for (Node* group : groups) {
        if (!contains(group->getName(), "zamei")) continue;
        const std::vector<Node*> hairs = group->getChildren();
        for (Node* hair : hairs) {
            if (hair->getOpacity() != kUntouched || !contains(hair->getName(), "brow") ||
                !GameOther::getIsClickRectNode(hair, p, 30, false))
                continue;
            hair->setOpacity(kTaken);
            hair->runAction(
                engine::Sequence::create(engine::FadeOut::create(1.f), engine::Hide::create()));
            if (Node* parent = group->getParent()) {
                if (engine::ParticleSystem* plucked = makeParticle("eyebrow")) {
                    parent->addChild(plucked);
                    plucked->setPosition(hair->getPosition());
                }
            }
            engine::Sprite* icon = getDragSprite();
            if (icon && icon->getNumberOfRunningActions() == 0) {
                // The tweezers close on the hair and open again.
                GameSoundManager::getInstance()->playEffect("jianzi.mp3");
                icon->setTexture("browclipper_3_mask.png");
                engine::WeakPtr<engine::Sprite> held(icon);
                icon->runAction(engine::Sequence::create(
                    engine::DelayTime::create(0.2f), engine::CallFunc::create([held] {
                        if (engine::Sprite* s = held.get()) s->setTexture("browclipper3_mask.png");
                    })));
            }
            return;
        }
    }
}

// ---------------------------------------------------------------- powder

void ButtonMediator::toolsFuncQuebanFenpu(engine::Touch* touch) {
    if (!touch) return;
    const Vec2 at = touch->getLocation();
    if (!powderOn) {
        powderOn = true;
        if (engine::ParticleSystem* powder = makeParticle("fenshua")) {
            powder->setScale(GameOther::getWindwoWidthScale());
            addChild(powder);
            powder->resetSystem();
            powderParticle = powder;
        }
    }
    placeInRoom(powderParticle.get(), at);
    GameSoundManager::getInstance()->playLoopEffect("fenpu.wav", true);
    Node* freckles = faceChild("queban_mask");
    if (!GameOther::getIsClickRectNode(freckles, at, static_cast<int>(toolWidth() / 10.f), false))
        return;
    // Each stroke over the freckles restarts a 2 s fade from where they are.
    freckles->stopAllActionsByTag(kFreckleFadeTag);
    engine::Action* fade = engine::FadeTo::create(2.f, 0);
    fade->setTag(kFreckleFadeTag);
    freckles->runAction(fade);
}

void ButtonMediator::toolsFuncFendi(engine::Touch* touch) {
    if (!touch) return;
    if (!powderOn) {
        powderOn = true;
        if (engine::ParticleSystem* powder = makeParticle("fendi")) {
            powder->setScale(GameOther::getWindwoWidthScale());
            addChild(powder);
            powder->resetSystem();
            powderParticle = powder;
        }
    }
    const SpaToolFrame f = SpaToolFrame::of(touch->getLocation(), getDragSprite());
    placeInRoom(powderParticle.get(), SpaToolTips::powderBrush(f));
    GameSoundManager::getInstance()->playLoopEffect("fenpu.wav", true);
}
