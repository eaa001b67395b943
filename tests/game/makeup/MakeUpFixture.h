// The make-up room under test: the real room registered for house 0 of the room host, on a
// window of 1536 x 2048 points (every window scale factor is 2, so a point used in the wrong
// space shows), with scene files of its own:
//
//   the girl ("makeup.csb"): a 400 x 400 face at design (384, 700) whose six make-up layers
//     are 160 x 120 canvases centred on the face, the eyes, hair, earrings and necklace;
//   the desk ("makeup_ui.csb"): the desk background below design y 360 and ten pages of tools
//     (40 x 120 pictures) and boxes (60 x 60), each with its shadow "_" + name below it;
//   the tray ("makeup_ui2.csb") with its list area.
//
// Design points are those of the scene files; world points are twice as large.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "game/host/HostFixture.h"
#include "rooms/makeup/MakeUpMediator.h"

namespace makeuptest {

class MakeUpTest : public hosttest::HostTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the room host for the make-up room and waits out the 3 s intro.
    void enterRoom(bool waitForDesk = true);
    MakeUpMediator* room() const { return MakeUpMediator::makeupMediatorInstance.get(); }
    // A node of the desk or the tray by name (first in pre-order), or nullptr.
    engine::Node* desk(const std::string& name) const;
    // A node of the girl's layout by name, or nullptr.
    engine::Node* girl(const std::string& name) const;
    // The world point at the centre of a node's box.
    static engine::Vec2 centre(engine::Node* node);
    // A design point of the scene files in world points.
    static engine::Vec2 world(float x, float y) { return {x * 2.f, y * 2.f}; }

    void down(engine::Vec2 p);
    void move(engine::Vec2 p);
    void up(engine::Vec2 p);
    // Down, two steps, up.
    void tap(engine::Vec2 p);
    // Holds still on p for the 0.1 s hold timer (and a step more): the tool is taken.
    void hold(engine::Vec2 p);
    // Drags the desk background right to left and waits for the page snap: one page on.
    void nextPage();

    // How many times the effect was played.
    int effectCount(const std::string& file) const;
    // The pixel of the canvas (registered picture) under a world point, through the layer sprite
    // that shows it.
    engine::Color4B canvasAt(const std::string& layer, const std::string& canvas,
                             engine::Vec2 worldPoint);
    // The colour picture's own colour (each colour picture is one colour).
    static engine::Color4B colourOf(const std::string& picture);

    static constexpr engine::Color4B kBlank{0, 0, 0, 0};

  private:
    void writeScenes();
    void writeSolid(const std::string& name, int w, int h, engine::Color4B colour);
    int touchId_ = 1;
};

}  // namespace makeuptest
