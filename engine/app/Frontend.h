// Where frames go and input comes from: a desktop window, or nothing (headless).
#pragma once

#include "engine/render/Image.h"

namespace engine {

class Texture;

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
};

class HeadlessFrontend : public Frontend {
  public:
    bool pollEvents(bool) override { return false; }
    void present(const Texture&) override {}
    bool showsFrames() const override { return false; }
    Image capture(const Texture& frame) override;
};

}  // namespace engine
