#include "shell/GameBGLayer.h"

#include <iterator>

#include "engine/core/Log.h"
#include "services/GameReaderManager.h"

engine::WeakPtr<GameBGLayer> GameBGLayer::gameBGLayer;
int GameBGLayer::_houseIndex = 4;

namespace {
// The background file of each house, with its placement and scale mode.
struct Background {
    const char* file;
    const char* placement;
    int scaleMode;
};
const Background kBackgrounds[] = {
    {"bg_makeup.csb", "center", 1},
    {"bg_mask.csb", "center", 1},
    {"bg_dressup.csb", "center", 1},
    {"bg_show_dressup.csb", "center", 1},
    // The street scrolls sideways: its sky fills the window's height and starts at the left.
    {"bg_jiejing.csb", "bottom_left", 3},
};
}  // namespace

GameBGLayer* GameBGLayer::create(int houseIndex) {
    _houseIndex = houseIndex;
    engine::NewRef<GameBGLayer> layer(new GameBGLayer());
    if (!layer->init()) return nullptr;
    return layer.autorelease();
}

bool GameBGLayer::init() {
    if (!engine::Layer::init()) return false;
    if (_houseIndex >= 0 && _houseIndex < static_cast<int>(std::size(kBackgrounds))) {
        const Background& bg = kBackgrounds[_houseIndex];
        if (engine::Node* root =
                GameReaderManager::getNodeReaderFile(bg.file, bg.placement, bg.scaleMode)) {
            addChild(root);
            bgNode_ = root;
        }
    } else {
        engine::log("GameBGLayer: house index %d has no background", _houseIndex);
    }
    gameBGLayer = this;
    return true;
}
