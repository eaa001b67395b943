// The desktop window: SDL2, the frame uploaded into one streaming texture and scaled to fit.
// The mouse is the finger, Escape is the back key, closing the window quits.
#pragma once

#include <functional>
#include <string>

#include "engine/app/Frontend.h"
#include "engine/core/RefPtr.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlWindow : public Frontend {
  public:
    ~SdlWindow() override;
    // Opens a resizable window of width x height; on failure returns false and sets error.
    bool open(const std::string& title, int width, int height, std::string& error);

    bool pollEvents(bool deliverInput) override;
    // Uploads and shows the frame, unless it is the frame last shown, unchanged since, and the
    // window has not asked for its picture again.
    void present(const Texture& frame) override;
    bool showsFrames() const override { return true; }
    bool needsPresent() const override { return needsPresent_; }
    Image capture(const Texture& frame) override;

    // Called when the window is minimised and restored (the app going to the background and
    // coming back).
    std::function<void()> onBackground;
    std::function<void()> onForeground;

  private:
    // Window pixels to world points (the frame is letterboxed into the window).
    bool toWorld(int wx, int wy, float& x, float& y) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    bool mouseDown_ = false;
    // The frame last uploaded, and its version then.
    WeakPtr<Texture> shown_;
    unsigned shownVersion_ = 0;
    bool needsPresent_ = true;
};

}  // namespace engine
