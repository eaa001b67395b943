// The monkey's run as a runner script, so that a broken invariant can be played again with
// `salon --headless --script FILE --seed S` and looked at step by step.
//
// It notes every clock step, every phase of the first finger, the back key and the host's
// reports. A second finger has no script command: its phases are written as comments, and a run
// that used one may not replay exactly. Past maxLines the notes stop (a million-event run keeps
// no whole script) and the script says so.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace runner {

class MonkeyReplay {
  public:
    explicit MonkeyReplay(size_t maxLines = 200000) : maxLines_(maxLines) {}

    void steps(int count) { pendingSteps_ += count; }
    // phase: "down", "move", "up" or "cancel"; the point in window pixels, top-left origin.
    void touch(const char* phase, int finger, engine::Vec2 windowPoint);
    void key();
    void host(const std::string& event, const std::vector<std::string>& args);
    // A comment line (the event being played, the breach).
    void note(const std::string& text);

    // The script so far; header names the run.
    std::string text(const std::string& header) const;

  private:
    void add(std::string line);

    size_t maxLines_;
    std::vector<std::string> lines_;
    long pendingSteps_ = 0;
    bool full_ = false;
};

}  // namespace runner
