// The make-up tools while they move: each paints at its tip into its layer of the face. The
// clearing of the layers, and the hair and jewellery put on from the game state.
#include <cstdio>

#include "engine/core/Log.h"
#include "framework/DrawImageManager.h"
#include "framework/GameOther.h"
#include "rooms/makeup/MakeUpMediator.h"
#include "rooms/makeup/MakeUpRules.h"
#include "services/GameData.h"
#include "services/GameReaderManager.h"
#include "services/GameSoundManager.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;
using makeup::PaintFunction;

namespace {

// The pattern must hold exactly one int conversion, such as "hair%d_makeup.png". snprintf cuts a
// result longer than 127 characters instead of running past the buffer.
std::string formatNumber(const char* pattern, int number) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, number);
    return buffer;
}

}  // namespace

// Looks for the layer below the face node, not in the whole layout. The result may be null, so
// callers test it.
Sprite* MakeUpMediator::faceLayer(const char* layer) const {
    Node* face = GameReaderManager::getNodeFromParent(readerUINode_.get(), "face_kongbai_makeup");
    Sprite* sprite = GameReaderManager::getSpriteFromParent(face, layer);
    // A girl's layout that did not load has been reported by the reader.
    if (!sprite && readerUINode_.get())
        engine::logOnce(std::string("MakeUpMediator: no layer \"") + layer +
                        "\" below \"face_kongbai_makeup\" in the girl's layout; it is left alone");
    return sprite;
}

// onTouchMoved calls this for each move while a tool is taken. The tool's name is matched again
// every time, so no chosen function has to be kept between moves; a tool that matches none paints
// nothing.
void MakeUpMediator::decodeGameEffect(engine::Touch* touch) {
    Node* tool = getDropTargetNode();
    if (!tool || !touch) return;
    switch (makeup::paintFunctionFor(tool->getName())) {
        case PaintFunction::Yanxian:
            toolsFuncYanxian(touch);
            break;
        case PaintFunction::Yanmei:
            toolsFuncYanmei(touch);
            break;
        case PaintFunction::Jiemao:
            toolsFuncJiemao(touch);
            break;
        case PaintFunction::Yanying:
            toolsFuncYanying(touch);
            break;
        case PaintFunction::Yanying2:
            toolsFuncYanying2(touch);
            break;
        case PaintFunction::Saihong:
            toolsFuncSaihong(touch);
            break;
        case PaintFunction::Chuncai:
            toolsFuncChuncai(touch);
            break;
        case PaintFunction::None:
            break;
    }
}

// Paints one point of the stroke. The offsets are in unscaled points, so the icon's scale is
// applied first: with the finger at (300, 400), a = b = 70 and a scale of 0.5, the tip is at (265,
// 435). That point is then converted to the layer's own space, because the layer may be moved or
// scaled within the face. The layer serves just this conversion; the drawing manager receives the
// point alone.
void MakeUpMediator::paintAtTip(engine::Touch* touch, float a, float b, const char* layer) {
    Sprite* icon = getDragSprite();
    Sprite* target = faceLayer(layer);
    if (!icon || !target || !touch) return;
    const Vec2 scale = GameOther::getNodeToParentScale(icon);
    const Vec2 finger = touch->getLocation();
    const Vec2 tip(finger.x - a * scale.x, finger.y + b * scale.y);
    DrawImageManager::getInstance()->onMovedTouch(target->convertToNodeSpace(tip));
}

namespace {
// The tip of function f for the drag icon, in the icon's unscaled points.
Vec2 iconTip(PaintFunction f, Sprite* icon) {
    // Without an icon the zero offset is never painted with, since paintAtTip checks for the icon
    // again.
    if (!icon) return {};
    return makeup::tipOffset(f, icon->getContentSize(), icon->getAnchorPoint());
}
}  // namespace

// Offset and layer must come from the same f, or the stroke would be measured for one tool and
// placed in another's layer.
void MakeUpMediator::paintWith(PaintFunction f, engine::Touch* touch) {
    const Vec2 ab = iconTip(f, getDragSprite());
    paintAtTip(touch, ab.x, ab.y, makeup::tipLayerOf(f));
}

