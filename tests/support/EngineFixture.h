// A fresh director per test, a window of 768 x 1024 points and a fixed 1/60 s clock.
#pragma once

#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/app/MainThreadQueue.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"

namespace testsupport {

constexpr float kStep = 1.f / 60.f;

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::reset();
        // What an earlier test posted and never ticked for is not this test's.
        engine::MainThreadQueue::process().discardPending();
        engine::Director::getInstance()->setWinSize(engine::Size(768, 1024));
        engine::clearLog();
    }
    void TearDown() override { engine::Director::reset(); }

    engine::Director* director() { return engine::Director::getInstance(); }
    // Runs a new empty scene and returns it.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        return scene;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) director()->tick(kStep);
    }
};

}  // namespace testsupport
