// The treatments of the whole face: three mask tools paint a mask on, two shower heads wash it
// off, lemon slices and eye masks lie on the eyes, and the steamer veils the face.
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "framework/DrawImageManager.h"
#include "framework/GameOther.h"
#include "rooms/spa/ButtonMediator.h"
#include "rooms/spa/SpaToolTips.h"
#include "services/GameSoundManager.h"

using engine::Node;
using engine::Vec2;

namespace {
// touchEndFunc in SpaDispatch.cpp spells this node name out again, so a rename has to reach both
// places.
constexpr const char* kMaskCanvas = "mianmo_kongbai";
constexpr const char* kMaskPicture = "mianmo_kongbai.png";
}  // namespace

// Drops only the pointers and leaves flags such as steamOn alone. The tool handlers fill the
// pointers again when they start an effect with their flag down.
void ButtonMediator::initParticleEffect() {
    sprayParticle.reset();
    powderParticle.reset();
    steamParticle.reset();
}

// The drawing manager is given points in the canvas's own space, so the world point is converted
// first. Without a canvas the stroke is dropped.
void ButtonMediator::paintMask(Vec2 world) {
    Node* canvas = faceChild(kMaskCanvas);
    if (!canvas) return;
    DrawImageManager::getInstance()->onMovedTouch(canvas->convertToNodeSpace(world));
}

// ---------------------------------------------------------------- masks

void ButtonMediator::toolsFuncMianmo(engine::Touch* touch) {
    // The clicked item goes first and the drop target is the fallback, so the branch below follows
    // the clicked tool when both are set.
    Node* tool = getClickTargetNode() ? getClickTargetNode() : getDropTargetNode();
    if (!tool || !touch) return;
    const std::string& name = tool->getName();
    const SpaToolFrame f = SpaToolFrame::of(touch->getLocation(), getDragSprite());
    // These three names are also the first row of the move table; a new mask tool needs an entry
    // there and a branch here.
    if (name == "brush2_mask") {
        paintMask(SpaToolTips::maskBrush(f));
    } else if (name == "puff3_mask") {
        if (!puffSprayOn) {
            // Set before the effect is made, so a failed makeParticle is not tried again on each
            // move of the same stroke.
            puffSprayOn = true;
            if (engine::ParticleSystem* spray = makeParticle("penyao")) {
                spray->setScale(GameOther::getWindwoWidthScale());
                addChild(spray);
                spray->resetSystem();
                sprayParticle = spray;
            }
        }
        // Runs on each move, so the spray follows the puff. Spray and paint use separate points of
        // the tool.
        placeInRoom(sprayParticle.get(), SpaToolTips::puffSpray(f));
        paintMask(SpaToolTips::maskPuff(f));
        eyesClose();
    } else if (name == "spone1_mask") {
        paintMask(SpaToolTips::maskSponge(f));
    }
}

// Returns the canvas to its starting picture. After the spray puff this is the step at 0.7 s,
// which also ends the sparkle that addBaoShiClearEffect left in steamParticle.
void ButtonMediator::clearMianMo() {
    if (engine::ParticleSystem* sparkle = steamParticle.get()) sparkle->stopSystem();
    // The cast gives null for a missing canvas or one that is no sprite; the drawing manager is
    // still started afresh below.
    if (auto* canvas = dynamic_cast<engine::Sprite*>(faceChild(kMaskCanvas)))
        canvas->setTexture(kMaskPicture);
    DrawImageManager::getInstance()->initDrawImage(kMaskPicture);
}

void ButtonMediator::refreshClear() {
    clearMianMo();
}

void ButtonMediator::addBaoShiClearEffect() {
    Node* canvas = faceChild(kMaskCanvas);
    if (!canvas) return;
    engine::ParticleSystem* sparkle = makeParticle("zhenglianqi");
    if (!sparkle) return;
    // Kept in the steamer's slot so that clearMianMo can find and stop it.
    steamParticle = sparkle;
    canvas->addChild(sparkle);
    const engine::Size size = canvas->getContentSize();
    // Centred in the canvas's own space, as its child: a canvas of 400 by 600 puts it at (200,
    // 300).
    sparkle->setPosition(size.width * 0.5f, size.height * 0.5f);
}

