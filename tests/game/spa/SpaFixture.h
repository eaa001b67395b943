// The facial spa as the room host builds it, with the game's generated art: a room host for
// house 1 on a 768 x 1024 window, touches through the engine's dispatcher, the fixed clock.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"
#include "game/host/HostFixture.h"
#include "rooms/spa/ButtonMediator.h"
#include "rooms/spa/SpaToolTips.h"

namespace spatest {

class SpaTest : public hosttest::HostTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds GameScene::createScene(1, refresh), runs it and returns the room.
    ButtonMediator* enterSpa(bool refresh = false);
    // Enters the spa and waits out the 3 s intro.
    ButtonMediator* enterReadySpa();

    // One finger, in world points.
    void down(engine::Vec2 p);
    void move(engine::Vec2 p);
    void up(engine::Vec2 p);
    void cancel(engine::Vec2 p);
    // Down, two steps, up.
    void tap(engine::Vec2 p);
    // Down and still for 0.15 s: the hold timer takes the tool under the finger.
    void holdAt(engine::Vec2 p);
    // Moves every step along a straight line in `moves` moves (the last one at `to`).
    void slide(engine::Vec2 from, engine::Vec2 to, int moves);

    // A desk item or page by name (anywhere in "mask_ui.csb"), a face node (anywhere in
    // "mask.csb"); a missing one fails the test.
    engine::Node* desk(const std::string& name);
    engine::Node* face(const std::string& name);
    // The world centre of a node's box.
    static engine::Vec2 centreOf(engine::Node* node);
    // A point of the desk that no item of the page in view covers.
    engine::Vec2 emptyDeskSpot();
    // Swipes page by page until the page index is `index` (0 .. -4) and the strip has settled.
    void showPage(int index);
    // The desk page (0 .. -4) that holds a tool.
    int pageOf(const std::string& tool);
    // Takes a tool: shows its page and holds it.
    void takeTool(const std::string& tool);
    // Where the finger must be for the tool in the hand to act at `target`.
    engine::Vec2 fingerFor(engine::Vec2 target, engine::Vec2 (*tip)(const SpaToolFrame&));
    // Releases the tool in the hand where the finger is and waits for the flight home.
    void release(engine::Vec2 at);

    // How many sound effects with that file were played.
    int effectsPlayed(const std::string& file) const;
    // How many times a host method was called.
    size_t hostCalls(const std::string& method) const;

    // The mask canvas pixel under a world point (RGBA).
    std::vector<int> canvasPixel(const std::string& canvasFile, engine::Node* sprite,
                                 engine::Vec2 world);

    ButtonMediator* room = nullptr;
    engine::Vec2 finger;  // where the finger last was
    std::string art;      // the generated asset folder
    // A test that takes nodes or files away sets this: the room then logs what it skips.
    bool logMayComplain = false;

  private:
    int touchId_ = 0;
};

}  // namespace spatest
