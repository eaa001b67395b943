/*
 * Shows frames of one fixed size in a resizable SDL window and turns SDL events into touches, Back
 * keys and background changes. Window events that spoil the picture set surfaceStale_ or
 * needsPresent_; the next present() reads both, fetches the surface again if needed, and repaints
 * either everything or just what changed. Drawing, touch mapping, capture and describe() all place
 * the frame with fitFrame, so a touch lands on what is drawn under it. open() must succeed first,
 * since the other members rely on window_, frameW_ and frameH_.
 */
#include "engine/app/sdl/SdlWindow.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// The mask drops the top byte, so the text is always '#', six digits and the terminator, exactly
// eight chars: 0xff102030 gives #102030.
std::string hexColor(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xffffffu);
    return text;
}

SDL_Rect toSdl(const PixelRect& r) {
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

// Copies w x h ARGB32 texels into the surface at (x, y), converting when the surface keeps
// another format.
void writeArgb(SDL_Surface* s, int x, int y, int w, int h, const uint32_t* src, size_t srcStride) {
    if (w <= 0 || h <= 0) return;
    // The surface's pitch counts bytes, while srcStride counts texels.
    auto* dst = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch +
                static_cast<size_t>(x) * s->format->BytesPerPixel;
    const Uint32 format = s->format->format;
    // Both formats hold red, green and blue in the same bits as the source, so rows can be copied
    // as they are. They go one at a time because either side may have padding or further pixels
    // after w.
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        for (int row = 0; row < h; ++row)
            std::memcpy(dst + static_cast<size_t>(row) * s->pitch,
                        src + static_cast<size_t>(row) * srcStride, static_cast<size_t>(w) * 4);
        return;
    }
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, src, static_cast<int>(srcStride * 4), format,
                      dst, s->pitch);
}

}  // namespace

// The window goes before the video subsystem it depends on. The surface belongs to SDL and is
// freed with the window, so it is not released here.
SdlWindow::~SdlWindow() {
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Leaves width and height as the caller set them when the desktop's mode cannot be read, and still
// returns true. It may run before open(), because it starts and stops the video subsystem for
// itself.
bool SdlWindow::firstFrameSize(int& width, int& height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0)
        firstWindowSize(mode.w, mode.h, width, height);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

bool SdlWindow::open(const std::string& title, int width, int height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    // A frame taller than the screen opens in a smaller window; the frame keeps its own size.
    SDL_DisplayMode mode;
    int winW = width, winH = height;
    // On a screen 1080 high the limit is 972, so a frame 1024 high opens smaller while one 960
    // high keeps its size.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0 && height > mode.h * 9 / 10) {
        firstWindowSize(mode.w, mode.h, winW, winH);
        // Only the height from firstWindowSize is kept; the width follows the frame's own
        // proportions. A 768 x 1024 frame in a window 900 high gets 768 * 900 / 1024 = 675. The
        // wide product cannot overflow, and the width never falls to 0.
        winW = std::max(1, static_cast<int>(static_cast<long long>(width) * winH / height));
    }
    // On X11 the window's own shared-memory picture is the cheapest way to the screen; SDL would
    // otherwise put a GL texture between, which costs a software GL copy on machines without a
    // GPU and gains nothing for a picture drawn by the CPU.
    const char* driver = SDL_GetCurrentVideoDriver();
    // Default priority lets a value set in the environment win over this one.
    if (driver && std::strcmp(driver, "x11") == 0)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW,
                               winH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    frameW_ = width;
    frameH_ = height;
    // Fetching the surface now reports a failure while opening. It also sets needsPresent_, so the
    // first present() paints the whole window.
    if (!surface()) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Returns the window's surface, fetching it again after a resize or mode switch because SDL
// invalidates the old pointer then. A new surface does not hold the last picture, hence the full
// repaint. A null result is not final: the next call tries again.
SDL_Surface* SdlWindow::surface() {
    if (surfaceStale_ || !surface_) {
        surface_ = SDL_GetWindowSurface(window_);
        surfaceStale_ = false;
        needsPresent_ = true;
    }
    return surface_;
}

// Maps a window position to game coordinates. It returns false outside the picture but still fills
// x and y there, which drags rely on; x and y stay untouched only when the window or the picture
// has no size.
bool SdlWindow::toWorld(int wx, int wy, float& x, float& y) const {
    // Mouse positions are in window coordinates, which on a high-density screen are fewer than
    // the output's pixels.
    int winW = 0, winH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    SDL_GetWindowSizeInPixels(window_, &outW, &outH);
    if (winW <= 0 || winH <= 0) return false;
    const PixelRect dst = fitFrame(outW, outH, frameW_, frameH_);
    if (dst.empty()) return false;
    // The half aims at the middle of the window unit. In a window 800 wide with 1600 output
    // pixels, wx = 10 becomes 10.5 * 2 = 21, less the bar on the left.
    const float px = (static_cast<float>(wx) + 0.5f) * outW / winW - dst.x;
    const float py = (static_cast<float>(wy) + 0.5f) * outH / winH - dst.y;
    const Size win = Director::getInstance()->getWinSize();
    x = px * win.width / static_cast<float>(dst.w);
    // Window rows count downwards and game y counts upwards, so the top edge of the picture maps
    // to win.height.
    y = win.height - py * win.height / static_cast<float>(dst.h);
    return px >= 0 && py >= 0 && px < dst.w && py < dst.h;
}

// Marks the surface stale even when the switch fails; that costs one full repaint and nothing
// else.
void SdlWindow::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        logOnce(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
    surfaceStale_ = true;
    needsPresent_ = true;
}

// Empties SDL's queue in one call. With deliverInput false the mouse and Back are ignored, while
// quitting, the window's own keys, repaints and background changes still work. A quit is
// remembered rather than returned at once, so the events behind it are still handled.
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
                // A press on the bars starts no touch, and since mouseDown_ stays false, its later
                // motion and release are ignored too.
                if (toWorld(e.button.x, e.button.y, x, y)) {
                    mouseDown_ = true;
                    dispatcher->touchBegan(0, Vec2(x, y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (!deliverInput || !mouseDown_) break;
                // The result is ignored on purpose: a touch that began inside the picture goes on
                // over the bars, with coordinates beyond the game's edges.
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
                // The window's own keys work in every run, scripted or played.
                if (!e.key.repeat &&
                    (e.key.keysym.sym == SDLK_F11 ||
                     ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                      (e.key.keysym.mod & KMOD_ALT)))) {
                    // Key repeats are excluded above, since holding the key would flip the mode
                    // over and over. The break keeps the press from going on to the game.
                    toggleFullscreen();
                    break;
                }
                // Escape on a keyboard and the phone's back key both arrive as Back, and a held
                // key counts as one press.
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
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        surfaceStale_ = true;  // the window's surface is made anew
                        needsPresent_ = true;
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_RESTORED:
                        needsPresent_ = true;  // the window's picture is to be drawn again
                        break;
                    default:
                        break;
                }
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    setBackground(true);
                // A restored window may send several of these in a row; setBackground ignores
                // those that change nothing, so the call-backs run once.
                if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN)
                    setBackground(false);
                // The button may be released over another window, where this one would not hear of
                // it, so the touch ends here.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelTouch();
                break;
            // The phone's lifecycle (the activity paused and resumed).
            case SDL_APP_WILLENTERBACKGROUND:
            // Both stages of the change lead to the same call; whichever comes second has no
            // effect.
            case SDL_APP_DIDENTERBACKGROUND:
                setBackground(true);
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                setBackground(false);
                break;
            default:
                break;
        }
    }
    return quit;
}

