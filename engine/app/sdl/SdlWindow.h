// The desktop window: SDL2. The frame is written into the window's own surface, pixel for pixel
// when the window has the frame's size and scaled to fit, its shape kept, when not; bars in a
// soft pattern of the screen's own colours fill the rest. Only what changed is written and sent
// to the screen. The mouse is the finger, Escape is the back key, F11 and Alt+Enter switch
// fullscreen, closing the window quits.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/Frontend.h"
#include "engine/app/window/FrameDamage.h"
#include "engine/app/window/Letterbox.h"
#include "engine/core/RefPtr.h"

#include <vector>

struct SDL_Window;
struct SDL_Surface;

namespace engine {

class SdlWindow : public Frontend {
  public:
    ~SdlWindow() override;
    // The frame size for a game that was given none: the largest 3:4 size within 90% of the
    // screen's height. False (with error) when there is no display.
    static bool firstFrameSize(int& width, int& height, std::string& error);

    // Opens a resizable window for frames of width x height (the window the same size, unless
    // the screen is smaller); on failure returns false and sets error.
    bool open(const std::string& title, int width, int height, std::string& error);

    bool pollEvents(bool deliverInput) override;
    // Writes the part of the frame that changed into the window and shows it, unless it is the
    // frame last shown, unchanged since, and the window has not asked for its picture again.
    void present(const Texture& frame) override;
    bool showsFrames() const override { return true; }
    bool needsPresent() const override { return needsPresent_; }
    Image capture(const Texture& frame) override;
    bool pressWindowKey(WindowKey key, std::string& error) override;
    bool resizeWindow(int width, int height, std::string& error) override;
    // {"size": [w, h], "fullscreen": bool, "frame": {x, y, w, h}, "bars": null or
    // {"ground": "#rrggbb", "motif": "#rrggbb"}}, in the window's pixels.
    nlohmann::json describe() const;

    // Called once when the app goes to the background (the window is minimised or hidden, or
    // the phone pauses the app) and once when it comes back. Losing the focus is not going to
    // the background: the window still shows the game.
    std::function<void()> onBackground;
    std::function<void()> onForeground;
    bool inBackground() const { return background_; }

  private:
    void toggleFullscreen();
    // Window coordinates (mouse) to world points; false outside the frame.
    bool toWorld(int wx, int wy, float& x, float& y) const;
    // The window's surface, fetched again after the window changed size.
    SDL_Surface* surface();
    // Writes the bars beside the frame; adds what it wrote to rects.
    void writeBars(SDL_Surface* s, PixelRect frame, std::vector<PixelRect>& rects);
    // Writes the part `changed` of the frame into the surface at `frame`, scaled when the two
    // differ in size; adds what it wrote to rects.
    void writeFrame(SDL_Surface* s, const Texture& texture, PixelRect changed, PixelRect frame,
                    std::vector<PixelRect>& rects);
    // Goes to the background or comes back, calling onBackground or onForeground on a change.
    void setBackground(bool background);
    // Ends a touch that is down, as when the window loses the mouse.
    void cancelTouch();

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool surfaceStale_ = true;
    int frameW_ = 0, frameH_ = 0;
    BarPalette palette_, barsPalette_;
    bool mouseDown_ = false;
    FrameDamage damage_;
    std::vector<uint32_t> scratch_;  // the frame scaled, or the bars, before they are written
    bool background_ = false;
    // The frame last written, and its version then.
    WeakPtr<Texture> shown_;
    unsigned shownVersion_ = 0;
    bool needsPresent_ = true;
};

}  // namespace engine
