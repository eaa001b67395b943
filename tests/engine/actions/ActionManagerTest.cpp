// The action manager: tags and counts, changes made by call-backs during an update, targets
// leaving the tree, pausing and lifetimes.
#include <gtest/gtest.h>

#include "ActionFixture.h"
#include "engine/core/RefPtr.h"

using namespace engine;
using actiontest::ActionTest;
using actiontest::Events;
using actiontest::logHas;

namespace {

// An action that calls back on every step for ever.
RepeatForever* everyStep(std::function<void()> f) {
    return RepeatForever::create(Sequence::create(CallFunc::create(std::move(f))));
}

Action* tagged(Action* action, int tag) {
    action->setTag(tag);
    return action;
}

}  // namespace

using ActionManagerTest = ActionTest;

TEST_F(ActionManagerTest, TagsFindAndStopTheRightActions) {
    Node* node = addNode();
    Node* other = addNode("other");
    Action* a = node->runAction(tagged(DelayTime::create(1.f), 1));
    Action* b = node->runAction(tagged(DelayTime::create(1.f), 2));
    Action* c = node->runAction(tagged(MoveBy::create(0.1f, Vec2(1, 0)), 1));
    Action* d = node->runAction(DelayTime::create(1.f));
    Action* e = node->runAction(tagged(DelayTime::create(1.f), 2));
    other->runAction(tagged(DelayTime::create(1.f), 1));
    EXPECT_EQ(node->getNumberOfRunningActions(), 5u);
    EXPECT_EQ(manager()->totalActionCount(), 6u);
    EXPECT_EQ(node->getActionByTag(1), a);
    EXPECT_EQ(node->getActionByTag(2), b);
    EXPECT_EQ(node->getActionByTag(7), nullptr);

    node->stopActionByTag(1);  // the first with the tag only
    EXPECT_EQ(node->getActionByTag(1), c);
    EXPECT_EQ(node->getNumberOfRunningActions(), 4u);
    EXPECT_EQ(a->getTarget(), nullptr);  // stopped

    node->stopAllActionsByTag(2);
    EXPECT_EQ(node->getActionByTag(2), nullptr);
    EXPECT_EQ(b->getTarget(), nullptr);
    EXPECT_EQ(e->getTarget(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);

    node->stopAction(d);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);  // untouched by the node's removals

    steps(6);  // c ends
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    EXPECT_EQ(manager()->totalActionCount(), 1u);
}

TEST_F(ActionManagerTest, MisuseIsLoggedAndIgnored) {
    Node* node = addNode("hero");
    Action* move = node->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    node->runAction(move);  // already running
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(logHas("already running (node \"hero\")"));

    EXPECT_EQ(node->runAction(nullptr), nullptr);
    manager()->addAction(DelayTime::create(1.f), nullptr, false);
    EXPECT_EQ(manager()->totalActionCount(), 1u);
    EXPECT_TRUE(logHas("ActionManager::addAction: null target"));

    EXPECT_EQ(node->getActionByTag(Action::kInvalidTag), nullptr);
    EXPECT_TRUE(logHas("getActionByTag: the invalid tag -1"));

    steps(30);  // the doubled add did not make the move run twice as fast
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
}

TEST_F(ActionManagerTest, CallBacksThatAddAndRemoveActionsDuringAnUpdate) {
    Node* a = addNode("a");
    Node* b = addNode("b");
    Events events;
    auto note = [&](const std::string& what) {
        events.push_back(what + "@" + std::to_string(stepNow()));
    };

    // a runs, in order: x, y (the meddler), z; b runs w. Every step each logs its name.
    Action* x = a->runAction(everyStep([&] { note("x"); }));
    Action* y = nullptr;
    y = a->runAction(everyStep([&] {
        note("y");
        if (stepNow() != 2) return;
        a->stopAction(x);        // already stepped this update: z must not be skipped
        a->stopActionByTag(30);  // z, later in this update: must not step
        b->stopAllActions();     // a later target: w must not step
        a->runAction(everyStep([&] { note("a-new"); }));  // first step on the next update
        b->runAction(everyStep([&] { note("b-new"); }));
        a->stopAction(y);  // itself, while it runs
    }));
    a->runAction(tagged(everyStep([&] { note("z"); }), 30));
    b->runAction(everyStep([&] { note("w"); }));

    steps(1);
    EXPECT_EQ(events, (Events{"x@1", "y@1", "z@1", "w@1"}));
    events.clear();
    steps(1);
    EXPECT_EQ(events, (Events{"x@2", "y@2"}));
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    events.clear();
    steps(2);
    EXPECT_EQ(events, (Events{"a-new@3", "b-new@3", "a-new@4", "b-new@4"}));
    EXPECT_EQ(manager()->totalActionCount(), 2u);
}

TEST_F(ActionManagerTest, ACallBackAddingToAnEarlierStepsNothingExtra) {
    // b's call-back gives a (already stepped) and b (being stepped) new actions: each runs once
    // per update from the next one on.
    Node* a = addNode("a");
    Node* b = addNode("b");
    int aCalls = 0, bCalls = 0;
    a->runAction(DelayTime::create(10.f));
    b->runAction(Sequence::create(CallFunc::create([&] {
        a->runAction(everyStep([&] { ++aCalls; }));
        b->runAction(everyStep([&] { ++bCalls; }));
    })));
    steps(1);
    EXPECT_EQ(aCalls, 0);
    EXPECT_EQ(bCalls, 0);
    steps(3);
    EXPECT_EQ(aCalls, 3);
    EXPECT_EQ(bCalls, 3);
}

