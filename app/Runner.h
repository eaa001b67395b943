// Plays a script against the running game on the fixed 1/60 s clock, writing shots and dumps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/SceneDump.h"
#include "app/Script.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {
class Frontend;
}

namespace runner {

constexpr float kStep = 1.f / 60.f;

struct RunnerOptions {
    std::string outDir = "out";
    DumpSources dump;
    // Delivers "host ..." script events to whatever the game registered.
    std::function<void(const std::string& event, const std::vector<std::string>& args)> hostEvent;
};

class Runner {
  public:
    Runner(engine::Frontend& frontend, RunnerOptions options);

    // Plays every command; returns false (with error set) when a command cannot be carried out,
    // for example when a shot cannot be written.
    bool play(const Script& script, std::string& error);
    // One fixed step: tick, and show the frame when the front end has a window.
    void step();
    void steps(int count);
    // Renders the current frame (the picture the player sees after this step).
    engine::Texture& renderFrame();
    bool quitRequested() const { return quit_; }

  private:
    bool run(const Command& cmd, std::string& error);
    engine::Vec2 toWorld(float x, float y) const;

    engine::Frontend& frontend_;
    RunnerOptions options_;
    engine::RefPtr<engine::Texture> frame_;
    bool quit_ = false;
};

}  // namespace runner