// Only queues the press and release; the mode changes when pollEvents next runs. SDL copies a
// pushed event, so the same variable serves for both.
bool SdlWindow::pressWindowKey(WindowKey key, std::string&) {
    // Through the event queue, so the key takes the path a real press takes.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key == WindowKey::F11 ? SDLK_F11 : SDLK_RETURN;
    e.key.keysym.scancode = key == WindowKey::F11 ? SDL_SCANCODE_F11 : SDL_SCANCODE_RETURN;
    e.key.keysym.mod = key == WindowKey::AltEnter ? KMOD_LALT : KMOD_NONE;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    return true;
}

// Takes window coordinates, which may be fewer than the output's pixels. Sizes from 16 to 16384
// are accepted, both ends included.
bool SdlWindow::resizeWindow(int width, int height, std::string& error) {
    if (width < 16 || height < 16 || width > 16384 || height > 16384) {
        error = "window size must be between 16 and 16384";
        return false;
    }
    // Fullscreen is left first, because the size set below is that of the ordinary window.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)
        SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, width, height);
    // Set here rather than left to the resize event, so a present() before the next poll already
    // fetches the new surface.
    surfaceStale_ = true;
    needsPresent_ = true;
    return true;
}

// Paints the parts of the surface the frame does not cover and adds them to rects. With the frame
// at x = 116 and 768 wide in a surface 1000 wide, the strips cover columns 0 to 115 and 884 to
// 999.
void SdlWindow::writeBars(SDL_Surface* s, PixelRect frame, std::vector<PixelRect>& rects) {
    // Two strips: beside the frame, or above and below it.
    PixelRect first{0, 0, frame.x, s->h},
        second{frame.x + frame.w, 0, s->w - frame.x - frame.w, s->h};
    // A frame as wide as the surface leaves no room at the sides, so the strips go above and
    // below.
    if (frame.w == s->w) {
        first = {0, 0, s->w, frame.y};
        second = {0, frame.y + frame.h, s->w, s->h - frame.y - frame.h};
    }
    // The scratch buffer is as large as the surface, so a strip has the same coordinates in both.
    scratch_.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    for (const PixelRect& r : {first, second}) {
        if (r.empty()) continue;
        drawBars(palette_, scratch_.data(), static_cast<size_t>(s->w), r);
        writeArgb(s, r.x, r.y, r.w, r.h, scratch_.data() + static_cast<size_t>(r.y) * s->w + r.x,
                  static_cast<size_t>(s->w));
        rects.push_back(r);
    }
    // Records the colours now on the surface; present() compares them with palette_ to tell when
    // the bars are out of date.
    barsPalette_ = palette_;
}