// ---------------------------------------------------------------- shower heads

void ButtonMediator::toolsFuncMianmopentou(engine::Touch* touch) {
    if (!touch) return;
    const SpaToolFrame f = SpaToolFrame::of(touch->getLocation(), getDragSprite());
    // Two points of the same tool: the nozzle is where the canvas is worked on, the spray point is
    // where the water effect sits.
    const Vec2 nozzle = SpaToolTips::showerNozzle(f);
    const Vec2 spray = SpaToolTips::showerSpray(f);
    paintMask(nozzle);
    // One water effect per use: later moves only shift it, until onVirtualDropEnd lowers the flag.
    if (!showerSprayOn) {
        showerSprayOn = true;
        if (engine::ParticleSystem* water = makeParticle("penshui")) {
            water->setScale(GameOther::getWindwoWidthScale());
            addChild(water);
            water->resetSystem();
            sprayParticle = water;
        }
    }
    placeInRoom(sprayParticle.get(), spray);
}

// ---------------------------------------------------------------- lemon slices, eye masks

void ButtonMediator::toolsFuncYanmo(engine::Touch* touch, bool eyeMasks) {
    Node* tool = getDropTargetNode();
    if (!tool || !touch) return;
    const std::string name = tool->getName();
    // The cover on the face bears the same name as the desk item, so each item has its own fixed
    // cover whichever eye it is dropped on.
    Node* cover = faceChild(name.c_str());
    if (!cover) return;
    // The square is as wide as the item on the desk, not as its drag picture.
    const int side = static_cast<int>(tool->getContentSize().width);
    const Vec2 at = touch->getLocation();
    // The second eye is tried only if the first was missed, since a hit lays the cover and
    // returns.
    for (const char* zone : {"yanjing1_touming", "yanjing2_touming"}) {
        // An item whose cover already lies on the face is not laid on again.
        if (cover->isVisible()) return;
        if (!GameOther::getIsClickRectNode(faceChild(zone), at, side, false)) continue;

        GameSoundManager::getInstance()->playEffect("tiedongxi.mp3");
        // The tool stays away from its page while it lies on the face.
        onEndCallBackManural();
        setClickTargetNode(nullptr);
        eyesClose();
        // Tells the release handlers to leave the eyes closed while something lies on them.
        eyesCovered = true;
        cover->setVisible(true);
        // Both covers of the kind are stored, not just the one laid now, so that the second mask
        // finds the first.
        eyeCover1 = faceChild(eyeMasks ? "yanmo1_mask" : "lemon1_mask");
        eyeCover2 = faceChild(eyeMasks ? "yanmo2_mask" : "lemon2_mask");

        Node* first = eyeCover1.get();
        Node* second = eyeCover2.get();
        // Lemon slices never get this timer; they stay until checkLemonVisible takes them off.
        if (eyeMasks && first && second && first->isVisible() && second->isVisible()) {
            // Both masks lie on: 3 s later they fade with the dark circles, then go back.
            engine::WeakPtr<ButtonMediator> self(this);
            cover->runAction(engine::Sequence::create(
                engine::DelayTime::create(3.f), engine::CallFunc::create([self] {
                    ButtonMediator* room = self.get();
                    if (!room) return;
                    // The masks get their opacity back in the next step, but the dark circles are
                    // left faded: that is the result of the treatment.
                    for (Node* n : {room->eyeCover1.get(), room->eyeCover2.get(),
                                    room->faceChild("heiyanquan_mask")})
                        if (n) n->runAction(engine::FadeOut::create(0.5f));
                }),
                // They fade for 0.5 s and are gone 4 s after the second one lay on.
                engine::DelayTime::create(1.f), engine::CallFunc::create([self] {
                    ButtonMediator* room = self.get();
                    if (!room) return;
                    for (Node* n : {room->eyeCover1.get(), room->eyeCover2.get()}) {
                        if (!n) continue;
                        // The cover running this sequence is normally one of these two. This is
                        // the sequence's last step, so stopping it cuts nothing off.
                        n->stopAllActions();
                        n->setVisible(false);
                        // The fade left the opacity at 0; without this the mask would be invisible
                        // the next time it is laid on.
                        n->setOpacity(255);
                    }
                    if (Node* desk = room->page("page4")) {
                        for (const char* item : {"yanmo1_mask", "yanmo2_mask"}) {
                            Node* mask = desk->getChildByName(item);
                            if (!mask) continue;
                            mask->setVisible(true);
                            // Starts from nothing and grows to full size in 1 s.
                            mask->setScale(0.f);
                            mask->runAction(engine::ScaleTo::create(1.f, 1.f));
                            // Back on the desk, with its shadow.
                            room->decodeYingZi(mask, true);
                        }
                    }
                    // While the spray puff is at work it keeps the eyes closed itself, so they are
                    // not opened under it.
                    if (!room->puffSprayOn) room->eyesOpen();
                    room->eyesCovered = false;
                })));
        }
        return;
    }
}