TEST_F(ActionManagerTest, ACallBackStoppingItsOwnSequenceEndsIt) {
    Node* node = addNode();
    node->setPosition(0, 0);
    int after = 0;
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     MoveTo::create(0.1f, Vec2(100, 0)),
                                     CallFunc::create([&] { ++after; })));
    steps(10);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(after, 0);
    EXPECT_EQ(manager()->totalActionCount(), 0u);
}

TEST_F(ActionManagerTest, ACallBackRestartingItsOwnSequenceStartsItAfresh) {
    Node* node = addNode();
    std::vector<unsigned> starts, ends;
    Sequence* seq = nullptr;
    seq = Sequence::create(CallFunc::create([&] {
                               starts.push_back(stepNow());
                               if (starts.size() < 3) {
                                   node->stopAction(seq);
                                   node->runAction(seq);
                               }
                           }),
                           CallFunc::create([&] { ends.push_back(stepNow()); }));
    node->runAction(seq);
    steps(5);
    // Restarted on steps 1 and 2 (each restart first steps on the next update); the rest of a
    // restarted run is never finished off by the run that restarted it.
    EXPECT_EQ(starts, (std::vector<unsigned>{1, 2, 3}));
    EXPECT_EQ(ends, (std::vector<unsigned>{3}));
}

TEST_F(ActionManagerTest, RemovingTheTargetFromItsParentStopsItsActions) {
    Node* node = addNode();
    node->setPosition(0, 0);
    Node* child = Node::create();
    node->addChild(child);
    child->runAction(RotateBy::create(1.f, 90.f));
    node->runAction(MoveTo::create(1.f, Vec2(60, 0)));
    WeakPtr<Node> weak(node);
    steps(10);
    node->removeFromParent();
    EXPECT_EQ(manager()->totalActionCount(), 0u);  // the child's too (cleanup goes down the tree)
    AutoreleasePool::drain();
    EXPECT_FALSE(weak);  // nothing kept it
    steps(60);
}

TEST_F(ActionManagerTest, ACallBackRemovingAnotherNodeFromTheTreeDuringAnUpdate) {
    Node* remover = addNode("remover");
    Node* victim = addNode("victim");
    Node* kid = Node::create();
    victim->addChild(kid);
    int victimSteps = 0, kidSteps = 0;
    remover->runAction(Sequence::create(DelayTime::create(2.f / 60.f),
                                        CallFunc::create([&] { victim->removeFromParent(); })));
    victim->runAction(everyStep([&] { ++victimSteps; }));
    kid->runAction(everyStep([&] {
        ++kidSteps;
        kid->setPosition(kid->getPosition() + Vec2(1, 0));  // touches the node: must be alive
    }));
    WeakPtr<Node> weakVictim(victim), weakKid(kid);
    steps(2);
    EXPECT_EQ(victimSteps, 1);  // removed during step 2, before its turn in that update
    EXPECT_EQ(kidSteps, 1);
    EXPECT_FALSE(weakVictim);
    EXPECT_FALSE(weakKid);
    EXPECT_EQ(manager()->totalActionCount(), 0u);
}

TEST_F(ActionManagerTest, RemoveSelfTakesTheNodeOutAndEndsTheSequence) {
    Node* node = addNode();
    WeakPtr<Node> weak(node);
    int after = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&] { ++after; })));
    steps(5);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    steps(1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_FALSE(weak);  // freed at the end of the step
    EXPECT_EQ(after, 0);
    EXPECT_EQ(manager()->totalActionCount(), 0u);
}

TEST_F(ActionManagerTest, RunningActionsKeepAnOrphanNodeAlive) {
    Node* node = Node::create();
    WeakPtr<Node> weak(node);
    manager()->addAction(MoveBy::create(0.1f, Vec2(10, 0)), node, false);
    AutoreleasePool::drain();
    ASSERT_TRUE(weak);
    steps(5);
    ASSERT_TRUE(weak);
    EXPECT_NEAR(weak->getPositionX(), 25.f / 3.f, 1e-3f);
    steps(1);
    EXPECT_FALSE(weak);  // the last action ended and the manager let go
}

TEST_F(ActionManagerTest, ANodeOffStageKeepsItsActionsWithoutSteppingThem) {
    RefPtr<Node> keep(Node::create());
    Node* node = keep.get();
    node->setPosition(0, 0);
    node->runAction(MoveTo::create(0.1f, Vec2(60, 0)));
    steps(10);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    scene()->addChild(node);
    steps(3);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);

    // Leaving without cleanup pauses; coming back resumes where it was.
    node->removeFromParentAndCleanup(false);
    steps(10);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene()->addChild(node);
    steps(2);
    EXPECT_LT(node->getPositionX(), 60.f);
    steps(1);
    EXPECT_EQ(node->getPositionX(), 60.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, PausingFromACallBackHoldsTheRestOfTheTargetsActions) {
    Node* node = addNode();
    int first = 0, second = 0;
    node->runAction(Sequence::create(CallFunc::create([&] {
        ++first;
        manager()->pauseTarget(node);
    })));
    node->runAction(everyStep([&] { ++second; }));
    steps(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    manager()->resumeTarget(node);
    steps(2);
    EXPECT_EQ(second, 2);
}

TEST_F(ActionManagerTest, TearingDownTheDirectorReleasesEverything) {
    const size_t before = Node::liveCount();
    Node* node = addNode();
    for (int i = 0; i < 5; ++i) {
        Node* child = Node::create();
        node->addChild(child);
        child->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5f, 1.2f), ScaleTo::create(0.5f, 1.f))));
    }
    Node* orphan = Node::create();
    manager()->addAction(RepeatForever::create(RotateBy::create(1.f, 360.f)), orphan, false);
    steps(20);
    Director::reset();
    EXPECT_EQ(Node::liveCount(), before - 1);  // the scene of this test is gone too
}