// Here changed is in the frame's coordinates and frame is the frame's place on the surface. At the
// frame's own size only the changed part is written: a change at (10, 20) with the frame at (116,
// 0) goes to (126, 20).
void SdlWindow::writeFrame(SDL_Surface* s, const Texture& texture, PixelRect changed,
                           PixelRect frame, std::vector<PixelRect>& rects) {
    pixman_image_t* img = texture.pixmanImage();
    const auto* texels = reinterpret_cast<const uint32_t*>(pixman_image_get_data(img));
    const size_t stride = static_cast<size_t>(pixman_image_get_stride(img)) / 4;
    if (frame.w == frameW_ && frame.h == frameH_) {
        writeArgb(s, frame.x + changed.x, frame.y + changed.y, changed.w, changed.h,
                  texels + static_cast<size_t>(changed.y) * stride + changed.x, stride);
        rects.push_back({frame.x + changed.x, frame.y + changed.y, changed.w, changed.h});
        return;
    }
    // Scaled: the whole frame, filtered, into the window's rectangle for it.
    scratch_.resize(static_cast<size_t>(frame.w) * static_cast<size_t>(frame.h));
    pixman_image_t* out =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, frame.w, frame.h, scratch_.data(), frame.w * 4);
    if (!out) return;
    pixman_transform_t scale;
    // Pixman's transform leads from destination to source, so the factor is source over
    // destination: a frame 768 wide shown 384 wide needs 2.0.
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(double(frameW_) / frame.w),
                                pixman_double_to_fixed(double(frameH_) / frame.h));
    pixman_image_set_transform(img, &scale);
    pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_SRC, img, nullptr, out, 0, 0, 0, 0, 0, 0, frame.w, frame.h);
    // The frame texture is the compositor's; leave it as it was found.
    pixman_image_set_transform(img, nullptr);
    pixman_image_set_filter(img, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_unref(out);
    writeArgb(s, frame.x, frame.y, frame.w, frame.h, scratch_.data(), static_cast<size_t>(frame.w));
    rects.push_back(frame);
}

// Acts only on a real change, so onBackground and onForeground alternate however many events
// report the same state. The flag is set before the call-backs run. Returning asks for a full
// repaint, as the picture may have been lost meanwhile.
void SdlWindow::setBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    if (background) {
        cancelTouch();  // a finger held while the app goes away never comes up
        if (onBackground) onBackground();
    } else {
        needsPresent_ = true;
        if (onForeground) onForeground();
    }
}

// Ends the touch in progress, if there is one. With mouseDown_ cleared, the later motion and
// release of that button are ignored, so the dispatcher gets no end after the cancel. The position
// passed is a fixed (0, 0), not the last one.
void SdlWindow::cancelTouch() {
    if (!mouseDown_) return;
    mouseDown_ = false;
    Director::getInstance()->getEventDispatcher()->touchCancelled(0, Vec2(0, 0));
}

