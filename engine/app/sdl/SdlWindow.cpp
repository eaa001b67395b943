/*
 * Shows engine frames in an SDL window and turns SDL events into touches, back-key presses and
 * background or foreground calls. open() has to succeed before anything else is used, since it
 * creates the window, renderer and frame texture and sets the frame size the other methods divide
 * by or compare with. Window events set needsPresent_ in pollEvents(), and present() clears it
 * once it draws the picture again. capture() goes through present() first, then reads the pixels
 * back from the renderer.
 */
#include "engine/app/sdl/SdlWindow.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Texture.h"

namespace engine {

SdlWindow::~SdlWindow() {
    // Destroying a renderer also frees its textures, so the texture has to go first, and the
    // renderer before its window. The null checks cover an open() that stopped part-way.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::open(const std::string& title, int width, int height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    // A window larger than the desktop opens scaled down; the frame keeps its own size.
    SDL_DisplayMode mode;
    // Leaves 80 pixels of the desktop's height free. A 1000 x 2000 frame on a desktop 1080 high
    // gives fit = 1000 / 2000 = 0.5 and a window of 500 x 1000. The lower bound of 1 also holds
    // when the desktop is 80 pixels high or less and fit is not positive.
    int winW = width, winH = height;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0 && height > mode.h - 80) {
        float fit = static_cast<float>(mode.h - 80) / static_cast<float>(height);
        winW = std::max(1, static_cast<int>(width * fit));
        winH = std::max(1, static_cast<int>(height * fit));
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW,
                               winH, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    // SDL reads this hint when a texture is created, so it has to be set before the frame texture
    // is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The logical size makes SDL letterbox the frame in a window of another shape, and makes it
    // report mouse positions in frame pixels, which toWorld() relies on.
    SDL_RenderSetLogicalSize(renderer_, width, height);
    // present() copies the frame's rows into this texture without converting them, so the pixel
    // format here has to match the frame's.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (!texture_) {
        error = std::string("cannot create the frame texture: ") + SDL_GetError();
        return false;
    }
    frameW_ = width;
    frameH_ = height;
    return true;
}

// World y grows upwards while window y grows downwards, hence the flip. With a 960 x 640 frame and
// a 480 x 320 world, pixel (240, 160) becomes x = 120 and y = 320 - 80 = 240. x and y are filled
// in even for a point outside the frame; the return value only says whether it was inside.
bool SdlWindow::toWorld(int wx, int wy, float& x, float& y) const {
    // SDL already maps mouse events into the logical (frame) size.
    Size win = Director::getInstance()->getWinSize();
    x = static_cast<float>(wx) * win.width / static_cast<float>(frameW_);
    y = win.height - static_cast<float>(wy) * win.height / static_cast<float>(frameH_);
    return wx >= 0 && wy >= 0 && wx < frameW_ && wy < frameH_;
}

// Empties the SDL queue on each call. With deliverInput false, mouse and key events are taken off
// the queue and dropped, while quit and window events still take effect.
bool SdlWindow::pollEvents(bool deliverInput) {
    bool quit = false;
    SDL_Event e;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    while (SDL_PollEvent(&e)) {
        float x = 0, y = 0;
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (!deliverInput || e.button.button != SDL_BUTTON_LEFT) break;
                // A press on the black bars starts no touch. mouseDown_ then stays false, so the
                // moves and the release that follow are dropped too.
                if (toWorld(e.button.x, e.button.y, x, y)) {
                    mouseDown_ = true;
                    dispatcher->touchBegan(0, Vec2(x, y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (!deliverInput || !mouseDown_) break;
                // The result is ignored on purpose: a drag that began inside the frame goes on
                // outside it, with coordinates beyond the world's edges.
                toWorld(e.motion.x, e.motion.y, x, y);
                dispatcher->touchMoved(0, Vec2(x, y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (!deliverInput || !mouseDown_ || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = false;
                toWorld(e.button.x, e.button.y, x, y);
                dispatcher->touchEnded(0, Vec2(x, y));
                break;
            case SDL_KEYDOWN:
                // Key repeats are filtered out, so holding the key down gives one keyPressed.
                if (deliverInput &&
                    (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
                    !e.key.repeat)
                    dispatcher->keyPressed(KeyCode::Back);
                break;
            case SDL_KEYUP:
                if (deliverInput &&
                    (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    dispatcher->keyReleased(KeyCode::Back);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_RESTORED:
                        needsPresent_ = true;  // the window's picture is to be drawn again
                        break;
                    default:
                        break;
                }
                // Calling an empty std::function throws, so each call-back is tested first.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && onBackground) onBackground();
                if (e.window.event == SDL_WINDOWEVENT_RESTORED && onForeground) onForeground();
                // The release may go to another window once focus is lost, so the touch is
                // cancelled now. Clearing mouseDown_ keeps a late release from ending it a second
                // time.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                    mouseDown_ = false;
                    dispatcher->touchCancelled(0, Vec2(0, 0));
                }
                break;
            default:
                break;
        }
    }
    return quit;
}

void SdlWindow::present(const Texture& frame) {
    pixman_image_t* img = frame.pixmanImage();
    // SDL_UpdateTexture reads a full texture's worth of rows, so a smaller frame would be read
    // past its end. needsPresent_ is left as it was here, so a pending redraw is not lost.
    if (!img || frame.width() != frameW_ || frame.height() != frameH_) return;
    // An exposed window with an unchanged frame is redrawn from the texture without an upload; a
    // new version of the same frame is uploaded again.
    const bool sameFrame = shown_.get() == &frame && shownVersion_ == frame.version();
    if (sameFrame && !needsPresent_) return;
    needsPresent_ = false;
    if (!sameFrame) {
        SDL_UpdateTexture(texture_, nullptr, pixman_image_get_data(img),
                          pixman_image_get_stride(img));
        // The texture is not changed through this handle; it only tells when it is gone.
        shown_ = const_cast<Texture*>(&frame);
        shownVersion_ = frame.version();
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

Image SdlWindow::capture(const Texture& frame) {
    // Read what the window really shows, so a shot of a window run can be compared with a
    // headless one. When the window is scaled, read the frame at its own size instead.
    present(frame);  // the window shows this frame, however recently it was drawn
    Image out(frameW_, frameH_);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    bool ok = false;
    if (outW == frameW_ && outH == frameH_) {
        // The back buffer's contents are undefined after SDL_RenderPresent, so the picture is
        // drawn again before it is read and presented only afterwards.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, out.data(),
                                  frameW_ * 4) == 0;
        SDL_RenderPresent(renderer_);
    } else if (SDL_Texture* target =
                   SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET,
                                     frameW_, frameH_)) {
        // Without this the copy could be scaled or letterboxed inside the target. The logical size
        // is put back below, as drawing and mouse mapping both depend on it.
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
        SDL_SetRenderTarget(renderer_, target);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, out.data(),
                                  frameW_ * 4) == 0;
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetLogicalSize(renderer_, frameW_, frameH_);
        SDL_DestroyTexture(target);
    }
    // Also reached when the target texture could not be created.
    if (!ok) {
        logOnce(std::string("window capture: cannot read the window's pixels, using the frame: ") +
                SDL_GetError());
        return frame.toImage();
    }
    // The window has no alpha; the frame is opaque anyway.
    for (int i = 0; i < frameW_ * frameH_; ++i) out.data()[i * 4 + 3] = 255;
    return out;
}

}  // namespace engine
