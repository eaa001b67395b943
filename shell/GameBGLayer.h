// The room host's background layer (tag 1111): the house's background scene file.
#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"

class GameBGLayer : public engine::Layer {
  public:
    // Stores _houseIndex and builds the layer for it.
    static GameBGLayer* create(int houseIndex);
    bool init() override;

    // The root of the background file (the street walks its children), or nullptr when the
    // file did not load.
    engine::Node* getBgNode() const { return bgNode_.get(); }

    // The background layer of the last build; empty once it is destroyed.
    static engine::WeakPtr<GameBGLayer> gameBGLayer;
    // The house it was built for.
    static int _houseIndex;

  protected:
    GameBGLayer() = default;

  private:
    engine::WeakPtr<engine::Node> bgNode_;
};