// Brings the window up to date with frame, doing as little as it can: nothing for an unchanged
// frame, the changed rectangle for a new one, everything when needsPresent_ is set. A frame of
// another size than open() was given is ignored.
void SdlWindow::present(const Texture& frame) {
    pixman_image_t* img = frame.pixmanImage();
    if (!img || frame.width() != frameW_ || frame.height() != frameH_) return;
    const bool sameFrame = shown_.get() == &frame && shownVersion_ == frame.version();
    // Must come before needsPresent_ is tested, because fetching a new surface sets it.
    SDL_Surface* s = surface();  // may ask for the whole picture again
    if (sameFrame && !needsPresent_) return;
    // needsPresent_ is still set at this point, so the next call tries the whole picture again.
    if (!s) {
        logOnce(std::string("window: cannot draw into the window: ") + SDL_GetError());
        return;
    }
    const bool whole = needsPresent_;
    needsPresent_ = false;
    const auto* texels = reinterpret_cast<const uint32_t*>(pixman_image_get_data(img));
    const size_t stride = static_cast<size_t>(pixman_image_get_stride(img)) / 4;
    const PixelRect dst = fitFrame(s->w, s->h, frameW_, frameH_);
    // Pixel for pixel into a surface of the frame's own format: the surface itself is the
    // picture shown, so the changes are found and written in one pass.
    const Uint32 format = s->format->format;
    const bool direct = dst.w == frameW_ && dst.h == frameH_ &&
                        (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888);
    std::vector<PixelRect> rects;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    PixelRect changed;
    if (whole) {
        changed = {0, 0, frameW_, frameH_};
        // The damage tracker forgets the earlier picture and, unless drawing is direct, takes this
        // one as the base for the next comparison. Direct drawing compares with the surface itself
        // and needs no base.
        damage_.reset();
        if (!direct) damage_.update(texels, stride, frameW_, frameH_);
    } else if (!sameFrame && direct) {
        auto* at = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                               static_cast<size_t>(dst.y) * s->pitch) +
                   dst.x;
        changed =
            copyChanges(texels, stride, at, static_cast<size_t>(s->pitch) / 4, frameW_, frameH_);
        if (!changed.empty())
            rects.push_back({dst.x + changed.x, dst.y + changed.y, changed.w, changed.h});
    } else if (!sameFrame) {
        changed = damage_.update(texels, stride, frameW_, frameH_);
    }
    if (!sameFrame) {
        if (!changed.empty()) {
            const BarPalette now = barPaletteOf(texels, stride, frameW_, frameH_);
            // The comparison is with the palette last adopted, not with the previous frame's, so
            // small shifts do not repaint the bars each time.
            if (!now.closeTo(palette_, 12)) palette_ = now;  // a new screen, not a drift
        }
        // The texture is not changed through this handle; it only tells when it is gone.
        shown_ = const_cast<Texture*>(&frame);
        shownVersion_ = frame.version();
    }
    const bool bars = dst.w < s->w || dst.h < s->h;
    // A palette change repaints the bars even when only a small part of the frame changed.
    if (bars && (whole || palette_ != barsPalette_)) writeBars(s, dst, rects);
    // A partial direct update is skipped here because copyChanges has already written it.
    if (!changed.empty() && (whole || !direct)) writeFrame(s, frame, changed, dst, rects);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    // An empty list means no pixel was written, so the window is left alone.
    if (rects.empty()) return;
    std::vector<SDL_Rect> sdlRects;
    for (const PixelRect& r : rects) sdlRects.push_back(toSdl(r));
    SDL_UpdateWindowSurfaceRects(window_, sdlRects.data(), static_cast<int>(sdlRects.size()));
}

// Reports the window's state: size is in window coordinates, while pixels and frame are in output
// pixels. The bar colours are those last painted, and bars stays null when the frame fills the
// output.
nlohmann::json SdlWindow::describe() const {
    int winW = 0, winH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    SDL_GetWindowSizeInPixels(window_, &outW, &outH);
    const PixelRect dst = fitFrame(outW, outH, frameW_, frameH_);
    nlohmann::json out = {
        {"size", {winW, winH}},
        {"pixels", {outW, outH}},
        {"fullscreen", (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0},
        {"frame", {{"x", dst.x}, {"y", dst.y}, {"w", dst.w}, {"h", dst.h}}},
        {"bars", nullptr}};
    if (dst.w < outW || dst.h < outH)
        out["bars"] = {{"ground", hexColor(barsPalette_.ground)},
                       {"motif", hexColor(barsPalette_.motif)}};
    return out;
}

Image SdlWindow::capture(const Texture& frame) {
    // Read what the window really shows, so a shot of a window run can be compared with a
    // headless one. When the window is scaled, the frame at its own size instead.
    present(frame);  // the window shows this frame, however recently it was drawn
    // Read directly, since present() has just refreshed it; without a surface the frame itself is
    // returned below.
    SDL_Surface* s = surface_;
    const PixelRect dst = s ? fitFrame(s->w, s->h, frameW_, frameH_) : PixelRect{};
    if (!s || dst.w != frameW_ || dst.h != frameH_) return frame.toImage();
    Image out(frameW_, frameH_);
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const auto* at = static_cast<const uint8_t*>(s->pixels) +
                     static_cast<size_t>(dst.y) * s->pitch +
                     static_cast<size_t>(dst.x) * s->format->BytesPerPixel;
    // Converts to bytes in the order red, green, blue, alpha on a little-endian machine, which
    // puts alpha at offset 3 for the loop below.
    const bool ok = SDL_ConvertPixels(frameW_, frameH_, s->format->format, at, s->pitch,
                                      SDL_PIXELFORMAT_ABGR8888, out.data(), frameW_ * 4) == 0;
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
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
