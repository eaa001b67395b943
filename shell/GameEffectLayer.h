// The top of the room host's stack (tag 1115): an empty layer that nothing draws on.
#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"

class GameEffectLayer : public engine::Layer {
  public:
    static GameEffectLayer* create();
    // The current effect layer, made (autoreleased) when there is none.
    static GameEffectLayer* getInstance();

    // Empty once the layer is destroyed; the room host empties it before every build.
    static engine::WeakPtr<GameEffectLayer> _s_instance;

  protected:
    GameEffectLayer() = default;
};