// Slides each visible slice off the face and brings its desk item back at the same time, both in 1
// s.
void ButtonMediator::checkLemonVisible() {
    engine::WeakPtr<ButtonMediator> self(this);
    for (const char* name : {"lemon1_mask", "lemon2_mask"}) {
        Node* lemon = faceChild(name);
        // A slice with a running action may be sliding already. Taking it again would save a point
        // halfway down as its home, and it would lie there on the next use.
        if (!lemon || !lemon->isVisible() || lemon->getNumberOfRunningActions() > 0) continue;
        const Vec2 saved = lemon->getPosition();
        engine::WeakPtr<Node> slice(lemon);
        lemon->runAction(engine::Sequence::create(
            engine::MoveTo::create(1.f, Vec2(saved.x, -lemon->getContentSize().height)),
            engine::CallFunc::create([self, slice, saved] {
                // Hidden and put back at its saved place, ready for the next time it is laid on.
                if (Node* s = slice.get()) {
                    s->setVisible(false);
                    s->setPosition(saved);
                }
                if (ButtonMediator* room = self.get()) room->eyesOpen();
            })));
        if (Node* desk = page("page2")) {
            if (Node* item = desk->getChildByName(name)) {
                item->setVisible(true);
                item->setScale(0.f);
                item->runAction(engine::ScaleTo::create(1.f, 1.f));
                decodeYingZi(item, true);
            }
        }
    }
    // Cleared at once, not when the slide ends, so the caller can open the eyes straight away.
    eyesCovered = false;
}

// ---------------------------------------------------------------- steamer

void ButtonMediator::toolsFuncZhenglianqi(engine::Touch* touch) {
    if (!touch) return;
    if (!steamOn) {
        steamOn = true;
        if (engine::ParticleSystem* vapour = makeParticle("zhenglianqi")) {
            vapour->setScale(GameOther::getWindwoWidthScale());
            addChild(vapour);
            vapour->resetSystem();
            steamParticle = vapour;
        }
        if (Node* veil = faceChild("mianmo3_mask")) {
            // An idle veil starts from 0, so the fade-in shows. One with a running action keeps
            // its opacity and does not jump.
            if (veil->getNumberOfRunningActions() == 0) veil->setOpacity(0);
            // A fade-out still pending from the last use would cut this veil short; the new
            // fade starts from where the old one left the veil.
            veil->stopAllActions();
            veil->setVisible(true);
            veil->runAction(engine::FadeIn::create(2.f));
        }
    }
    const SpaToolFrame f = SpaToolFrame::of(touch->getLocation(), getDragSprite());
    // Outside the steamOn block, so the vapour follows the steamer on each move while the veil is
    // started only once per use.
    placeInRoom(steamParticle.get(), SpaToolTips::steamerVapour(f));
}
