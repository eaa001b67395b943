#include "shell/GameScene.h"

#include <iterator>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "framework/GameOther.h"
#include "framework/MenuLayer.h"
#include "services/ADManager.h"
#include "services/GameSoundManager.h"
#include "shell/GameBGLayer.h"
#include "shell/GameEffectLayer.h"
#include "shell/GameMain.h"
#include "shell/GameSceneRooms.h"

engine::WeakPtr<GameScene> GameScene::gameScene;
int GameScene::_houseIndex = HOUSE_STREET;
bool GameScene::isrefresh = false;
float GameScene::menuOffY = 0.f;

namespace {

// What each house plays and which corner buttons its menu has.
struct HouseSetup {
    const char* name;
    const char* music;
    bool menuPartner;
    bool menuMap;
};
const HouseSetup kHouses[] = {
    {"make-up room", "bg_makeup.mp3", false, true},  {"facial spa", "bg_makeup.mp3", false, true},
    {"dress-up room", "bg_makeup.mp3", false, true}, {"show stage", "bg_show.mp3", true, false},
    {"street", "jiejing.mp3", false, false},
};

const HouseSetup* houseSetup(int houseIndex) {
    if (houseIndex < 0 || houseIndex >= static_cast<int>(std::size(kHouses))) return nullptr;
    return &kHouses[houseIndex];
}

}  // namespace

engine::Scene* GameScene::createScene(int houseIndex, bool refresh) {
    installBannerHandler();
    _houseIndex = houseIndex;
    isrefresh = refresh;
    engine::Scene* scene = engine::Scene::create();
    if (GameScene* host = GameScene::create()) scene->addChild(host);
    return scene;
}

GameScene* GameScene::create() {
    engine::NewRef<GameScene> host(new GameScene());
    if (!host->init()) return nullptr;
    return host.autorelease();
}

bool GameScene::init() {
    if (!engine::Layer::init()) return false;
    initRoomContent();
    return true;
}

void GameScene::initRoomContent() {
    const int house = _houseIndex;
    trimPicturesBeforeBuild(house);
    const HouseSetup* setup = houseSetup(house);
    if (!setup)
        engine::log("GameScene: house index %d is not a house; its layers stay empty", house);

    GameBGLayer* bg = GameBGLayer::create(house);
    if (bg) addChild(bg, 0, TAG_BG_LAYER);
    bgLayer_ = bg;

    GameMain* main = GameMain::create();
    if (main) addChild(main, 0, TAG_MAIN_LAYER);

    if (setup) GameSoundManager::getInstance()->playBgSound(setup->music);
    if (RoomRegistry::Factory factory = RoomRegistry::find(house)) {
        RoomBuild build;
        build.houseIndex = house;
        build.readerUINode = main ? main->getUINode() : nullptr;
        build.isrefresh = isrefresh;
        if (engine::Node* room = factory(build))
            addChild(room, 0, TAG_ROOM_LAYER);
        else
            engine::log("GameScene: the room controller of house %d could not be made", house);
    } else if (setup) {
        engine::log("GameScene: house %d (%s) has no room controller yet", house, setup->name);
    }

    createMenuLayer(setup && setup->menuPartner, setup && setup->menuMap);

    gameScene = this;

    GameEffectLayer::_s_instance.reset();
    if (GameEffectLayer* effects = GameEffectLayer::getInstance())
        addChild(effects, 0, TAG_EFFECT_LAYER);

    ready_ = true;
    trimPicturesAfterBuild(house);
}

void GameScene::trimPicturesBeforeBuild(int house) {
    // What is shown now (the house being left, or the title) still holds its pictures: its
    // nodes go when the action that rebuilds us is over or the replaced scene is released, and
    // its pictures then join the unused ones. So that they fit in the budget beside the others,
    // the unused pictures are cut down now to what the budget leaves beside them, before the
    // next house decodes its own. The pictures the next house showed last time are spared: it
    // is about to ask for them again.
    engine::TextureCache& cache = engine::TextureCache::instance();
    const size_t leaving = cache.bytesInUse();
    const size_t budget = cache.unusedBudget();
    cache.trimUnused(leaving < budget ? budget - leaving : 0, housePictures()[house]);
}

void GameScene::trimPicturesAfterBuild(int house) {
    // At the start of the next tick the pool has drained and the old house or scene is gone;
    // its pictures are held by the cache alone and are trimmed to the budget, before any timer,
    // action or frame, so no one holds a bare picture pointer. The pictures the new house shows
    // by then are remembered for its next build.
    engine::Director::getInstance()->runOnMainThread([house] {
        engine::TextureCache& cache = engine::TextureCache::instance();
        cache.trimUnused();
        housePictures()[house] = cache.namesInUse();
    });
}

std::map<int, std::vector<std::string>>& GameScene::housePictures() {
    static auto* pictures = new std::map<int, std::vector<std::string>>();
    return *pictures;
}

void GameScene::createMenuLayer(bool withPartner, bool withMap) {
    menuPartner_ = withPartner;
    menuMap_ = withMap;
    MenuLayer* menu = MenuLayer::create();
    menuLayer_ = menu;
    if (!menu) return;
    addChild(menu);
    menu->menuButton(nullptr, false, withPartner, withMap);
    menu->setTag(TAG_MENU_LAYER);
}

void GameScene::setLoading(engine::Node* node, int next) {
    if (!node) {
        engine::log(
            "GameScene::setLoading: no node to show the loading picture on; house %d "
            "is not loaded",
            next);
        return;
    }
    GameScene* host = gameScene.get();
    // One rebuild at a time: a second tap on a marker or the map button while the loading
    // picture is up would build the next house again, music and all.
    if (host && !host->ready_) return;
    if (host) host->ready_ = false;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* loading = engine::Sprite::create("loading.png");
    loading->setPosition(win.width * 0.5f, win.height * 0.5f);
    loading->setScale(GameOther::getWindowBigScale());
    node->addChild(loading);
    // The picture goes with the rebuild, so rooms visited do not pile up full-window sprites
    // under the new layers.
    loading->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                                engine::CallFunc::create([next] {
                                                    _houseIndex = next;
                                                    if (GameScene* host = gameScene.get())
                                                        host->replaceLayer();
                                                }),
                                                engine::RemoveSelf::create()));
}

void GameScene::replaceLayer() {
    engine::logProgress("replaceLayer 240");
    for (int tag = TAG_BG_LAYER; tag <= TAG_EFFECT_LAYER; ++tag) {
        if (engine::Node* layer = getChildByTag(tag)) removeChild(layer);
    }
    initRoomContent();
    engine::logProgress("replaceLayer 252");
}

GameBGLayer* GameScene::getBGLayer() const {
    return bgLayer_.get();
}

MenuLayer* GameScene::getMenuLayer() const {
    return menuLayer_.get();
}

void GameScene::onBannerShown(float offY) {
    menuOffY = offY;
    if (GameScene* host = gameScene.get()) {
        if (engine::Node* menu = host->getChildByTag(TAG_MENU_LAYER)) menu->setPositionY(offY);
    }
}

void GameScene::installBannerHandler() {
    ADManager::bannerShown = &GameScene::onBannerShown;
}
