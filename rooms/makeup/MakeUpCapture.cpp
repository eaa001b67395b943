// The capture of the painted face when the player leaves for the street: the dress-up room and
// the show stage put it on the girl.
#include "engine/core/Log.h"
#include "engine/render/Compositor.h"
#include "engine/render/RenderTarget.h"
#include "framework/GameOther.h"
#include "rooms/makeup/MakeUpMediator.h"
#include "services/GameData.h"
#include "services/GameReaderManager.h"

using engine::Node;

namespace {

// Draws the node with its own transform only (not its parents'), the node's origin at the
// target's lower left corner: the face goes into a target of its own size however the layout
// is scaled to the window.
void drawOwnSpace(engine::RenderTarget* target, Node* node) {
    engine::Texture* texture = target->texture();
    if (!texture || !texture->pixmanImage()) return;
    const engine::AffineTransform upToDown{1.f,  0.f, 0.f,
                                           -1.f, 0.f, static_cast<float>(target->height())};
    engine::Compositor compositor(*texture);
    node->visit(compositor, upToDown, engine::InheritedLook{});
}

}  // namespace

void MakeUpMediator::decodePrintScreenFace() {
    Node* ui = getReaderUINode();
    engine::Sprite* face = GameReaderManager::getSpriteFromParent(ui, "face_kongbai_makeup");
    if (!face) {
        // Without a layout at all, the reader has already said why.
        if (ui)
            engine::logOnce(
                "MakeUpMediator: no \"face_kongbai_makeup\" in the girl's layout; the "
                "face is not captured");
        return;
    }
    const engine::Size size = face->getContentSize();
    engine::RenderTarget* target =
        engine::RenderTarget::create(static_cast<int>(size.width), static_cast<int>(size.height));

    // The screen goes on showing the face through a copy while the face itself is drawn.
    if (engine::Sprite* copy = GameOther::cloneSprite(face)) {
        copy->setPosition(face->getPosition());
        ui->addChild(copy);
    }
    for (auto [name, z] :
         {std::pair{"necklace_makeup", 1}, {"hair_makeup", 2}, {"earring_makeup", 3}})
        if (Node* item = GameReaderManager::getNodeFromParent(ui, name)) item->setLocalZOrder(z);

    face->setAnchorPoint(engine::Vec2(0, 0));
    face->setPosition(0, 0);
    drawOwnSpace(target, face);
    face->setVisible(false);

    // The store lets go of the previous capture and keeps this one.
    GameData::getInstance()->setMakeUpRender(target);
}
