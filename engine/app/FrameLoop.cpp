#include "engine/app/FrameLoop.h"

#include <thread>

#include "engine/app/Director.h"
#include "engine/app/Frontend.h"

namespace engine {

FrameLoop::FrameLoop(Director& director, float step, Clock::time_point now)
    : director_(director),
      step_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step))),
      stepSeconds_(step),
      next_(now),
      restartsSeen_(director.getAnimationRestarts()) {}

int FrameLoop::advance(Clock::time_point now) {
    if (!director_.isAnimating()) {
        next_ = now + step_;
        return 0;
    }
    // Back from the background, even when the app went and came back within one poll (the
    // phone's event pump blocks while the app is paused): the time away is not game time. Every
    // start after a stop counts a restart.
    if (director_.getAnimationRestarts() != restartsSeen_) {
        restartsSeen_ = director_.getAnimationRestarts();
        next_ = now;
    }
    int ticks = 0;
    while (now >= next_ && ticks < kMaxCatchUp && director_.isAnimating()) {
        director_.tick(stepSeconds_);
        next_ += step_;
        ++ticks;
    }
    if (ticks == kMaxCatchUp && now >= next_) next_ = now;  // after a stall, do not race
    return ticks;
}

bool FrameLoop::drawsFrames() const {
    return director_.isAnimating();
}

void runFrameLoop(Frontend& window, Director& director, float step,
                  const std::function<bool()>& quit, const std::function<void()>& drawFrame) {
    FrameLoop loop(director, step, FrameLoop::Clock::now());
    while (!window.pollEvents(true) && !quit()) {
        loop.advance(FrameLoop::Clock::now());
        if (loop.drawsFrames()) drawFrame();
        std::this_thread::sleep_until(loop.nextDue());
    }
}

}  // namespace engine
