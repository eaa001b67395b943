// Where frames go and input comes from: a desktop window, or nothing (headless).
#pragma once

#include <string>

#include "engine/render/Image.h"

namespace engine {

class Texture;

// Keys that belong to the window rather than to the game.
enum class WindowKey { F11, AltEnter };

class Frontend {
  public:
    virtual ~Frontend() = default;

    // Feeds pending window input to the event dispatcher (when deliverInput) and reports
    // whether the user asked to quit.
    virtual bool pollEvents(bool deliverInput) = 0;
    // Shows a finished frame; headless does nothing.
    virtual void present(const Texture& frame) = 0;
    virtual bool showsFrames() const = 0;
    // True when the picture shown was lost or must be laid out anew (the window was uncovered,
    // resized or restored), so the frame must be shown again even though it did not change.
    virtual bool needsPresent() const { return false; }
    // The picture the player sees: the window's own pixels, or the frame when headless.
    virtual Image capture(const Texture& frame) = 0;
    // A script's window controls: press a window key, or resize the window as a user would.
    // False (with error) where there is no window.
    virtual bool pressWindowKey(WindowKey, std::string& error) {
        error = "there is no window (run without --headless)";
        return false;
    }
    virtual bool resizeWindow(int, int, std::string& error) {
        error = "there is no window (run without --headless)";
        return false;
    }
};

class HeadlessFrontend : public Frontend {
  public:
    bool pollEvents(bool) override { return false; }
    void present(const Texture&) override {}
    bool showsFrames() const override { return false; }
    Image capture(const Texture& frame) override;
};

}  // namespace engine
