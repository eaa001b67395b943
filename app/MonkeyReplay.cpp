/*
 * Builds the script line by line: clock steps are only counted until the next event, when add
 * writes them as one wait in seconds ahead of the event's own line. text joins the lines and
 * appends any steps still waiting, without clearing them.
 */
#include "app/MonkeyReplay.h"

#include <cstdio>

#include "app/Runner.h"

namespace runner {

void MonkeyReplay::add(std::string line) {
    if (full_) return;
    if (pendingSteps_ > 0) {
        char wait[48];
        std::snprintf(wait, sizeof wait, "wait %.9g", static_cast<double>(pendingSteps_) * kStep);
        pendingSteps_ = 0;
        lines_.emplace_back(wait);
    }
    // The wait above is written before this check, so the list can end two lines past maxLines_:
    // at 10 of 10, a wait and the closing mark make 12.
    if (lines_.size() >= maxLines_) {
        full_ = true;
        lines_.emplace_back("# the monkey stopped noting its events here");
        return;
    }
    lines_.push_back(std::move(line));
}

void MonkeyReplay::touch(const char* phase, int finger, engine::Vec2 p) {
    char line[96];
    std::snprintf(line, sizeof line, "%s%s %.9g %.9g", finger == 0 ? "" : "# finger 1: ", phase,
                  p.x, p.y);
    add(line);
}

void MonkeyReplay::key() {
    add("key back");
}

void MonkeyReplay::host(const std::string& event, const std::vector<std::string>& args) {
    std::string line = "host " + event;
    for (const std::string& a : args) line += " " + a;
    add(std::move(line));
}

void MonkeyReplay::note(const std::string& text) {
    add("# " + text);
}

std::string MonkeyReplay::text(const std::string& header) const {
    std::string out = "# " + header + "\n";
    for (const std::string& line : lines_) out += line + "\n";
    if (pendingSteps_ > 0 && !full_) {
        char wait[48];
        std::snprintf(wait, sizeof wait, "wait %.9g\n", static_cast<double>(pendingSteps_) * kStep);
        out += wait;
    }
    return out;
}

}  // namespace runner
