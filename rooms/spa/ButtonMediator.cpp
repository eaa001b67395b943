// The spa room's life: creation, start-up each time it enters the stage, the back key, and the
// look-ups every tool shares (face nodes, pages, particle effects, the menu, the girl's eyes).
#include "rooms/spa/ButtonMediator.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "framework/DrawImageManager.h"
#include "framework/GameOther.h"
#include "framework/MenuLayer.h"
#include "services/ADManager.h"
#include "services/GameReaderManager.h"
#include "shell/GameMain.h"
#include "shell/GameScene.h"
#include "shell/GameSceneRooms.h"

using engine::Node;
using engine::Vec2;

engine::WeakPtr<ButtonMediator> ButtonMediator::buttonMediatorInstance;
engine::WeakPtr<Node> ButtonMediator::_node;

namespace {
// The transparent layers the lip balm, the sponge and the eye-essence brush paint on.
const char* const kPaintedLayers[] = {"runchungao_touming.png", "erduorunfulu_touming.png",
                                      "yanbujinghua_touming_lxy.png"};
}  // namespace

ButtonMediator::~ButtonMediator() = default;

ButtonMediator* ButtonMediator::create() {
    engine::NewRef<ButtonMediator> room(new ButtonMediator());
    if (!room->init()) return nullptr;
    return room.autorelease();
}

void ButtonMediator::onEnter() {
    onRun();
    // The room host asked for a clean face (a restart): the mask goes once more.
    if (refreshOnEnter) refreshClear();
    GameDropMediator::onEnter();
}

void ButtonMediator::onExit() {
    GameDropMediator::onExit();
}

void ButtonMediator::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) ADManager::showAlert();
}

void ButtonMediator::onRun() {
    initParticleEffect();
    refreshClear();
    // Lip balm, lotion and eye essence live in the painting engine's canvases for the whole
    // run; each visit starts from the layout's bare face, as the blemishes do.
    for (const char* canvas : kPaintedLayers)
        DrawImageManager::getInstance()->initDrawImage(canvas);

    eyesCovered = false;
    pageChanged = false;
    showerSprayOn = false;
    powderOn = false;
    steamOn = false;
    deskReady = false;
    puffSprayOn = false;
    buttonMediatorInstance = this;

    // A second entry builds a fresh desk rather than a second one on top.
    if (Node* old = deskNode.get()) old->removeFromParent();
    if (Node* old = pageDots.get()) old->removeFromParent();
    Node* desk = GameReaderManager::getNodeReaderFile("mask_ui.csb", "bottom", 2);
    deskNode = desk;
    _node.reset();
    // A desk file that did not load has been reported by the reader; the spa has no desk.
    if (desk) {
        addChild(desk);
        _node = GameReaderManager::getNodeFromParent(desk, "page");
        if (!_node) engine::logOnce("ButtonMediator: \"mask_ui.csb\" has no page strip \"page\"");
    }

    pageIndex = 0;
    pageDots.reset();
    onInitPage();
    pageCount = 5;

    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([] { ADManager::showBanner(); })));
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f),
                                 engine::CallFunc::create([] { ADManager::showCBInterstial(); })));
}

// ---------------------------------------------------------------- look-ups

// Without a face layout (its file did not load, and the reader said why) the tools change
// nothing, silently.
Node* ButtonMediator::faceChild(const char* name) const {
    Node* face = readerUINode_.get();
    if (!face) return nullptr;
    Node* node = GameReaderManager::getNodeFromParent(face, name);
    if (!node)
        engine::logOnce(std::string("ButtonMediator: the face layout has no node \"") + name +
                        "\"; that step is skipped");
    return node;
}

Node* ButtonMediator::faceNode(const char* name) const {
    Node* face = readerUINode_.get();
    if (!face) return nullptr;
    Node* node = GameOther::seekNodeByName(face, name);
    if (!node)
        engine::logOnce(std::string("ButtonMediator: no node \"") + name +
                        "\" anywhere in the face layout; that step is skipped");
    return node;
}

Node* ButtonMediator::faceGrandChild(const char* group, const char* name) const {
    Node* parent = faceChild(group);
    if (!parent) return nullptr;
    Node* node = GameReaderManager::getNodeFromParent(parent, name);
    if (!node)
        engine::logOnce(std::string("ButtonMediator: the face layout's \"") + group +
                        "\" has no node \"" + name + "\"; that step is skipped");
    return node;
}

Node* ButtonMediator::page(const char* name) const {
    Node* strip = _node.get();
    Node* found = strip ? GameReaderManager::getNodeFromParent(strip, name) : nullptr;
    if (!found)
        engine::logOnce(std::string("ButtonMediator: the desk has no page \"") + name + "\"");
    return found;
}

engine::ParticleSystem* ButtonMediator::makeParticle(const char* name) const {
    const std::string file = GameOther::getPlatformPlist(name);
    // A file that does not load has been reported by the particle reader; it is not shown.
    engine::ParticleSystem* effect = engine::ParticleSystem::create(file);
    if (!effect) return nullptr;
    // A stopped effect stays where it was until its last particle has gone, then goes itself,
    // so that sprays and bursts do not pile up in the room.
    effect->setAutoRemoveOnFinish(true);
    return effect;
}

void ButtonMediator::placeInRoom(engine::ParticleSystem* effect, Vec2 world) {
    if (!effect) return;
    if (!effect->getParent()) addChild(effect);
    // An effect that lives elsewhere (the sparkle on the mask canvas) stays there.
    if (effect->getParent() != this) return;
    effect->setPosition(convertToNodeSpace(world));
}

float ButtonMediator::toolWidth() const {
    // const_cast: the base's accessor is not const, but reading it changes nothing.
    Node* tool = const_cast<ButtonMediator*>(this)->getDropTargetNode();
    return tool ? tool->getContentSize().width : 0.f;
}

// ---------------------------------------------------------------- menu and eyes

bool ButtonMediator::menuTakes(engine::Touch* touch) {
    GameScene* host = GameScene::gameScene.get();
    MenuLayer* menu = host ? host->getMenuLayer() : nullptr;
    return menu && menu->menuButton(touch, false, host->getMenuPartner(), host->getMenuMap());
}

void ButtonMediator::handToMenu(engine::Touch* touch) {
    GameScene* host = GameScene::gameScene.get();
    setMenuLayerTouch(host ? host->getMenuLayer() : nullptr, touch);
}

void ButtonMediator::eyesClose() {
    if (GameMain* main = GameMain::gameMainInstance.get()) main->RenwuBiyan();
}

void ButtonMediator::eyesOpen() {
    if (GameMain* main = GameMain::gameMainInstance.get()) main->Renwuzhengyan();
}

// ---------------------------------------------------------------- registration

void registerSpaRoom() {
    RoomRegistry::add(HOUSE_SPA, [](const RoomBuild& build) -> Node* {
        ButtonMediator* room = ButtonMediator::create();
        if (!room) return nullptr;
        room->setReaderUINode(build.readerUINode);
        room->refreshOnEnter = build.isrefresh;
        return room;
    });
}
