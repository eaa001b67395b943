// The dress-up room, the show stage and the photo screen under test: the room host's fixture
// with the real rooms registered for houses 2 and 3, and small scene files and pictures of
// known sizes and colours in the scratch asset folder.
//
// The layouts, in design points (the window is 768 x 1024, so every window scale is 1):
//   "dressup.csb": the girl (200 x 400) with her face (100 x 100), six outfit sprites and her
//     closed eyes (shown in the file, so the rooms must hide them).
//   "dressup_ui.csb": child 0 the list area, then six "dressbutton" (80 x 80) each followed by
//     its "dressbutton_click", tags 1 to 6, at x 52 and y 900, 780, ..., 300.
//   "dressup_jiazi.csb": the list area "quyu_dressup" (180 x 700 at (560, 150)) and the arrow
//     "5jiantou_dressup" (60 x 60 at (500, 512)).
//   "bg_show_dressup.csb": the petal points "huaban1" to "huaban3".
//   "banlang_show_banniang.csb": the boy (150 x 380) off stage at (1000, 489), eyes closed
//     hidden.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "framework/GameListIconMediator.h"
#include "game/host/HostFixture.h"
#include "services/ADManager.h"

namespace dresstest {

// Colours the tests look for in rendered frames.
inline const engine::Color4B kBackground(90, 160, 220, 255);
inline const engine::Color4B kFacePicture(250, 210, 190, 255);
inline const engine::Color4B kPaintedFace(20, 200, 60, 255);

class DressTest : public hosttest::HostTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the room host for a house (2 or 3) as the title or the restart would, and runs it.
    GameScene* open(int house);

    // One finger, through the engine's event dispatcher.
    void down(engine::Vec2 at);
    void move(engine::Vec2 at);
    void up(engine::Vec2 at);
    void tap(engine::Vec2 at);
    // The centre of a node's box in world space.
    static engine::Vec2 centreOf(engine::Node* node);

    // Stores a painted face in the game state as the make-up room would: a w x h render target
    // of one colour.
    engine::RenderTarget* paintFace(int w, int h, engine::Color4B colour);
    // The window as a player sees it now.
    engine::Image frame();

    int effectsPlayed(const std::string& file) const;
    bool logged(const std::string& part) const;
    // The room host's room controller (tag 1113) as T.
    template <class T>
    T* room() {
        GameScene* host = GameScene::gameScene.get();
        return host ? dynamic_cast<T*>(host->getChildByTag(TAG_ROOM_LAYER)) : nullptr;
    }

    int finger = 0;

  private:
    void writeLayouts();
    GameListIconMediator::ListClickHandler savedMakeUpClick_;
    GameListIconMediator::ListClickHandler savedDressUpClick_;
};

}  // namespace dresstest
