// The room host: one scene layer for the street and every room.
//
// For a house index it builds a stack of five layers, each found again by its tag: the
// background (1111), the main holder with the girl's layout (1112), the room's controller
// (1113), the menu (1114) and an empty effect layer on top (1115). Moving between the street
// and a room keeps the scene: setLoading shows "loading.png" for 0.2 s, then the host removes
// its five layers and builds them again for the next house. Around every build the texture
// cache lets go of pictures nothing shows any more, down to its budget.
//
// The class statics point at the host that built itself last and read empty once it is
// destroyed, so a late call-back (the banner report on the title screen) finds nothing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class GameBGLayer;
class MenuLayer;

// What the room host hosts.
enum HouseIndex : int {
    HOUSE_MAKEUP = 0,
    HOUSE_SPA = 1,
    HOUSE_DRESSUP = 2,
    HOUSE_SHOW = 3,
    HOUSE_STREET = 4,
};

// The tags of the room host's five layers.
enum GameSceneTag : int {
    TAG_BG_LAYER = 1111,
    TAG_MAIN_LAYER = 1112,
    TAG_ROOM_LAYER = 1113,
    TAG_MENU_LAYER = 1114,
    TAG_EFFECT_LAYER = 1115,
};

class GameScene : public engine::Layer {
  public:
    // Stores both statics, builds a room host for the house and returns it inside a new scene.
    // The caller replaces the running scene with it.
    static engine::Scene* createScene(int houseIndex, bool isrefresh);
    static GameScene* create();
    bool init() override;

    // Builds the five layers for _houseIndex and makes this the current host.
    void initRoomContent();
    // Makes the menu layer (tag 1114) and lays it out folded with the two flags, which the
    // rooms pass on with every touch they hand to the menu.
    void createMenuLayer(bool withPartner, bool withMap);
    // Shows "loading.png" on node (callers pass the current host) for 0.2 s, then rebuilds the
    // current host for house `next`. The loading picture goes away with the rebuild. Ignored
    // while a rebuild is pending.
    static void setLoading(engine::Node* node, int next);
    // Removes the five layers and builds them again for _houseIndex.
    void replaceLayer();

    // The banner is on screen: the menu moves down by menuOffY, now and in every later build.
    // Safe before any host exists.
    static void onBannerShown(float offY);
    // Makes ADManager's banner report reach onBannerShown. Idempotent; every createScene calls
    // it, and the application should call it at launch so that a banner report that comes
    // before the first room host is kept.
    static void installBannerHandler();

    // False from setLoading until the next build is complete.
    bool isReady() const { return ready_; }
    GameBGLayer* getBGLayer() const;
    MenuLayer* getMenuLayer() const;
    // The two flags the menu was laid out with; rooms pass them to MenuLayer::menuButton.
    bool getMenuPartner() const { return menuPartner_; }
    bool getMenuMap() const { return menuMap_; }

    static engine::WeakPtr<GameScene> gameScene;
    static int _houseIndex;
    static bool isrefresh;
    static float menuOffY;

  protected:
    GameScene() = default;

  private:
    // Pictures that only the texture cache holds are let go down to its budget around every
    // build (see TextureCache::trimUnused): before it, sparing what the house showed last time,
    // and at the start of the next tick, once the previous house is gone.
    static void trimPicturesBeforeBuild(int house);
    static void trimPicturesAfterBuild(int house);
    // The pictures each house showed after its last build.
    static std::map<int, std::vector<std::string>>& housePictures();

    engine::WeakPtr<GameBGLayer> bgLayer_;
    bool ready_ = false;
    bool menuPartner_ = false;
    bool menuMap_ = false;
    engine::WeakPtr<MenuLayer> menuLayer_;
};
