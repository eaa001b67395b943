// Skeletons and atlases: Atlas::parse, SkeletonData::parse with that atlas, posing every
// animation, and a skeleton node playing and drawing.
//
// An input is an atlas and a skeleton separated by a line "%%"; without that line the whole
// input is tried as an atlas and as a skeleton over the fixed test atlas.
//
// Checked for every input:
// - refused files give an error naming the file;
// - every region of an accepted atlas fits inside its orig size and its page, and names a page;
// - an accepted skeleton's bones name earlier parents, its slots existing bones, its key times
//   increase; poses and world transforms of every animation at its ends and between are finite.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/io/Atlas.h"
#include "engine/io/SkeletonData.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Node.h"
#include "engine/scene/SkeletonAnimation.h"
#include "fuzz/FuzzSupport.h"

namespace {

const char* const kAtlasFile = "fuzz.atlas";
const char* const kSkeletonFile = "fuzz.json";
const char* const kSeparator = "\n%%\n";

const char* const kFixedAtlas =
    "figure.png\nsize: 16, 8\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n"
    "plain\n  rotate: false\n  xy: 0, 0\n  size: 4, 2\n  orig: 4, 2\n  offset: 0, 0\n"
    "  index: -1\nturned\n  rotate: true\n  xy: 8, 0\n  size: 4, 2\n  orig: 4, 2\n"
    "  offset: 0, 0\n  index: -1\n";

void checkAtlas(const engine::Atlas& atlas) {
    FUZZ_CHECK(!atlas.regions().empty(), "an accepted atlas has no region");
    for (const engine::AtlasRegion& r : atlas.regions()) {
        FUZZ_CHECK(r.page >= 0 && static_cast<size_t>(r.page) < atlas.pages().size(), r.name);
        FUZZ_CHECK(r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0, r.name);
        FUZZ_CHECK(static_cast<long long>(r.offsetX) + r.width <= r.origWidth &&
                       static_cast<long long>(r.offsetY) + r.height <= r.origHeight,
                   r.name + " does not fit its orig size");
        const engine::AtlasPage& page = atlas.pages()[static_cast<size_t>(r.page)];
        engine::PixelRect box = r.pageRect();
        if (page.width > 0)
            FUZZ_CHECK(static_cast<long long>(box.x) + box.w <= page.width &&
                           static_cast<long long>(box.y) + box.h <= page.height,
                       r.name + " lies outside its page");
    }
}

bool finite(const engine::AffineTransform& t) {
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.tx) && std::isfinite(t.ty);
}

void checkSkeleton(const engine::SkeletonData& data) {
    const auto& bones = data.bones();
    FUZZ_CHECK(!bones.empty(), "no bones");
    for (size_t i = 0; i < bones.size(); ++i)
        FUZZ_CHECK(bones[i].parent < static_cast<int>(i), bones[i].name + " names a later parent");
    for (const engine::SlotData& s : data.slots()) {
        FUZZ_CHECK(s.bone >= 0 && static_cast<size_t>(s.bone) < bones.size(), s.name);
        FUZZ_CHECK(s.setupAttachment < static_cast<int>(s.attachments.size()), s.name);
    }
    std::vector<engine::BonePose> pose;
    std::vector<engine::AffineTransform> world;
    data.computeWorldTransforms(data.setupPose(), world);
    for (const engine::AffineTransform& t : world) FUZZ_CHECK(finite(t), "setup pose not finite");
    for (const engine::AnimationData& a : data.animations()) {
        for (const engine::BoneTimeline& tl : a.timelines) {
            FUZZ_CHECK(!tl.keys.empty(), a.name);
            for (size_t k = 1; k < tl.keys.size(); ++k)
                FUZZ_CHECK(tl.keys[k - 1].time < tl.keys[k].time, a.name + ": key times");
        }
        for (float t : {-1.f, 0.f, a.duration * 0.37f, a.duration, a.duration + 1.f}) {
            data.applyAnimation(a, t, pose);
            data.computeWorldTransforms(pose, world);
            for (const engine::AffineTransform& w : world)
                FUZZ_CHECK(finite(w), a.name + ": a pose is not finite");
        }
    }
}

// Plays each animation for a moment on a node and draws it.
void play(const std::shared_ptr<engine::SkeletonData>& data) {
    static engine::RenderTarget* target = [] {
        engine::RenderTarget* t = engine::RenderTarget::create(48, 48);
        t->retain();
        return t;
    }();
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithData(data);
    if (!node) return;
    node->setPosition(24, 10);
    size_t played = 0;
    for (const engine::AnimationData& a : data->animations()) {
        if (++played > 4) break;
        node->setAnimation(0, a.name, played % 2 == 0);
        for (int step = 0; step < 8; ++step) node->update(0.25f);
        target->drawNode(node);
    }
    node->setToSetupPose();
    target->drawNode(node);
}

void skeleton(const std::string& json, std::shared_ptr<const engine::Atlas> atlas, float scale) {
    std::string error;
    std::shared_ptr<engine::SkeletonData> data =
        engine::SkeletonData::parse(json, kSkeletonFile, std::move(atlas), scale, &error);
    if (!data) {
        FUZZ_CHECK(error.rfind(std::string(kSkeletonFile) + ": ", 0) == 0, error);
        return;
    }
    checkSkeleton(*data);
    play(data);
}

// Page pictures are loaded only when every page is a picture of fuzz/data.
std::shared_ptr<engine::Atlas> atlas(const std::string& text) {
    std::string error;
    std::shared_ptr<engine::Atlas> parsed =
        engine::Atlas::parse(text, kAtlasFile, "", false, &error);
    if (!parsed) {
        FUZZ_CHECK(error.rfind(std::string(kAtlasFile) + ":", 0) == 0, error);
        return nullptr;
    }
    checkAtlas(*parsed);
    for (const engine::AtlasPage& page : parsed->pages())
        if (fuzz::knownName(page.name, true) != page.name) return parsed;
    std::shared_ptr<engine::Atlas> loaded =
        engine::Atlas::parse(text, kAtlasFile, "", true, &error);
    if (loaded) checkAtlas(*loaded);
    return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t nodesBefore = engine::Node::liveCount();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The scale comes from the input's length, so the same files are read at a few scales.
    const float scales[] = {1.f, 0.5f, 2.f, 0.001f};
    const float scale = scales[size % 4];
    {
        fuzz::AllocFailureScope failures(data, size);
        try {
            size_t cut = text.find(kSeparator);
            if (cut != std::string::npos) {
                std::shared_ptr<engine::Atlas> a = atlas(text.substr(0, cut));
                skeleton(text.substr(cut + std::strlen(kSeparator)), a, scale);
            } else {
                atlas(text);
                static std::shared_ptr<engine::Atlas> fixed = [] {
                    std::string error;
                    auto a = engine::Atlas::parse(kFixedAtlas, "fixed.atlas", "", true, &error);
                    if (!a) fuzz::fail("the fixed atlas does not read", error);
                    return a;
                }();
                skeleton(text, fixed, scale);
            }
        } catch (const std::bad_alloc&) {
            FUZZ_CHECK(fuzz::AllocFailureScope::failures() > 0, "std::bad_alloc without a failure");
        }
    }
    fuzz::endInput();
    FUZZ_CHECK(engine::Node::liveCount() == nodesBefore,
               std::to_string(engine::Node::liveCount() - nodesBefore) + " nodes outlive the pool");
    return 0;
}