// This function and the six after it differ only in the PaintFunction they pass on. A tool's
// behaviour is therefore changed in tipOffset and tipLayerOf, not here.
void MakeUpMediator::toolsFuncYanxian(engine::Touch* touch) {
    paintWith(PaintFunction::Yanxian, touch);
}
void MakeUpMediator::toolsFuncYanmei(engine::Touch* touch) {
    paintWith(PaintFunction::Yanmei, touch);
}
void MakeUpMediator::toolsFuncJiemao(engine::Touch* touch) {
    paintWith(PaintFunction::Jiemao, touch);
}
void MakeUpMediator::toolsFuncYanying(engine::Touch* touch) {
    paintWith(PaintFunction::Yanying, touch);
}
void MakeUpMediator::toolsFuncYanying2(engine::Touch* touch) {
    paintWith(PaintFunction::Yanying2, touch);
}
void MakeUpMediator::toolsFuncSaihong(engine::Touch* touch) {
    paintWith(PaintFunction::Saihong, touch);
}
void MakeUpMediator::toolsFuncChuncai(engine::Touch* touch) {
    paintWith(PaintFunction::Chuncai, touch);
}

namespace {
// The layer shows its blank picture again and its canvas forgets its paint.
void clearLayer(Sprite* layer, const char* blank) {
    // The canvas is reset even when the sprite was not found, so a layout lacking a layer does not
    // keep old paint in the manager.
    if (layer) layer->setTexture(blank);
    DrawImageManager::getInstance()->initDrawImage(blank);
}
}  // namespace

void MakeUpMediator::clearSaihong() {
    clearLayer(faceLayer("blush_kongbai"), "blush_kongbai.png");
}

// Eyeliner, eye shadow and lashes go together; the eyebrows have their own layer and are left to
// clearMeimao.
void MakeUpMediator::clearEye() {
    clearLayer(faceLayer("yanxian_makeup"), "yanxian_makeup.png");
    clearLayer(faceLayer("eye_shadow_kongbai"), "eye_shadow_kongbai.png");
    clearLayer(faceLayer("brow_kongbai"), "brow_kongbai.png");
}

void MakeUpMediator::clearMeimao() {
    clearLayer(faceLayer("eyebrows_makeup"), "eyebrows_makeup.png");
}

void MakeUpMediator::cleaMouth() {
    clearLayer(faceLayer("mouth_makeup"), "mouth_makeup.png");
}

// Together the four calls clear the six layers that tipLayerOf can name, so a layer added there
// needs clearing here as well. Hair and jewellery put on by dressUp are not touched.
void MakeUpMediator::refresh() {
    clearSaihong();
    clearEye();
    clearMeimao();
    cleaMouth();
}

// `name` is the sprite in the layout, and `pattern` with `number` gives its new picture:
// "hair%d_makeup.png" with 3 becomes "hair3_makeup.png". The sound comes before the lookup, so it
// is heard even when the sprite is missing.
void MakeUpMediator::dressUp(const std::string& name, const char* pattern, int number,
                             bool withSound) {
    if (withSound) GameSoundManager::getInstance()->playEffect("liftbutton.mp3");
    Sprite* item = GameReaderManager::getSpriteFromParent(readerUINode_.get(), name.c_str());
    if (!item) {
        if (readerUINode_.get())
            engine::logOnce("MakeUpMediator: no sprite \"" + name +
                            "\" in the girl's layout; it is not dressed");
        return;
    }
    item->setTexture(formatNumber(pattern, number));
}

// Puts the stored choices on without sound. An index of 0 means there is nothing to put on, and
// that sprite keeps the picture it has.
void MakeUpMediator::addJewel() {
    GameData* data = GameData::getInstance();
    if (int hair = data->getHairIndex()) dressUp("hair_makeup", "hair%d_makeup.png", hair, false);
    if (int earring = data->getearringIndex())
        dressUp("earring_makeup", "earring%d_makeup.png", earring, false);
    if (int necklace = data->getNecklaceIndex())
        dressUp("necklace_makeup", "necklace%d_makeup.png", necklace, false);
}
