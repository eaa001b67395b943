#include "shell/GameEffectLayer.h"

engine::WeakPtr<GameEffectLayer> GameEffectLayer::_s_instance;

GameEffectLayer* GameEffectLayer::create() {
    auto* layer = new GameEffectLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

GameEffectLayer* GameEffectLayer::getInstance() {
    if (!_s_instance.get()) _s_instance = create();
    return _s_instance.get();
}
