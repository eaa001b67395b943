// Paces the director against a steady clock for the window front ends (the desktop and the
// phone): fixed 1/60 s ticks caught up to the clock. The headless runner keeps its own fixed
// clock and never uses this.
//
// Each pass ticks the steps that are due, at most kMaxCatchUp; after a longer stall the clock
// starts again from now instead of racing to catch up. While the director's animation is
// stopped (the app is in the background) nothing is due: no tick, no frame, so no timer, action
// or host call runs. On return the game goes on from where it stopped: the clock starts again
// from the moment of return, and the first tick after it is one ordinary step.
#pragma once

#include <chrono>
#include <functional>

namespace engine {

class Director;
class Frontend;

class FrameLoop {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kMaxCatchUp = 5;

    FrameLoop(Director& director, float step, Clock::time_point now);

    // Ticks the steps due at now; returns how many ran.
    int advance(Clock::time_point now);
    // Whether this pass should draw and show a frame: not while in the background.
    bool drawsFrames() const;
    // When the next step is due (in the background: when to look again).
    Clock::time_point nextDue() const { return next_; }

  private:
    Director& director_;
    Clock::duration step_;
    float stepSeconds_;
    Clock::time_point next_;
    unsigned restartsSeen_;
};

// The window's loop: polls input, ticks what is due, shows a frame from drawFrame while the game
// is in the foreground, and sleeps until the next step, until the window or quit asks to stop.
void runFrameLoop(Frontend& window, Director& director, float step,
                  const std::function<bool()>& quit, const std::function<void()>& drawFrame);

}  // namespace engine
