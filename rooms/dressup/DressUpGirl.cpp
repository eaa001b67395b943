/*
 * Looks up the girl's nodes below a layout and swaps what they show. putOnFace(), wear() and
 * setEyesClosed() reach their node through part(), which starts from girl(), so a node that is not
 * there comes back as nullptr and the step ends early. Nothing is kept between calls: the layout
 * is passed in, and the make-up capture is read from the game state.
 */
#include "rooms/dressup/DressUpGirl.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TextureCache.h"
#include "services/GameData.h"
#include "services/GameReaderManager.h"

engine::Node* DressUpGirl::girl(engine::Node* layout) {
    // Without a layout ("dressup.csb" did not load, and the reader said why) nobody is dressed.
    if (!layout) return nullptr;
    engine::Node* girl = GameReaderManager::getNodeFromParent(layout, "girl_kongbai_dressup");
    if (!girl) engine::logOnce("DressUpGirl: \"dressup.csb\" has no \"girl_kongbai_dressup\"");
    return girl;
}

engine::Node* DressUpGirl::part(engine::Node* layout, const char* name) {
    engine::Node* node = GameReaderManager::getNodeFromParent(girl(layout), name);
    // The blink asks for her eyes every few seconds, so a missing node must not fill the log.
    // Without a layout nothing is reported here.
    if (!node && layout)
        engine::logOnce(std::string("DressUpGirl: \"girl_kongbai_dressup\" has no \"") + name +
                        "\"");
    return node;
}

engine::Sprite* DressUpGirl::putOnFace(engine::Node* layout) {
    engine::RenderTarget* capture = GameData::getInstance()->getMakeUpRender();
    if (!capture) return nullptr;
    engine::Node* face = part(layout, "girlface_kongbai_dressup");
    if (!face) return nullptr;
    engine::Sprite* painted = engine::Sprite::createWithTexture(capture->texture());
    engine::Size faceSize = face->getContentSize();
    engine::Size paintedSize = painted->getContentSize();
    // Checked before the children go, so an empty capture costs her nothing, and before the scale
    // below divides by these sizes.
    if (paintedSize.width <= 0.f || paintedSize.height <= 0.f) {
        engine::logOnce("DressUpGirl: the make-up capture is empty; the face stays as it is");
        return nullptr;
    }
    face->removeAllChildren();
    painted->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    painted->setPosition(faceSize.width * 0.5f, faceSize.height * 0.5f);
    // Width and height scale separately: a 400 x 600 capture on a 200 x 240 face gets 0.5 and 0.4.
    painted->setScale(faceSize.width / paintedSize.width, faceSize.height / paintedSize.height);
    face->addChild(painted);
    return painted;
}

std::string DressUpGirl::pictureName(const char* pattern, int number) {
    char name[128];
    // The pattern is the format string itself, so it must take exactly one int. Names beyond 127
    // characters are cut off.
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

engine::Sprite* DressUpGirl::wear(engine::Node* layout, const std::string& nodeName,
                                  const char* pattern, int number) {
    engine::Node* node = part(layout, nodeName.c_str());
    if (!node) return nullptr;
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (!sprite) {
        engine::logOnce("DressUpGirl: \"" + nodeName + "\" is not a sprite; it cannot be dressed");
        return nullptr;
    }
    std::string picture = pictureName(pattern, number);
    engine::Texture* texture = engine::TextureCache::instance().addImage(picture);
    // The cache has said why the picture is missing; the girl keeps what she wears.
    if (texture->width() == 0) return nullptr;
    sprite->setTexture(texture);
    return sprite;
}

void DressUpGirl::setEyesClosed(engine::Node* layout, bool closed) {
    if (engine::Node* eyes = part(layout, "biyan_dressup")) eyes->setVisible(closed);
}
