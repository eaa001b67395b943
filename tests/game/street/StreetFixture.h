// The street under test: the room host with the real street for house 4 (stand-in rooms for
// the others), and small scene files of our own whose numbers the tests know.
//
// The test street, before the build pulls the content 300 points left:
//   buildings "jianzhu1_jiejing".."jianzhu5_jiejing", 600 points wide each (street 2400 wide
//   at scale 1), markers 100 x 100 at x 400, 600, 800, 1000 (window x 100, 300, 500, 700),
//   y 500, tagged 69 to 72, plus every decoration node the street animates.
// The test sky: "tiankong" 600 wide and three clouds 100, 120 and 140 wide (sky width 960).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"
#include "game/host/HostFixture.h"
#include "street/VistaMediator.h"

namespace streettest {

// The test street's layout.
constexpr float kBuildingWidth = 600.f;
constexpr int kBuildings = 5;
constexpr float kMarkerY = 500.f;
constexpr float kMarkerSize = 100.f;
constexpr float kSkyWidth = 600.f + 100.f + 120.f + 140.f;

// Whether a position in window pixels is a whole number of them (to float rounding).
bool onWholePixel(float pixels);

class StreetTest : public hosttest::HostTest {
  protected:
    void SetUp() override;

    // The test street's scene file, which SetUp writes; a test may change it and write it
    // again before it runs the street.
    nlohmann::json streetScene() const;
    void writeStreetScene(const nlohmann::json& scene);
    // Buildings of the given widths instead of the five of 600.
    void writeStreetWithBuildings(const std::vector<float>& widths);
    // Skeleton files whose "animation" lasts `seconds`.
    void writeFigure(float seconds);

    // Builds the room host for the street and runs its scene.
    GameScene* runStreet();
    VistaMediator* street() const { return VistaMediator::instance.get(); }
    engine::Node* content() const;
    engine::Node* container() const;
    engine::Node* sky() const;
    // A node of the content by path ("makeup/makeup_pai1_jiejing"); the first of each name.
    engine::Node* contentNode(const std::string& path) const;
    // Every direct child of the content's group named `name`.
    std::vector<engine::Node*> contentNodes(const std::string& group,
                                            const std::string& name) const;
    engine::Node* marker(int tag) const;
    // Where a node's centre is on the window (world points).
    static engine::Vec2 centreOf(engine::Node* node);

    // One touch, phase by phase, at world points.
    void down(engine::Vec2 at);
    void moveTo(engine::Vec2 at);
    void up(engine::Vec2 at);
    // Down, two frames, up.
    void tap(engine::Vec2 at);
    // Down, then a move each frame along the line for `frames` frames, then up.
    void drag(engine::Vec2 from, engine::Vec2 to, int frames);

  private:
    int touchId_ = 0;
};

}  // namespace streettest
