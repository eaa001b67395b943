// Every generated scene file loads with the engine's own reader without a single complaint and
// draws something on its own. Each one is rendered to build/scene-previews/NAME.png, so the
// layouts can be looked at without playing the game.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/SceneReader.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TextureCache.h"
#include "support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// With the error code a missing folder yields an empty list instead of an exception, and the count
// check in the test reports it. Directory order is unspecified, so the names are sorted to keep
// runs alike.
std::vector<std::string> sceneFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(SALON_BUILD_DIR "/assets", ec))
        if (entry.path().extension() == ".csb") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SceneRender : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        TextureCache::instance().removeAll();
        TextureCache::instance().setAssetRoot(SALON_BUILD_DIR "/assets");
    }
    void TearDown() override {
        TextureCache::instance().removeAll();
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(SceneRender, EverySceneFileLoadsCleanlyAndDrawsSomething) {
    std::vector<std::string> names = sceneFiles();
    // Without a minimum, an empty folder would skip the loop and pass.
    ASSERT_GE(names.size(), 15u) << "the generated folder looks incomplete";
    fs::create_directories(SALON_BUILD_DIR "/scene-previews");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Emptied for each scene, so a complaint found below belongs to the file named in the
        // trace.
        clearLog();
        Scene* scene = runScene();
        Node* root = readSceneFile(name);
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        EXPECT_TRUE(logLines().empty()) << logLines().front();

        RenderTarget* target = RenderTarget::create(768, 1024);
        // Starts fully transparent, so a pixel with non-zero alpha was painted by the scene.
        target->clear(Color4B(0, 0, 0, 0));
        target->drawNode(root);
        Image picture = target->toImage();
        size_t painted = 0;
        // Looks at every fourth pixel both ways, 192 x 256 samples; something smaller than 4 x 4
        // can slip between them.
        for (int y = 0; y < picture.height(); y += 4)
            for (int x = 0; x < picture.width(); x += 4) painted += picture.pixel(x, y)[3] != 0;
        EXPECT_GT(painted, 0u) << "nothing visible";
        std::string error;
        EXPECT_TRUE(target->saveToFile(SALON_BUILD_DIR "/scene-previews/" + name + ".png", &error))
            << error;
        // Swaps in an empty scene and drains the pool before the next file, so the finished scene
        // isn't still the running one when the next pass starts.
        director()->replaceScene(Scene::create());
        AutoreleasePool::drain();
    }
}
