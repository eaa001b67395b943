// A skeleton read from our JSON format ("salon-skeleton", docs/skeleton.md): bones, slots with
// region attachments from an atlas, and animations that key the bones' rotation, translation and
// scale. Read-only once loaded; SkeletonAnimation nodes share one.
//
// Space: y up, rotation counter-clockwise in degrees (as skeleton files are usually authored; a
// node's rotation, by contrast, is clockwise). A bone's local transform is
// translate(x, y) * rotate(rotation) * scale(scaleX, scaleY); its world transform is its parent's
// world transform times its local one, a root bone's parent being the skeleton node.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AffineTransform.h"
#include "engine/core/RefPtr.h"
#include "engine/io/Atlas.h"
#include "engine/render/Texture.h"

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone, always lower than this bone's
    float x = 0.f, y = 0.f;
    float rotation = 0.f;  // degrees, counter-clockwise
    float scaleX = 1.f, scaleY = 1.f;
    float length = 0.f;
};

// A picture from the atlas placed in a bone's space: centred on (x, y), turned and scaled, and
// stretched to width x height.
struct RegionAttachment {
    std::string name;        // the attachment's name in the skin
    std::string regionName;  // the atlas region it shows
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
    float width = 0.f, height = 0.f;
    AtlasRegion region;
    RefPtr<Texture> texture;
    // Page texels (u right, v down) to the bone's space.
    AffineTransform texelToBone;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // shown in the setup pose; empty for none
    // The default skin's attachments for this slot.
    std::vector<RegionAttachment> attachments;
    // Index into attachments of the setup attachment, -1 for none.
    int setupAttachment = -1;
};

struct Keyframe {
    float time = 0.f;
    float a = 0.f, b = 0.f;  // angle; or x and y
    bool stepped = false;    // hold this key's value until the next key
};

struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale };
    int bone = 0;
    Kind kind = Kind::Rotate;
    std::vector<Keyframe> keys;  // times strictly increasing, at least one
};

struct AnimationData {
    std::string name;
    float duration = 0.f;  // the last key's time over all timelines
    std::vector<BoneTimeline> timelines;
};

// One bone's local values at some moment.
struct BonePose {
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
};

class SkeletonData {
  public:
    static constexpr const char* kFormat = "salon-skeleton";
    static constexpr int kVersion = 1;
    static constexpr size_t kMaxFileBytes = 4 << 20;
    static constexpr int kMaxJsonDepth = 32;
    static constexpr size_t kMaxBones = 256;
    static constexpr int kMaxBoneDepth = 32;
    static constexpr size_t kMaxSlots = 256;
    static constexpr size_t kMaxAttachmentsPerSlot = 64;
    static constexpr size_t kMaxAnimations = 64;
    static constexpr size_t kMaxKeysPerTimeline = 4096;
    static constexpr size_t kMaxNameLength = 128;
    static constexpr float kMaxTime = 3600.f;

    // Reads a skeleton asset file (see AssetFile.h for where names are looked up); regions come
    // from atlas; positions and sizes are multiplied by scale. On failure returns nullptr and sets
    // error to one line naming the file and the fault.
    static std::shared_ptr<SkeletonData> loadFile(const std::string& file,
                                                  std::shared_ptr<const Atlas> atlas, float scale,
                                                  std::string* error);
    static std::shared_ptr<SkeletonData> parse(const std::string& json,
                                               const std::string& sourceName,
                                               std::shared_ptr<const Atlas> atlas, float scale,
                                               std::string* error);

    const std::string& sourceName() const { return sourceName_; }
    float width() const { return width_; }
    float height() const { return height_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<AnimationData>& animations() const { return animations_; }
    const Atlas* atlas() const { return atlas_.get(); }
    int findBone(const std::string& name) const;
    const AnimationData* findAnimation(const std::string& name) const;

    // The setup pose of every bone.
    std::vector<BonePose> setupPose() const;
    // The setup pose with the animation applied at time (held at its ends).
    void applyAnimation(const AnimationData& animation, float time,
                        std::vector<BonePose>& pose) const;
    // World transforms (bone space to skeleton space) for a pose.
    void computeWorldTransforms(const std::vector<BonePose>& pose,
                                std::vector<AffineTransform>& world) const;

  private:
    friend class SkeletonReader;
    std::string sourceName_;
    float width_ = 0.f, height_ = 0.f;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<AnimationData> animations_;
    std::shared_ptr<const Atlas> atlas_;
};

}  // namespace engine
