// A screen of the desktop host, drawn over the running scene: a node as large as the window
// with pictures laid out from the window's centre in design points (scaled by the window's
// smaller scale, as the game scales its own pictures), and buttons that act when a touch begins
// and ends on them.
//
// A modal screen dims the game and takes every touch while it is up; a passing one (the saved
// photo) lets touches through. The host keeps the screen on top of whichever scene runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace desktop {

class HostScreen : public engine::Node {
  public:
    static HostScreen* create(const std::string& name, bool modal);

    // Design points to window pixels.
    float unit() const { return unit_; }
    // The window point `fromCentre` design points from the window's centre (y up).
    engine::Vec2 at(engine::Vec2 fromCentre) const;

    // A picture centred at `fromCentre`, scaled with the window, on this screen.
    engine::Sprite* addPicture(const std::string& name, const std::string& file,
                               engine::Vec2 fromCentre, int z = 0);
    // The same as a button: `act` runs once the touch that began on it ends on it, after the
    // touch dispatch (it may close the screen).
    engine::Sprite* addButton(const std::string& name, const std::string& file,
                              engine::Vec2 fromCentre, std::function<void()> act);
    // A number in bubble digits ("host_digit_N.png"), centred at (x, y) in `parent`'s points.
    static engine::Node* addNumber(engine::Node* parent, int value, engine::Vec2 centre,
                                   float scale = 1.f);
    // Bubble signs side by side ("host_digit_N.png", "host_times.png" ...), centred at
    // `fromCentre`; each is named as its file without ".png".
    void addSigns(const std::vector<std::string>& files, engine::Vec2 fromCentre);

  private:
    void initScreen(const std::string& name, bool modal);
    struct Button {
        engine::WeakPtr<engine::Sprite> sprite;
        std::function<void()> act;
    };
    std::vector<Button> buttons_;
    int pressed_ = -1;
    float unit_ = 1.f;
};

}  // namespace desktop
