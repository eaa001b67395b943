/*
 * Builds numbered list entries and forwards each tap through two static handlers that all entries
 * share, so installing a handler also redirects the taps of entries that already exist.
 */
#include "framework/GameListIconMediator.h"

GameListIconMediator::ListClickHandler GameListIconMediator::makeUpListClick;
GameListIconMediator::ListClickHandler GameListIconMediator::dressUpListClick;

GameListIconMediator* GameListIconMediator::create() {
    engine::NewRef<GameListIconMediator> cell(new GameListIconMediator());
    if (!cell->init()) return nullptr;
    return cell.autorelease();
}

GameListIconMediator* GameListIconMediator::initSprite(int index, engine::Sprite* sprite,
                                                       const std::string& badgeFile,
                                                       const std::string& topFile,
                                                       const std::string& plateFile) {
    GameListIconMediator* cell = create();
    if (!cell) return nullptr;
    cell->addFileName(sprite, badgeFile, topFile, plateFile);
    cell->setnum(index);
    // Taken only once creation has succeeded, so the nullptr return above leaves no extra
    // reference to give back.
    cell->takeListReference();
    return cell;
}

void GameListIconMediator::onBeginTouch(engine::Touch*) {}
void GameListIconMediator::onMoveTouch(engine::Touch*) {}
void GameListIconMediator::onEndTouch(engine::Touch*) {}

void GameListIconMediator::onClick() {
    engine::Node* picture = getChildByTag(111);
    const int number = getnum();
    // An answer of true ends the tap here; false, or an empty handler, passes it on. The second
    // handler's answer is dropped, so a tap neither one takes has no effect.
    if (makeUpListClick && makeUpListClick(picture, number)) return;
    if (dressUpListClick) dressUpListClick(picture, number);
}
