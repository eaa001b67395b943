// A running scene, nodes on it, and the step number as the fixed clock sees it.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

namespace actiontest {

using testsupport::kStep;

// True when some engine log line contains the text.
inline bool logHas(const std::string& text) {
    for (const std::string& line : engine::logLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// "name@step": what a call-back saw and when.
using Events = std::vector<std::string>;

class ActionTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runScene();
    }
    engine::Scene* scene() { return scene_; }
    engine::ActionManager* manager() { return director()->getActionManager(); }
    // A node on the running scene, so its actions step.
    engine::Node* addNode(const std::string& name = "node") {
        engine::Node* node = engine::Node::create();
        node->setName(name);
        scene_->addChild(node);
        return node;
    }
    // The number of the step being run (1 for the first tick), as a call-back sees it.
    unsigned stepNow() { return director()->getTickCount() + 1; }
    // A call-back that records "name@step".
    engine::CallFunc* record(Events& events, const std::string& name) {
        return engine::CallFunc::create(
            [this, &events, name] { events.push_back(name + "@" + std::to_string(stepNow())); });
    }
    // Steps until the node runs no action (at most `limit` steps); returns the steps taken.
    int stepsUntilIdle(const engine::Node* node, int limit = 1000) {
        int n = 0;
        while (node->getNumberOfRunningActions() > 0 && n < limit) {
            steps(1);
            ++n;
        }
        return n;
    }

  private:
    engine::Scene* scene_ = nullptr;
};

}  // namespace actiontest
