/*
 * Hands out one shared layer through a weak handle; the caller must add it to a parent before the
 * autorelease pool drains.
 */
#include "shell/GameEffectLayer.h"

engine::WeakPtr<GameEffectLayer> GameEffectLayer::_s_instance;

GameEffectLayer* GameEffectLayer::create() {
    engine::NewRef<GameEffectLayer> layer(new GameEffectLayer());
    if (!layer->init()) return nullptr;
    return layer.autorelease();
}

GameEffectLayer* GameEffectLayer::getInstance() {
    if (!_s_instance.get()) _s_instance = create();
    return _s_instance.get();
}
