/*
 * Loads the figure layout for the current house and keeps it as a child that can be swapped. The
 * house index is read from GameScene during init, so it must be set before create is called. A
 * layout that fails to load does not fail init; the UI node is then null and the eye switches do
 * nothing.
 */
#include "shell/GameMain.h"

#include "framework/GameOther.h"
#include "services/GameReaderManager.h"
#include "shell/GameScene.h"

engine::WeakPtr<GameMain> GameMain::gameMainInstance;

GameMain* GameMain::create() {
    engine::NewRef<GameMain> layer(new GameMain());
    if (!layer->init()) return nullptr;
    return layer.autorelease();
}

bool GameMain::init() {
    if (!GameDropMediator::init()) return false;
    engine::Node* ui = nullptr;
    switch (GameScene::_houseIndex) {
        case HOUSE_SPA:
            ui = GameReaderManager::getNodeReaderFile("mask.csb", "center", 2);
            break;
        case HOUSE_MAKEUP:
            ui = GameReaderManager::getNodeReaderFile("makeup.csb", "center", 2);
            break;
        case HOUSE_DRESSUP:
            ui = GameReaderManager::getNodeReaderFile("dressup.csb", "bottom", 1);
            if (ui) {
                // This replaces the scale but keeps the position worked out for the full one: at a
                // big scale of 2 the centre stays at y 1024 while half the height shrinks to
                // 972.8, so the lower edge sits at 51.2.
                ui->setScale(GameOther::getWindowBigScale() * 0.95f);
                // The girl stands with her eyes open.
                engine::Node* girl =
                    GameReaderManager::getNodeFromParent(ui, "girl_kongbai_dressup");
                // A missing girl node is passed on as null, and the lookup then returns null too.
                if (engine::Node* closed =
                        GameReaderManager::getNodeFromParent(girl, "biyan_dressup"))
                    closed->setVisible(false);
            }
            break;
        default:
            // The show stage and the street bring their own figures.
            break;
    }
    setUINode(ui);
    gameMainInstance = this;
    return true;
}

void GameMain::setUINode(engine::Node* node) {
    engine::Node* old = uiNode_.get();
    // Without this return, setting the same node again would remove it from its parent, which may
    // hold the last reference to it.
    if (old == node) return;
    if (old) old->removeFromParent();
    // The handle is weak; adding the node as a child is what keeps it alive.
    uiNode_ = node;
    if (node) addChild(node);
}

bool GameMain::onTouchBegan(engine::Touch*, engine::Event*) {
    return false;
}

void GameMain::RenwuBiyan() {
    if (engine::Node* closed = GameReaderManager::getNodeFromParent(getUINode(), "biyan_mask"))
        closed->setVisible(true);
}

void GameMain::Renwuzhengyan() {
    if (engine::Node* closed = GameReaderManager::getNodeFromParent(getUINode(), "biyan_mask"))
        closed->setVisible(false);
}
