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
    // One fixed step: tick, and show the frame when the front end has a window. A frame that
    // would be the picture already shown is neither drawn nor shown again (unless the window
    // asks for it).
    void step();
    void steps(int count);
    // The current frame (the picture the player sees after this step), drawn when the scene
    // changed since it was last drawn.
    engine::Texture& renderFrame();
    bool quitRequested() const { return quit_; }

    // Frames drawn by renderFrame and step, and frames handed to the front end, since the start.
    // A shot draws its frame anew and counts in neither.
    unsigned framesDrawn() const { return framesDrawn_; }
    unsigned framesPresented() const { return framesPresented_; }

  private:
    bool run(const Command& cmd, std::string& error);
    engine::Vec2 toWorld(float x, float y) const;
    // The frame texture, at the window's size.
    engine::Texture& frame();

    engine::Frontend& frontend_;
    RunnerOptions options_;
    engine::RefPtr<engine::Texture> frame_;
    bool quit_ = false;
    unsigned framesDrawn_ = 0;
    unsigned framesPresented_ = 0;
};

}  // namespace runner
