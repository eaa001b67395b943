#include "engine/app/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/app/MainThreadQueue.h"
#include "engine/app/Scheduler.h"
#include "engine/core/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Compositor.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
Director* gDirector = nullptr;
bool gTornDown = false;

struct DirectorOwner {
    ~DirectorOwner() {
        delete gDirector;
        gDirector = nullptr;
        gTornDown = true;
        // No director will tick again: what the host still sends is dropped with a log line.
        MainThreadQueue::process().close();
    }
} gOwner;
}  // namespace

Director* Director::getInstance() {
    if (!gDirector) gDirector = new Director();
    return gDirector;
}

Director* Director::getInstanceIfAlive() {
    return gTornDown ? nullptr : gDirector;
}

void Director::reset() {
    if (!gDirector) return;
    Director* old = gDirector;
    if (old->running_) {
        old->dispatcher_->cancelAllTouches();
        old->running_->onExit();
        old->running_->cleanup();
    }
    old->pending_.reset();
    old->running_.reset();
    AutoreleasePool::drain();
    // Keep the old managers reachable while the last nodes die.
    gDirector = nullptr;
    delete old;
    gDirector = new Director();
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      dispatcher_(std::make_unique<EventDispatcher>()) {}

Director::~Director() {
    // Nodes still alive (the running scene, pooled objects) reach back into the managers while
    // they die, so the director stays registered until they are gone.
    Director* saved = gDirector;
    gDirector = this;
    running_.reset();
    pending_.reset();
    AutoreleasePool::drain();
    actions_.reset();
    AutoreleasePool::drain();
    scheduler_.reset();
    dispatcher_.reset();
    gDirector = saved == this ? nullptr : saved;
}

void Director::runWithScene(Scene* scene) {
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    if (scene) scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    pending_ = scene;
    if (!inTick_ && dispatchDepth_ == 0) applyPendingScene();
}

void Director::endEventDispatch() {
    if (dispatchDepth_ > 0) --dispatchDepth_;
    if (!inTick_ && dispatchDepth_ == 0) applyPendingScene();
}

void Director::applyPendingScene() {
    if (!pending_) return;
    RefPtr<Scene> next = pending_;
    pending_.reset();
    dispatcher_->cancelAllTouches();
    if (running_) {
        RefPtr<Scene> old = running_;
        old->onExit();
        old->cleanup();
    }
    running_ = next;
    next->onEnter();
}

void Director::startAnimation() {
    if (!animating_) ++animationRestarts_;
    animating_ = true;
}

void Director::tick(float dt) {
    inTick_ = true;
    MainThreadQueue::process().runPending();
    std::vector<std::function<void()>> work;
    work.swap(queued_);
    for (auto& w : work) w();
    scheduler_->update(dt);
    actions_->update(dt);
    totalTime_ += dt;
    ++ticks_;
    inTick_ = false;
    applyPendingScene();
    AutoreleasePool::drain();
}

void Director::drawScene(Texture& frame) {
    Compositor compositor(frame);
    // Every screen starts with an opaque picture over the whole window; the compositor then
    // leaves out the clear, which that picture would cover anyway.
    compositor.clearUnlessCovered(Color4B(0, 0, 0, 255));
    if (!running_) return;
    // World points (y up) to frame pixels (y down); the frame may be larger than the window in
    // points when drawn at a higher density.
    float sx = static_cast<float>(frame.width()) / winSize_.width;
    float sy = static_cast<float>(frame.height()) / winSize_.height;
    AffineTransform worldToFrame{sx, 0.f, 0.f, -sy, 0.f, static_cast<float>(frame.height())};
    running_->visit(compositor, worldToFrame, InheritedLook{});
}

void Director::drawFrame(Texture& frame) {
    drawScene(frame);
}

void Director::collectDrawState(std::vector<uint64_t>& out) const {
    out.clear();
    if (running_) running_->appendDrawState(out);
}

bool Director::holdsLastDrawing(const Texture& frame) const {
    return drawnInto_.get() == &frame && frame.version() == drawnVersion_ &&
           winSize_ == drawnWinSize_;
}

bool Director::frameNeedsDrawing(const Texture& frame) {
    if (!holdsLastDrawing(frame)) return true;
    collectDrawState(stateNow_);
    return stateNow_ != drawnState_;
}

bool Director::drawFrameIfChanged(Texture& frame) {
    if (holdsLastDrawing(frame)) {
        collectDrawState(stateNow_);
        if (stateNow_ == drawnState_) return false;
    } else {
        collectDrawState(stateNow_);
    }
    // The state is taken before drawing: whatever drawing itself changes (a scroll view noticing
    // that its container moved) makes the next frame differ, so it is drawn again.
    drawnState_.swap(stateNow_);
    drawnInto_ = &frame;
    drawnWinSize_ = winSize_;
    drawScene(frame);
    drawnVersion_ = frame.version();
    return true;
}

void Director::runOnMainThread(std::function<void()> work) {
    queued_.push_back(std::move(work));
}

}  // namespace engine
