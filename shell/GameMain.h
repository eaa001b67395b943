// The room host's main holder (tag 1112): it loads the girl's layout for the house, which the
// room then works on (its reader UI node), and switches her closed eyes.
//
// It is a drag-and-drop mediator only by descent: its touch listener declines every touch.
#pragma once

#include "engine/core/RefPtr.h"
#include "framework/GameDropMediator.h"

class GameMain : public GameDropMediator {
  public:
    // Loads, by GameScene::_houseIndex: 1 "mask.csb", 0 "makeup.csb" (both "center", mode 2),
    // 2 "dressup.csb" ("bottom", mode 1, then scaled to 0.95 x the big window scale, eyes open);
    // 3 and 4 nothing.
    static GameMain* create();
    bool init() override;

    // Never claims a touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // Shows the girl's closed eyes ("biyan_mask" under the UI node).
    void RenwuBiyan();
    // Hides them again.
    void Renwuzhengyan();

    // The root of the girl's layout, or nullptr (houses 3 and 4, or a file that did not load).
    engine::Node* getUINode() const { return uiNode_.get(); }
    // Puts another layout in place of the loaded one (the old one is removed); nullptr leaves
    // none.
    void setUINode(engine::Node* node);

    // The main holder of the last build; empty once it is destroyed.
    static engine::WeakPtr<GameMain> gameMainInstance;

  protected:
    GameMain() = default;

  private:
    engine::WeakPtr<engine::Node> uiNode_;
};
