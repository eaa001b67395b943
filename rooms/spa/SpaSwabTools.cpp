// Cotton swabs clean three dirt spots of the ear and a spot on the lips, each fading 5 steps of
// opacity per stroke and leaving with a star burst; lip balm, a sponge and an eye-essence brush
// paint their finished look into transparent layers of the lips, the ear and under the eyes.
#include <iterator>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "framework/DrawImageManager.h"
#include "framework/GameOther.h"
#include "rooms/spa/ButtonMediator.h"
#include "rooms/spa/SpaToolTips.h"
#include "services/GameReaderManager.h"
#include "services/GameSoundManager.h"

using engine::Node;
using engine::Vec2;

namespace {
// A spot fades by this much per stroke and goes once it is below kSpotGone.
constexpr int kSpotStep = 5;
constexpr int kSpotGone = 20;
constexpr int kStarBurstTag = 1102;

// Lowers an opacity without wrapping below 0.
uint8_t lowered(uint8_t opacity, int by) {
    return static_cast<uint8_t>(opacity > by ? opacity - by : 0);
}

// A tool that paints a transparent layer of the face: the layer (below a group of the face
// layout, or a direct child when group is null), its blank canvas, the finished look it copies
// in, and the brush radius in canvas pixels.
struct LayerPainter {
    const char* tool;
    const char* group;
    const char* layer;
    const char* canvas;
    const char* source;
    int radius;
    Vec2 (*tip)(const SpaToolFrame&);
};
const LayerPainter kLayerPainters[] = {
    {"runchungao_JQ", "zuichun", "runchungao_touming", "runchungao_touming.png",
     "runchungao_lxy.png", 10, &SpaToolTips::lipBalm},
    {"haimian_JQ", "erduo", "erduorunfulu_touming", "erduorunfulu_touming.png",
     "erduorunfulu_lxy.png", 14, &SpaToolTips::earSponge},
    {"yanbujinghuashuazi_JQ", nullptr, "yanbujinghua_touming_lxy", "yanbujinghua_touming_lxy.png",
     "yanbujinghua_lxy.png", 12, &SpaToolTips::eyeEssenceBrush},
};

const LayerPainter* painterFor(const std::string& tool) {
    for (const LayerPainter& p : kLayerPainters)
        if (tool == p.tool) return &p;
    return nullptr;
}
}  // namespace

// ---------------------------------------------------------------- swabs

void ButtonMediator::spotRemoved(Node* spot) {
    Node* face = getReaderUINode();
    if (!spot || !face) return;
    if (engine::ParticleSystem* stars = makeParticle("bigstar")) {
        stars->setScale(stars->getScale() * 0.5f);
        face->addChild(stars);
        stars->setTag(kStarBurstTag);
        stars->setPosition(spot->getPosition());
    }
    GameSoundManager::getInstance()->playEffect("buttonclothes.mp3");
}

void ButtonMediator::toolsFuncEarMianbang(engine::Touch* touch) {
    if (!touch) return;
    const SpaToolFrame f = SpaToolFrame::of(touch->getLocation(), getDragSprite());
    const Vec2 tip = SpaToolTips::earSwab(f);
    const int side = static_cast<int>(toolWidth());
    for (const char* name : {"erbuwugou1_lxy", "erbuwugou2_lxy", "erbuwugou3_lxy"}) {
        Node* spot = faceGrandChild("erduo", name);
        if (!GameOther::getIsClickRectNode(spot, tip, side, false)) continue;
        // The fade step lands when the engine next runs actions; the test below reads the
        // opacity as it is now, so the spot goes one stroke after it dropped below 20.
        engine::WeakPtr<Node> dirt(spot);
        spot->runAction(engine::CallFunc::create([dirt] {
            if (Node* s = dirt.get()) s->setOpacity(lowered(s->getOpacity(), kSpotStep));
        }));
        if (spot->getOpacity() < kSpotGone) {
            spot->setVisible(false);
            spotRemoved(spot);
        }
    }
}

void ButtonMediator::toolsFuncZhi(engine::Touch* touch) {
    if (!touch) return;
    const SpaToolFrame f = SpaToolFrame::of(touch->getLocation(), getDragSprite());
    const Vec2 tip = SpaToolTips::lipSwab(f);
    Node* spot = faceGrandChild("zuichun", "zhi_lxy");
    if (!GameOther::getIsClickRectNode(spot, tip, static_cast<int>(toolWidth()), false)) return;
    GameOther::arrowRemoveFunc();
    spot->setOpacity(lowered(spot->getOpacity(), kSpotStep));
    if (spot->getOpacity() < kSpotGone) {
        spot->setVisible(false);
        spotRemoved(spot);
    }
}

// ---------------------------------------------------------------- painting layers

void ButtonMediator::beginLayerPainting(engine::Touch* touch) {
    Node* tool = getDropTargetNode();
    const LayerPainter* painter = tool ? painterFor(tool->getName()) : nullptr;
    if (!painter || !touch) return;
    Node* layer =
        painter->group ? faceGrandChild(painter->group, painter->layer) : faceChild(painter->layer);
    auto* sprite = dynamic_cast<engine::Sprite*>(layer);
    if (!sprite) {
        if (layer)
            engine::logOnce(std::string("ButtonMediator: \"") + painter->layer +
                            "\" is not a picture; the " + painter->tool + " paints nothing");
        return;
    }
    DrawImageManager* paint = DrawImageManager::getInstance();
    paint->setDrawImage(sprite, painter->canvas, painter->source, DRAWTYPE_COPY, painter->radius,
                        true);
    const SpaToolFrame f = SpaToolFrame::of(touch->getLocation(), getDragSprite());
    paint->onBeganTouch(sprite->convertToNodeSpace(painter->tip(f)));
}

void ButtonMediator::paintLayer(const char* group, const char* layer, Vec2 world) {
    Node* node = group ? faceGrandChild(group, layer) : faceChild(layer);
    DrawImageManager* paint = DrawImageManager::getInstance();
    // Only the stroke this tool began (a missing canvas began none).
    if (!node || !paint->isDrawing() || paint->getTargetSprite() != node) return;
    paint->onMovedTouch(node->convertToNodeSpace(world));
}

void ButtonMediator::endLayerPainting() {
    DrawImageManager* paint = DrawImageManager::getInstance();
    if (!paint->isDrawing()) return;
    for (const LayerPainter& p : kLayerPainters) {
        if (paint->getTargetFileName() == p.canvas) {
            paint->onEndTouch();
            return;
        }
    }
}

void ButtonMediator::toolsFuncRunchungao(engine::Touch* touch) {
    if (!touch) return;
    const SpaToolFrame f = SpaToolFrame::of(touch->getLocation(), getDragSprite());
    paintLayer("zuichun", "runchungao_touming", SpaToolTips::lipBalm(f));
}

void ButtonMediator::toolsFuncRunfulu(engine::Touch* touch) {
    if (!touch) return;
    const SpaToolFrame f = SpaToolFrame::of(touch->getLocation(), getDragSprite());
    paintLayer("erduo", "erduorunfulu_touming", SpaToolTips::earSponge(f));
}

void ButtonMediator::toolsFuncYanbujinghua(engine::Touch* touch) {
    if (!touch) return;
    const SpaToolFrame f = SpaToolFrame::of(touch->getLocation(), getDragSprite());
    paintLayer(nullptr, "yanbujinghua_touming_lxy", SpaToolTips::eyeEssenceBrush(f));
    eyesClose();
}
