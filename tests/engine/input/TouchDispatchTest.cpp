/*
 * Sends touches and keys straight into the event dispatcher and checks which listeners hear them,
 * and in what order. Each listener hangs on one of two overlapping layers and writes its name and
 * the phase to a shared log. Its answer to the first phase decides whether it gets the later ones,
 * and its swallow flag whether the layers below are asked at all. Removing a node or replacing the
 * scene during a touch is covered too.
 */
#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Two full-window layers; "top" is drawn over "bottom".
class TouchDispatch : public testsupport::EngineTest {
  protected:
    // The base class has to be set up first, since runScene() builds on it. The z orders 0 and 1
    // put top above bottom.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        bottom = Layer::create();
        top = Layer::create();
        scene->addChild(bottom, 0);
        scene->addChild(top, 1);
    }
    // Adds a logging listener to node. claims is what the began handler returns; swallow matters
    // only for a touch the listener claims. The lambdas copy the name but reach the log through
    // this, so they must not be called after the fixture is gone.
    TouchListener* listen(Node* node, const std::string& name, bool claims, bool swallow) {
        TouchListener* l = TouchListener::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + " began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        input()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    EventDispatcher* input() { return director()->getEventDispatcher(); }
    // One finger, id 0, through a whole touch: down, a move of 10 to the right, and up at the same
    // place.
    void touch() {
        input()->touchBegan(0, Vec2(10, 10));
        input()->touchMoved(0, Vec2(20, 10));
        input()->touchEnded(0, Vec2(20, 10));
    }

    Scene* scene = nullptr;
    Layer* bottom = nullptr;
    Layer* top = nullptr;
    std::vector<std::string> log;
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(TouchDispatch, TopLayerIsAskedFirstAndASwallowedTouchStopsThere) {
    listen(bottom, "bottom", true, true);
    listen(top, "top", true, true);
    touch();
    EXPECT_EQ(log, (V{"top began", "top moved", "top ended"}));
}

TEST_F(TouchDispatch, WithoutSwallowingBothClaimantsGetEveryPhase) {
    listen(bottom, "bottom", true, false);
    listen(top, "top", true, false);
    touch();
    EXPECT_EQ(log, (V{"top began", "bottom began", "top moved", "bottom moved", "top ended",
                      "bottom ended"}));
}

// The top listener has swallowing switched on but refuses the touch, so the flag has no effect and
// the layer below is asked.
TEST_F(TouchDispatch, ATouchNotClaimedFallsThroughAndItsLaterPhasesGoToTheClaimantOnly) {
    listen(bottom, "bottom", true, true);
    listen(top, "top", false, true);
    touch();
    EXPECT_EQ(log, (V{"top began", "bottom began", "bottom moved", "bottom ended"}));
}

TEST_F(TouchDispatch, ZOrderChangeReordersListeners) {
    listen(bottom, "bottom", true, true);
    listen(top, "top", true, true);
    // 5 is above top's 1, and the change comes after both listeners were added, so the order
    // cannot be the one fixed at registration.
    bottom->setLocalZOrder(5);
    touch();
    EXPECT_EQ(log.front(), "bottom began");
}

TEST_F(TouchDispatch, AListenerGoesAwayWithItsNode) {
    listen(bottom, "bottom", true, true);
    listen(top, "top", true, true);
    top->removeFromParent();
    // The pool may still hold a reference from create(), so removal alone need not destroy the
    // layer.
    AutoreleasePool::drain();  // the top layer is destroyed now
    touch();
    EXPECT_EQ(log, (V{"bottom began", "bottom moved", "bottom ended"}));
    EXPECT_EQ(input()->listenerCount(), 1u);
}

TEST_F(TouchDispatch, ANodeRemovedMidTouchHearsNoMoreOfIt) {
    listen(top, "top", true, true);
    input()->touchBegan(0, Vec2(10, 10));
    // The pool is not drained here, unlike in the test above: leaving the scene is enough to end
    // delivery, and not even a cancel is logged.
    top->removeFromParent();
    input()->touchEnded(0, Vec2(10, 10));
    EXPECT_EQ(log, (V{"top began"}));
}

TEST_F(TouchDispatch, ReplacingTheSceneCancelsATouchInProgress) {
    listen(top, "top", true, true);
    input()->touchBegan(0, Vec2(10, 10));
    // No event is being delivered at this point, so the scene changes at once and the cancel is in
    // the log when the call returns.
    director()->replaceScene(Scene::create());
    EXPECT_EQ(log, (V{"top began", "top cancelled"}));
}

TEST_F(TouchDispatch, TheBackKeyReachesKeyboardListenersWithCodeSix) {
    std::vector<int> keys;
    KeyboardListener* k = KeyboardListener::create();
    // Only the release has a handler, so the press before it adds nothing and one code is
    // recorded.
    k->onKeyReleased = [&](KeyCode code, Event*) { keys.push_back(static_cast<int>(code)); };
    input()->addEventListenerWithSceneGraphPriority(k, top);
    input()->keyPressed(KeyCode::Back);
    input()->keyReleased(KeyCode::Back);
    EXPECT_EQ(keys, (std::vector<int>{6}));
}

TEST_F(TouchDispatch, ASceneReplacedFromAHandlerChangesOnlyAfterTheEventIsDelivered) {
    // A strong pointer would itself keep the layer alive and make the check inside the handler
    // meaningless.
    WeakPtr<Layer> weakTop(top);
    TouchListener* l = listen(top, "top", true, false);
    listen(bottom, "bottom", true, false);
    // Takes the place of the handler set by listen(). It returns true, so the touch is claimed and
    // has something to cancel when the scene goes.
    l->onTouchBegan = [this, weakTop](Touch*, Event*) {
        log.push_back("top began");
        director()->replaceScene(Scene::create());
        EXPECT_TRUE(weakTop);  // still alive while its handler runs
        EXPECT_EQ(director()->getRunningScene(), scene);
        return true;
    };
    input()->touchBegan(0, Vec2(10, 10));
    // Only addresses are compared. The new scene was made while the old one was alive, so the two
    // differ even if the old one has been freed since.
    EXPECT_NE(director()->getRunningScene(), scene);
    // The rest of the phase still reached the layer below, and the new scene cancelled the touch.
    EXPECT_EQ(log, (V{"top began", "bottom began", "top cancelled", "bottom cancelled"}));
}
