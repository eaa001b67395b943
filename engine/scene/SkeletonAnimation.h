// A node that plays a skeleton's animations and draws its region attachments.
//
// One track (track 0) plays one animation at a time; more may be queued behind it. Time
// advances in update() on the fixed engine clock while the node is on stage. The completion
// call-back runs each time the playing animation reaches its end: every loop for a looping one,
// once for one that does not loop (which then holds its last pose). A queued animation starts
// at the current one's next completion plus its delay; queued on a track whose animation has
// already finished (or on an empty track) it starts after its delay from now. Call-backs may
// set or queue animations.
//
// Bad files do not stop the game: createWithFiles logs one line naming the file and the fault
// and returns a node that draws nothing (isValid() false).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/SkeletonData.h"
#include "engine/scene/Node.h"

namespace engine {

class SkeletonAnimation : public Node {
  public:
    // trackIndex is 0; loopCount counts the completions of the animation now playing (1 first).
    using CompleteListener = std::function<void(int trackIndex, int loopCount)>;

    // Loads jsonFile with regions from atlasFile, positions and sizes multiplied by scale.
    static SkeletonAnimation* createWithFiles(const std::string& jsonFile,
                                              const std::string& atlasFile, float scale = 1.f);
    static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data);
    const char* kindName() const override { return "skeleton"; }

    bool isValid() const { return data_ != nullptr; }
    const SkeletonData* getSkeletonData() const { return data_.get(); }

    // Plays name on the track now, dropping anything queued. false (and one log line) when the
    // track is not 0 or there is no such animation.
    bool setAnimation(int trackIndex, const std::string& name, bool loop);
    // Queues name behind the track's current animation (see above).
    bool addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.f);
    // Stops the track and returns the bones to the setup pose.
    void clearTrack(int trackIndex = 0);
    // The animation playing on the track, or empty.
    std::string getCurrentAnimationName(int trackIndex = 0) const;
    // Seconds into the current animation (within one loop).
    float getTrackTime() const { return static_cast<float>(time_); }
    bool isComplete() const { return completed_; }

    void setCompleteListener(CompleteListener listener) { onComplete_ = std::move(listener); }
    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale; }

    // Bone space to this node's space, for the pose last applied.
    AffineTransform getBoneWorldTransform(const std::string& boneName) const;
    const std::vector<AffineTransform>& getBoneWorldTransforms() const { return world_; }
    void setToSetupPose();

    void onEnter() override;
    void update(float dt) override;
    void draw(Compositor& compositor, const AffineTransform& nodeToTarget, uint8_t opacity,
              Color3B color) override;
    // The first atlas page's picture.
    std::string getPictureName() const override;

  protected:
    SkeletonAnimation() = default;
    // The versions of the atlas pages' pixels.
    void appendContentState(std::vector<uint64_t>& out) const override;

  private:
    struct Entry {
        const AnimationData* animation = nullptr;
        bool loop = false;
        float delay = 0.f;
        bool scheduled = false;  // startAt is known
        double startAt = 0.0;    // on the track clock
    };
    const AnimationData* lookUp(int trackIndex, const std::string& name) const;
    void start(const Entry& entry);
    void advance(double dt);
    void applyPose();
    // Works out the bones' transforms for pose_; a pose that moved a bone is a new picture.
    void updateWorld();

    std::shared_ptr<const SkeletonData> data_;
    std::string sourceName_;
    bool filesFailed_ = false;  // createWithFiles could not load them (and said why)
    std::vector<BonePose> pose_;
    std::vector<AffineTransform> world_;
    std::vector<AffineTransform> nextWorld_;  // updateWorld's scratch

    Entry current_;
    bool hasCurrent_ = false;
    bool completed_ = false;
    int loops_ = 0;
    double time_ = 0.0;   // into the current animation
    double clock_ = 0.0;  // the track's own clock
    std::deque<Entry> queue_;
    float timeScale_ = 1.f;
    CompleteListener onComplete_;
};

}  // namespace engine
