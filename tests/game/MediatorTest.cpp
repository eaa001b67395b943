// The controller base: touches and keys reach the layer's own handlers.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "framework/GameMediator.h"

namespace {

using gametest::GameTest;

// Counts each input callback it receives, so a test can compare the totals with the events it
// dispatched. claims_ fixes the answer to every touch began, which lets one class play both a
// layer that takes touches and one that lets them pass.
class ProbeMediator : public GameMediator {
  public:
    // The probe comes back autoreleased: a test must add it to a parent or retain it before the
    // pool drains, or the pointer dangles. claims_ is set after init, so init runs with the
    // default of true.
    static ProbeMediator* create(bool claims) {
        auto* m = new ProbeMediator();
        m->init();
        m->claims_ = claims;
        m->autorelease();
        return m;
    }
    // The return value is the claim. True brings the later phases of the same touch here; false
    // gives them up and offers the touch to the next layer.
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        ++began;
        return claims_;
    }
    void onTouchMoved(engine::Touch*, engine::Event*) override { ++moved; }
    void onTouchEnded(engine::Touch*, engine::Event*) override { ++ended; }
    void onTouchCancelled(engine::Touch*, engine::Event*) override { ++cancelled; }
    void onKeyReleased(engine::KeyCode key, engine::Event*) override {
        if (key == engine::KeyCode::Back) ++backs;
    }
    int began = 0, moved = 0, ended = 0, cancelled = 0, backs = 0;

  private:
    bool claims_ = true;
};

class MediatorTest : public GameTest {
  protected:
    engine::EventDispatcher* input() { return director()->getEventDispatcher(); }
};

TEST_F(MediatorTest, EveryTouchPhaseReachesTheLayersHandlers) {
    engine::Scene* scene = runScene();
    ProbeMediator* m = ProbeMediator::create(true);
    scene->addChild(m);
    input()->touchBegan(0, {10, 10});
    input()->touchMoved(0, {20, 10});
    input()->touchEnded(0, {20, 10});
    // A touch finishes either as ended or as cancelled, so a second finger id is needed to cover
    // both. That is why began is 2 while each other count is 1.
    input()->touchBegan(1, {10, 10});
    input()->touchCancelled(1, {10, 10});
    EXPECT_EQ(m->began, 2);
    EXPECT_EQ(m->moved, 1);
    EXPECT_EQ(m->ended, 1);
    EXPECT_EQ(m->cancelled, 1);
}

TEST_F(MediatorTest, AClaimedTouchIsSwallowed) {
    engine::Scene* scene = runScene();
    ProbeMediator* below = ProbeMediator::create(true);
    ProbeMediator* above = ProbeMediator::create(true);
    scene->addChild(below);
    // Added last, so it lies on top and is offered the touch before its sibling.
    scene->addChild(above);
    input()->touchBegan(0, {10, 10});
    input()->touchEnded(0, {10, 10});
    EXPECT_EQ(above->began, 1);
    EXPECT_EQ(below->began, 0);
    EXPECT_TRUE(above->getTouchListener()->isSwallowTouches());
}

TEST_F(MediatorTest, ADeclinedTouchGoesOnToTheLayerBelow) {
    engine::Scene* scene = runScene();
    ProbeMediator* below = ProbeMediator::create(true);
    ProbeMediator* above = ProbeMediator::create(false);
    scene->addChild(below);
    scene->addChild(above);
    input()->touchBegan(0, {10, 10});
    input()->touchEnded(0, {10, 10});
    EXPECT_EQ(above->began, 1);
    // Declining at the start also cuts the layer off from the end of that touch; the whole
    // sequence belongs to the layer that claimed it.
    EXPECT_EQ(above->ended, 0);
    EXPECT_EQ(below->began, 1);
    EXPECT_EQ(below->ended, 1);
}

TEST_F(MediatorTest, TheBackKeyReachesTheKeyHandler) {
    engine::Scene* scene = runScene();
    ProbeMediator* m = ProbeMediator::create(true);
    scene->addChild(m);
    input()->keyPressed(engine::KeyCode::Back);
    input()->keyReleased(engine::KeyCode::Back);
    EXPECT_EQ(m->backs, 1);
}

TEST_F(MediatorTest, EnteringAgainDoesNotDoubleTheListeners) {
    engine::Scene* scene = runScene();
    ProbeMediator* m = ProbeMediator::create(true);
    scene->addChild(m);
    // Removal drops the parent's reference, so this extra one guarantees that the probe lives
    // until it is added again. Passing false skips the cleanup, and a listener left over from the
    // first entry would show up as a count of 2.
    m->retain();
    m->removeFromParentAndCleanup(false);
    scene->addChild(m);
    m->release();
    input()->touchBegan(0, {10, 10});
    input()->keyReleased(engine::KeyCode::Back);
    EXPECT_EQ(m->began, 1);
    EXPECT_EQ(m->backs, 1);
}

TEST_F(MediatorTest, NodeReferencesDoNotOwnAndReadEmptyOnceGone) {
    ProbeMediator* m = ProbeMediator::create(true);
    // Without this reference the drain further down would destroy the probe along with the node.
    m->retain();
    EXPECT_EQ(m->getReaderNode(), nullptr);
    EXPECT_EQ(m->getCallBackNode(), nullptr);
    EXPECT_EQ(m->getClickNode(), nullptr);
    engine::Node* node = engine::Node::create();
    m->setClickNode(node);
    m->setReaderNode(node);
    m->setCallBackNode(node);
    EXPECT_EQ(m->getClickNode(), node);
    // The node has no parent and no owner but the pool, so the drain destroys it. All three
    // getters must then read null instead of returning a stale address.
    engine::AutoreleasePool::drain();
    EXPECT_EQ(m->getClickNode(), nullptr);
    EXPECT_EQ(m->getReaderNode(), nullptr);
    EXPECT_EQ(m->getCallBackNode(), nullptr);
    m->release();
}

}  // namespace
