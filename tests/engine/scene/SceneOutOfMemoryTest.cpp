// Nodes under memory exhaustion: a child list that cannot grow, and every engine create() with
// each of its allocations failing in turn. Nothing may leak, and no node may be left naming a
// parent that does not hold it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/FailingAllocations.h"
#include "engine/core/RefPtr.h"
#include "engine/io/Atlas.h"
#include "engine/io/SkeletonData.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TableView.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class SceneOutOfMemory : public testsupport::EngineTest {};

// Builds the picture in memory, so no file is read, and returns an owning pointer so that draining
// the pool cannot free the texture between cases.
RefPtr<Texture> dot() {
    Image image(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image.setPixel(x, y, Color4B(255, 255, 255, 255));
    return RefPtr<Texture>(Texture::createWithImage(image));
}

}  // namespace

TEST_F(SceneOutOfMemory, AChildTheListCannotTakeKeepsNoParentAndNoExtraReference) {
    RefPtr<Node> parent(Node::create());
    std::vector<RefPtr<Node>> children;
    // The nodes are made up front, before a failure is armed, so the allocation that fails later
    // belongs to addChild and not to Node::create.
    for (int i = 0; i < 4096; ++i) children.emplace_back(Node::create());
    // Drops the pool's references, leaving one for each child, held by the test; the count of 1
    // checked below depends on this.
    AutoreleasePool::drain();
    const size_t live = Node::liveCount();

    size_t added = 0;
    Node* refused = nullptr;
    for (const RefPtr<Node>& child : children) {
        // Armed anew for each child: an append that fits the list's spare room succeeds, and the
        // first that must allocate throws. Should that be the very first, added stays 0 and the
        // checks still hold.
        testsupport::failAllocation(1);
        try {
            parent->addChild(child.get());
            ++added;
        } catch (const std::bad_alloc&) {
            refused = child.get();
        }
        // Disarmed on both paths, since a failure that was not used up would otherwise strike a
        // later allocation, whatever it is.
        testsupport::stopFailingAllocations();
        if (refused) break;
    }
    ASSERT_NE(refused, nullptr) << "the child list never had to grow";
    EXPECT_EQ(refused->getParent(), nullptr);
    EXPECT_EQ(refused->getReferenceCount(), 1u) << "only the test holds it";
    EXPECT_EQ(parent->getChildrenCount(), added);
    for (Node* child : parent->getChildren()) EXPECT_EQ(child->getParent(), parent.get());
    // The parent is still whole: the refused child can join once memory is back.
    parent->addChild(refused);
    EXPECT_EQ(refused->getParent(), parent.get());
    EXPECT_EQ(Node::liveCount(), live);
}

TEST_F(SceneOutOfMemory, EveryCreateFreesWhatItMadeWhenAnAllocationFails) {
    Scene* scene = runScene();
    RefPtr<Texture> texture = dot();
    std::string error;
    std::shared_ptr<const SkeletonData> skeleton;
    {
        auto atlas = Atlas::loadFile(SALON_TEST_DATA "/skeleton/figure.atlas", &error);
        ASSERT_TRUE(atlas) << error;
        skeleton =
            SkeletonData::loadFile(SALON_TEST_DATA "/skeleton/figure.json", atlas, 1.f, &error);
        ASSERT_TRUE(skeleton) << error;
    }
    ParticleConfig sparks;
    sparks.maxParticles = 20;

    struct Case {
        const char* name;
        std::function<Node*()> make;
    };
    const Case cases[] = {
        {"Node::create", [] { return Node::create(); }},
        {"Sprite::createWithTexture", [&] { return Sprite::createWithTexture(texture.get()); }},
        {"Layer::create", [] { return Layer::create(); }},
        {"ColorLayer::create", [] { return ColorLayer::create(Color4B(1, 2, 3, 255)); }},
        {"Scene::create", [] { return Scene::create(); }},
        {"ScrollView::create", [] { return ScrollView::create(Size(100, 80)); }},
        {"TableView::create", [] { return TableView::create(nullptr, Size(100, 80)); }},
        {"TableViewCell::create", [] { return TableViewCell::create(); }},
        {"ParticleSystem::createWithConfig",
         [&] { return ParticleSystem::createWithConfig(sparks, texture.get()); }},
        {"SkeletonAnimation::createWithData",
         [&] { return SkeletonAnimation::createWithData(skeleton); }},
    };
    // Emptied before the baseline is taken, so nodes that only the pool still holds are not
    // counted in live and then missed later.
    AutoreleasePool::drain();
    const size_t live = Node::liveCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* made = nullptr;
        // Made and put on the running scene, as a screen does.
        size_t allocations = testsupport::failEachAllocationOf(
            [&] {
                // Cleared for each attempt, so a create that throws does not leave a pointer from
                // the attempt before.
                made = nullptr;
                made = c.make();
                scene->addChild(made);
            },
            [&](size_t k, bool threw) {
                // Runs after failed attempts as well: a node refused halfway must not sit in the
                // scene's list with another parent or none.
                for (Node* child : scene->getChildren())
                    EXPECT_EQ(child->getParent(), scene) << "allocation " << k;
                if (!threw) {
                    EXPECT_NE(made, nullptr) << "allocation " << k;
                }
                // A node may be held by both the scene and the pool, so both must let go before
                // the live count can return to its baseline.
                scene->removeAllChildren();
                AutoreleasePool::drain();
                EXPECT_EQ(Node::liveCount(), live) << "allocation " << k << " failed";
            });
        // Zero would mean no allocation had been made to fail, and the case would pass without
        // testing anything.
        EXPECT_GT(allocations, 0u);
    }
}
