/*
 * Plays one animation track, poses the bones from it and draws the setup attachment of each slot
 * that has one. update() calls advance(), which steps from one completion or queued start to the
 * next; applyPose() then fills pose_, and updateWorld() derives the world_ transforms that draw()
 * reads. Queued entries wait for the animation ahead to complete unless the track is idle, when a
 * start time is fixed at once. The completion listener runs in the middle of advance() and may
 * change the track, so state is settled before it is called and read again afterwards.
 */
#include "engine/scene/SkeletonAnimation.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/Compositor.h"

namespace engine {

namespace {
// Events closer than this to the end of an update still happen in it.
constexpr double kEventTolerance = 1e-6;
// Completions and starts handled in one update at most (a broken loop cannot hang a frame).
constexpr int kMaxEventsPerUpdate = 64;
}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithFiles(const std::string& jsonFile,
                                                      const std::string& atlasFile, float scale) {
    std::string error;
    std::shared_ptr<const SkeletonData> data;
    std::shared_ptr<const Atlas> atlas = Atlas::loadFile(atlasFile, &error);
    if (atlas) data = SkeletonData::loadFile(jsonFile, atlas, scale, &error);
    // Once per fault: the street builds its figure again on every visit.
    if (!data) logOnce(error);
    SkeletonAnimation* node = createWithData(data);
    if (node) {
        node->sourceName_ = jsonFile;
        node->filesFailed_ = !data;
    }
    return node;
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data) {
    NewRef<SkeletonAnimation> node(new SkeletonAnimation());
    if (!node->init()) return nullptr;
    node->data_ = std::move(data);
    if (node->data_) node->sourceName_ = node->data_->sourceName();
    // Fills pose_ and world_ so the node can be drawn and its bones looked up before any animation
    // plays.
    node->setToSetupPose();
    return node.autorelease();
}

const AnimationData* SkeletonAnimation::lookUp(int trackIndex, const std::string& name) const {
    if (!data_) {
        // Files that did not load have been reported with the reason; playing them is silent.
        if (!filesFailed_)
            logOnce("SkeletonAnimation \"" + sourceName_ +
                    "\": no skeleton loaded, cannot play \"" + name + "\"");
        return nullptr;
    }
    if (trackIndex != 0) {
        logOnce("SkeletonAnimation \"" + sourceName_ + "\": only track 0 plays; track " +
                std::to_string(trackIndex) + " ignored");
        return nullptr;
    }
    // Track entries keep this pointer, so data_ must not be replaced while one is current or
    // queued.
    const AnimationData* anim = data_->findAnimation(name);
    if (!anim) logOnce("SkeletonAnimation \"" + sourceName_ + "\": no animation \"" + name + "\"");
    return anim;
}

void SkeletonAnimation::start(const Entry& entry) {
    current_ = entry;
    hasCurrent_ = true;
    completed_ = false;
    loops_ = 0;
    // clock_ is not reset: the start times of queued entries are measured on it.
    time_ = 0.0;
}

bool SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    const AnimationData* anim = lookUp(trackIndex, name);
    if (!anim) return false;
    queue_.clear();
    start(Entry{anim, loop, 0.f, false, 0.0});
    // Poses at once, so a draw before the next update already shows the new animation.
    applyPose();
    return true;
}

bool SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop,
                                     float delay) {
    const AnimationData* anim = lookUp(trackIndex, name);
    if (!anim) return false;
    Entry entry{anim, loop, std::max(0.f, delay), false, 0.0};
    bool idle = !hasCurrent_ || completed_;
    if (idle && queue_.empty()) {
        if (entry.delay <= 0.f) {
            start(entry);
            applyPose();
            return true;
        }
        // Nothing ahead will complete and schedule this entry, so its start is fixed now: at clock
        // 5 with delay 0.5 it starts at 5.5.
        entry.scheduled = true;
        entry.startAt = clock_ + entry.delay;
    }
    queue_.push_back(entry);
    return true;
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    if (trackIndex != 0) return;
    hasCurrent_ = false;
    completed_ = false;
    queue_.clear();
    time_ = 0.0;
    loops_ = 0;
    setToSetupPose();
}

// A finished animation that does not loop still counts as current, so its name is returned until
// the track changes.
std::string SkeletonAnimation::getCurrentAnimationName(int trackIndex) const {
    if (trackIndex != 0 || !hasCurrent_) return {};
    return current_.animation->name;
}

void SkeletonAnimation::setToSetupPose() {
    if (!data_) return;
    pose_ = data_->setupPose();
    updateWorld();
}

// Callers must have checked data_.
void SkeletonAnimation::updateWorld() {
    nextWorld_ = world_;  // bones the pose does not reach keep their transforms
    data_->computeWorldTransforms(pose_, nextWorld_);
    // Unchanged transforms do not mark the drawing as changed, so a skeleton holding its pose asks
    // for no redraw.
    if (nextWorld_ == world_) return;
    // Swapping keeps both buffers' storage for reuse.
    world_.swap(nextWorld_);
    markDrawChanged();
}

