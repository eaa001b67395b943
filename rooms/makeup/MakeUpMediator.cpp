// The make-up room's life on stage and its registration with the room host.
#include "rooms/makeup/MakeUpMediator.h"

#include "framework/GameListIconMediator.h"
#include "services/ADManager.h"
#include "shell/GameScene.h"
#include "shell/GameSceneRooms.h"

engine::WeakPtr<MakeUpMediator> MakeUpMediator::makeupMediatorInstance;
engine::WeakPtr<engine::Node> MakeUpMediator::_node;

MakeUpMediator* MakeUpMediator::create() {
    engine::NewRef<MakeUpMediator> room(new MakeUpMediator());
    if (!room->init()) return nullptr;
    return room.autorelease();
}

void MakeUpMediator::onEnter() {
    trayIn = false;
    deskReady = false;
    pageChanged = false;
    eyelinerDragged = false;
    swipePicked = false;
    onRun();
    if (refreshOnEnter) refresh();
    GameDropMediator::onEnter();
}

void MakeUpMediator::onExit() {
    if (makeupMediatorInstance.get() == this) makeupMediatorInstance.reset();
    GameDropMediator::onExit();
}

void MakeUpMediator::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) ADManager::showAlert();
}

int MakeUpMediator::onEyelinerTaken() {
    eyelinerDragged = true;
    return eyelinerColor;
}

void MakeUpMediator::onRewardCached() {
    addRewardIcon();
    listRewardIconRefresh();
}

void registerMakeUpRoom() {
    RoomRegistry::add(HOUSE_MAKEUP, [](const RoomBuild& build) -> engine::Node* {
        MakeUpMediator* room = MakeUpMediator::create();
        if (!room) return nullptr;
        room->setReaderUINode(build.readerUINode);
        room->refreshOnEnter = build.isrefresh;
        return room;
    });
    RoomRegistry::links().decodePrintScreenFace = [] {
        if (MakeUpMediator* room = MakeUpMediator::makeupMediatorInstance.get())
            room->decodePrintScreenFace();
    };
    GameListIconMediator::makeUpListClick = [](engine::Node* icon, int number) {
        MakeUpMediator* room = MakeUpMediator::makeupMediatorInstance.get();
        if (!room) return false;
        room->onListClick(icon, number);
        return true;
    };
    // The make-up room answers the host's report first; whatever was installed before (the
    // dress-up room's refresh, when it registered first) runs after it. Locks and badges are
    // never doubled, so a second registration is harmless.
    ADManager::rewardCached = [previous = ADManager::rewardCached] {
        MakeUpMediator::onRewardCached();
        if (previous) previous();
    };
}
