/*
 * Carries out script commands one at a time against the Director's running game. Touches and the
 * back key go straight to the event dispatcher and take no time by themselves; time passes only
 * through step, which polls the front end, ticks the game and shows the frame. Stepping,
 * renderFrame and shots all draw into one shared texture. Once the front end reports a quit, quit_
 * stays set and the loops end early.
 */
#include "app/Runner.h"

#include <cmath>

#include "engine/app/Director.h"
#include "engine/app/Frontend.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/ReplaceFile.h"
#include "engine/render/Image.h"

namespace runner {

namespace {
// Rounded rather than cut, because the float division can land just under a whole number: 0.5 s is
// 30 steps, 0.02 s (1.2 steps) is 1, and anything under half a step is none.
int stepsFor(float seconds) {
    return static_cast<int>(std::lround(seconds / kStep));
}
}  // namespace

Runner::Runner(engine::Frontend& frontend, RunnerOptions options)
    : frontend_(frontend), options_(std::move(options)) {}

// Scripts measure y from the top and the world from the bottom: in a window 1024 high, y 100
// becomes 924.
engine::Vec2 Runner::toWorld(float x, float y) const {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    return {x, win.height - y};
}

// Made on first use and again whenever the window's size differs, so a reference from an earlier
// call must not be kept across a resize.
engine::Texture& Runner::frame() {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    int w = static_cast<int>(win.width), h = static_cast<int>(win.height);
    if (!frame_ || frame_->width() != w || frame_->height() != h) {
        frame_ = engine::Texture::createBlank(w, h);
    }
    return *frame_;
}

engine::Texture& Runner::renderFrame() {
    engine::Texture& out = frame();
    if (engine::Director::getInstance()->drawFrameIfChanged(out)) ++framesDrawn_;
    return out;
}

void Runner::step() {
    // A quit does not cut this step short; the loops look at quit_ before starting the next one.
    if (frontend_.pollEvents(false)) quit_ = true;
    engine::Director::getInstance()->tick(kStep);
    if (!frontend_.showsFrames()) return;
    const unsigned drawnBefore = framesDrawn_;
    engine::Texture& shown = renderFrame();
    // The counter shows whether renderFrame drew just now. The last test gets the first frame
    // shown even if an earlier outside call to renderFrame already drew it and nothing has changed
    // since.
    if (framesDrawn_ != drawnBefore || frontend_.needsPresent() || framesPresented_ == 0) {
        frontend_.present(shown);
        ++framesPresented_;
    }
}

void Runner::steps(int count) {
    for (int i = 0; i < count && !quit_; ++i) step();
}

bool Runner::play(const Script& script, std::string& error) {
    for (const Command& cmd : script.commands) {
        // Quitting is not a failure: the remaining commands, shots and dumps included, are dropped
        // and the caller gets true.
        if (quit_) return true;
        if (!run(cmd, error)) {
            error = "line " + std::to_string(cmd.line) + ": " + error;
            return false;
        }
    }
    return true;
}

bool Runner::run(const Command& cmd, std::string& error) {
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    const float* n = cmd.numbers;
    switch (cmd.kind) {
        case Command::Kind::Wait:
            steps(stepsFor(n[0]));
            return true;
        case Command::Kind::Down:
            input->touchBegan(0, toWorld(n[0], n[1]));
            return true;
        case Command::Kind::Move:
            input->touchMoved(0, toWorld(n[0], n[1]));
            return true;
        case Command::Kind::Up:
            input->touchEnded(0, toWorld(n[0], n[1]));
            return true;
        case Command::Kind::Cancel:
            input->touchCancelled(0, toWorld(n[0], n[1]));
            return true;
        case Command::Kind::Tap:
            input->touchBegan(0, toWorld(n[0], n[1]));
            // Two ticks pass with the finger down, so the game runs between press and release. The
            // release is sent even if a quit ends the steps early.
            steps(2);
            input->touchEnded(0, toWorld(n[0], n[1]));
            return true;
        case Command::Kind::Drag: {
            engine::Vec2 from = toWorld(n[0], n[1]), to = toWorld(n[2], n[3]);
            // At least one step, so a drag of 0 s still reaches its end. A drag of 0.1 s has 6
            // steps, each moving the finger a sixth of the way, and the last lands exactly on the
            // end point. The step comes before the move, so the first tick sees the finger still
            // at the start.
            int count = std::max(1, stepsFor(n[4]));
            input->touchBegan(0, from);
            for (int i = 1; i <= count && !quit_; ++i) {
                step();
                input->touchMoved(0,
                                  from.lerp(to, static_cast<float>(i) / static_cast<float>(count)));
            }
            input->touchEnded(0, to);
            return true;
        }
        case Command::Kind::Key:
            if (cmd.word == "f11" || cmd.word == "alt-enter") {
                const bool sent = frontend_.pressWindowKey(
                    cmd.word == "f11" ? engine::WindowKey::F11 : engine::WindowKey::AltEnter,
                    error);
                if (sent) steps(1);  // the window takes the key on its next step
                return sent;
            }
            // Every word other than the two window keys ends up here as the back key, pressed and
            // released with no tick between.
            input->keyPressed(engine::KeyCode::Back);
            input->keyReleased(engine::KeyCode::Back);
            return true;
        case Command::Kind::Window: {
            const bool resized =
                frontend_.resizeWindow(static_cast<int>(n[0]), static_cast<int>(n[1]), error);
            if (resized) steps(1);
            return resized;
        }
        case Command::Kind::Shot: {
            if (!engine::makeFolder(options_.outDir, &error)) return false;
            // Drawn anew whatever changed, so a shot never depends on the skipping of frames.
            engine::Texture& shot = frame();
            engine::Director::getInstance()->drawFrame(shot);
            engine::Image picture = frontend_.capture(shot);
            return picture.savePng(options_.outDir + "/" + cmd.word + ".png", &error);
        }
        case Command::Kind::Dump: {
            if (!engine::makeFolder(options_.outDir, &error)) return false;
            const std::string text = dumpText(options_.dump);
            return engine::replaceFile(options_.outDir + "/" + cmd.word + ".json", text.data(),
                                       text.size(), &error);
        }
        // Having no handler is only logged, so a script with host events still plays on.
        case Command::Kind::Host:
            if (options_.hostEvent)
                options_.hostEvent(cmd.word, cmd.args);
            else
                engine::log("host %s: nothing is registered for it", cmd.word.c_str());
            return true;
    }
    return true;
}

}  // namespace runner