AffineTransform SkeletonAnimation::getBoneWorldTransform(const std::string& boneName) const {
    int i = data_ ? data_->findBone(boneName) : -1;
    if (i < 0 || static_cast<size_t>(i) >= world_.size()) return AffineTransform::identity();
    return world_[static_cast<size_t>(i)];
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::update(float dt) {
    if (!data_) return;
    RefPtr<SkeletonAnimation> keep(this);  // a call-back may take us off the stage
    advance(static_cast<double>(dt) * timeScale_);
    applyPose();
}

// Handles events in time order within one step. For a 0.5 s loop at time 0 with an empty queue, dt
// = 1.2 completes at 0.5 and 1.0 and leaves time_ at 0.2 with loops_ at 2.
void SkeletonAnimation::advance(double dt) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    // A negative time scale therefore holds the animation instead of playing it backwards.
    double remaining = std::max(0.0, dt);
    for (int events = 0; events < kMaxEventsPerUpdate; ++events) {
        bool playing = hasCurrent_ && !completed_;
        double duration = hasCurrent_ ? current_.animation->duration : 0.0;
        double toComplete = playing ? std::max(0.0, duration - time_) : kNever;
        double toStart = !queue_.empty() && queue_.front().scheduled
                             ? std::max(0.0, queue_.front().startAt - clock_)
                             : kNever;
        double next = std::min(toComplete, toStart);
        // With nothing pending, next is infinite and the loop ends here.
        if (next > remaining + kEventTolerance) break;

        clock_ += next;
        remaining = std::max(0.0, remaining - next);
        if (playing) time_ += next;
        // On a tie the queued start wins, and the outgoing animation's completion at that moment
        // is not reported.
        if (toStart <= toComplete) {
            // Copied, because pop_front() destroys the front entry.
            Entry entry = queue_.front();
            queue_.pop_front();
            start(entry);
            continue;
        }

        // The current animation reached its end.
        bool zeroLength = duration <= 0.0;
        ++loops_;
        if (current_.loop) {
            time_ = 0.0;
        } else {
            completed_ = true;
            time_ = duration;
        }
        // Must precede the listener: an entry it queues behind a looping animation then waits for
        // the next completion instead of being scheduled by this one.
        if (!queue_.empty() && !queue_.front().scheduled) {
            queue_.front().scheduled = true;
            queue_.front().startAt = clock_ + queue_.front().delay;
        }
        if (onComplete_) {
            CompleteListener listener = onComplete_;  // it may replace itself
            listener(0, loops_);
        }
        // The listener may have replaced or cleared the animation, so the current state is tested
        // again, not just zeroLength.
        if (zeroLength && current_.loop && hasCurrent_ && !completed_ &&
            current_.animation->duration <= 0.f)
            break;  // an empty looping animation completes once per update
    }
    // Whatever time is left runs the track on.
    clock_ += remaining;
    if (hasCurrent_ && !completed_) time_ += remaining;
}

void SkeletonAnimation::applyPose() {
    if (!data_) return;
    if (!hasCurrent_) {
        setToSetupPose();
        return;
    }
    double duration = current_.animation->duration;
    // time_ can exceed the duration, for example after an empty loop; clamping then holds the last
    // pose.
    float t = static_cast<float>(std::clamp(time_, 0.0, duration));
    data_->applyAnimation(*current_.animation, t, pose_);
    updateWorld();
}

void SkeletonAnimation::draw(Compositor& compositor, const AffineTransform& nodeToTarget,
                             uint8_t opacity, Color3B color) {
    if (!data_ || opacity == 0) return;
    for (const SlotData& slot : data_->slots()) {
        if (slot.setupAttachment < 0) continue;
        const RegionAttachment& att = slot.attachments[static_cast<size_t>(slot.setupAttachment)];
        if (!att.texture || att.texture->width() == 0) continue;
        // A negative bone index turns into a huge value here and is skipped by the range check.
        size_t bone = static_cast<size_t>(slot.bone);
        if (bone >= world_.size()) continue;
        // Applied right to left: texels to bone, bone to node, node to target.
        compositor.drawTexture(*att.texture, nodeToTarget * world_[bone] * att.texelToBone,
                               att.region.pageRect(), opacity, color);
    }
}

// Lets a change of texture pixels count as new content even when no bone moved, which
// updateWorld() cannot notice.
void SkeletonAnimation::appendContentState(std::vector<uint64_t>& out) const {
    if (!data_) return;
    for (const SlotData& slot : data_->slots()) {
        if (slot.setupAttachment < 0) continue;
        const RegionAttachment& att = slot.attachments[static_cast<size_t>(slot.setupAttachment)];
        if (att.texture) out.push_back(att.texture->version());
    }
}

std::string SkeletonAnimation::getPictureName() const {
    if (!data_ || !data_->atlas() || data_->atlas()->pages().empty()) return {};
    return data_->atlas()->pages().front().path;
}

}  // namespace engine
