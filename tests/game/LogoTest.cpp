// Launch: the logo covers the window for 1.5 s, then the title screen takes over.
#include <gtest/gtest.h>

#include <fstream>

#include "GameFixture.h"
#include "app/GameBoot.h"
#include "app/Runner.h"
#include "app/Script.h"
#include "engine/app/Frontend.h"
#include "engine/input/EventDispatcher.h"
#include "shell/LogoMediator.h"
#include "shell/StartScene.h"

namespace {

using gametest::GameTest;

// A title scene cut down to one sprite; its picture name is how the tests recognise the title in a
// dump.
const char* kTitleBackground = R"({
  "format": "salon-scene", "version": 1,
  "root": {"kind": "node", "name": "bg_start", "size": [768, 1024],
           "children": [{"kind": "sprite", "name": "sky", "picture": "bg_start.png",
                         "position": [384, 512]}]}
})";

// Every picture named anywhere in a dumped tree.
void picturesIn(const nlohmann::json& node, std::vector<std::string>& out) {
    // A null node ends the walk. Any other must carry both "picture" and "children", because
    // operator[] on a const json object requires the key to exist.
    if (node.is_null()) return;
    if (node["picture"].is_string()) out.push_back(node["picture"]);
    for (const nlohmann::json& child : node["children"]) picturesIn(child, out);
}

// Searches the scene part of the dump only, so a picture name that appears in the log does not
// count.
bool showsPicture(const nlohmann::json& dump, const std::string& picture) {
    std::vector<std::string> pictures;
    picturesIn(dump["scene"], pictures);
    return std::find(pictures.begin(), pictures.end(), picture) != pictures.end();
}

class LogoTest : public GameTest {
  protected:
    // The output folder lies inside the scratch folder, so the dumps are deleted with it.
    void SetUp() override {
        GameTest::SetUp();
        writePicture("Default.png", 64, 96);
        writePicture("bg_start.png", 16, 16);
        writeFile("bg_start.csb", kTitleBackground);
        out = assets + "/out";
    }
    // Boots the game headless and plays a script through the runner, as build/salon does.
    void play(const std::string& text) {
        // The boot hands over the dump and host event hooks that the runner needs for those script
        // commands. A failed ASSERT leaves only this helper, and the calling test runs on.
        GameBoot boot = startHeadlessGame(out);
        ASSERT_TRUE(boot.launched);
        runner::ParseError parseError;
        std::optional<runner::Script> script = runner::parseScript(text, parseError);
        ASSERT_TRUE(script) << parseError.message;
        runner::RunnerOptions options;
        options.outDir = out;
        options.dump = boot.dump;
        options.hostEvent = boot.hostEvent;
        engine::HeadlessFrontend frontend;
        runner::Runner r(frontend, options);
        std::string error;
        ASSERT_TRUE(r.play(*script, error)) << error;
    }
    // Exceptions are switched off, so a missing or broken dump comes back as a discarded value
    // that the caller can test.
    nlohmann::json dump(const std::string& name) {
        std::ifstream in(out + "/" + name + ".json");
        return nlohmann::json::parse(in, nullptr, false);
    }
    std::string out;
};

// The dumps are taken at 1.4 s and 1.6 s, on either side of the change at 1.5 s. Each checks both
// pictures, so the logo and the title may not be up together.
TEST_F(LogoTest, LogoShowsForOneAndAHalfSecondsThenTheTitle) {
    play("wait 1.4\ndump before\nwait 0.2\ndump after\n");
    nlohmann::json before = dump("before"), after = dump("after");
    ASSERT_FALSE(before.is_discarded());
    ASSERT_FALSE(after.is_discarded());
    EXPECT_TRUE(showsPicture(before, "Default.png"));
    EXPECT_FALSE(showsPicture(before, "bg_start.png"));
    EXPECT_FALSE(showsPicture(after, "Default.png"));
    EXPECT_TRUE(showsPicture(after, "bg_start.png"));

    // The banner is hidden at launch, before the first tick.
    const nlohmann::json& calls = before["host"];
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0]["method"], "hideAdmobJNI");
    EXPECT_EQ(calls[0]["t"], 0.0);
    EXPECT_EQ(calls[0]["class"], kHostUtilityClass);

    auto& lines = before["log"];
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Default.png"), lines.end());
    EXPECT_EQ(before["game"]["hairIndex"], 5);
    EXPECT_FALSE(StartScene::_isNoStart) << "the title knows it was reached from the logo";
}

// The key comes at 0.5 s, well inside the logo, and the dump at 1.6 s, when the title must be up
// as usual. showMessage is what ADManager::showAlert sends, so its absence shows that the key
// raised no alert.
TEST_F(LogoTest, BackKeyDuringTheLogoDoesNothing) {
    play("wait 0.5\nkey back\nwait 1.1\ndump after\n");
    nlohmann::json after = dump("after");
    EXPECT_TRUE(showsPicture(after, "bg_start.png"));
    for (const nlohmann::json& call : after["host"]) EXPECT_NE(call["method"], "showMessage");
}

// The scene is run directly, without the boot or a script, so the count is that of the logo scene
// alone.
TEST_F(LogoTest, LogoListensToNothing) {
    director()->runWithScene(LogoMediator::createScene());
    EXPECT_EQ(director()->getEventDispatcher()->listenerCount(), 0u);
}

struct LogoScaleCase {
    float w, h, scale;
};

// The reference here is 640 x 960. For 768 x 1024 the ratios are 1.2 and about 1.07, and the
// larger wins; for 768 x 1280 they are 1.2 and 4/3, so the height decides. The smaller ratio would
// leave part of the window bare.
TEST_F(LogoTest, LogoCoversTheWindowWithTheLargerFactor) {
    const LogoScaleCase cases[] = {
        {640, 960, 1.f},        {768, 1024, 1.2f}, {1536, 2048, 2.4f}, {1000, 1000, 1000.f / 640.f},
        {768, 1280, 4.f / 3.f},
    };
    for (const LogoScaleCase& c : cases) {
        setWindow(c.w, c.h);
        engine::Scene* scene = LogoMediator::createScene();
        director()->runWithScene(scene);
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        engine::Node* layer = scene->getChildren()[0];
        ASSERT_EQ(layer->getChildrenCount(), 1u);
        engine::Node* logo = layer->getChildren()[0];
        EXPECT_FLOAT_EQ(logo->getScale(), c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(logo->getPosition(), engine::Vec2(c.w * 0.5f, c.h * 0.5f));
        // Each case starts from a fresh director, which is why the window size is set again at the
        // top of the loop.
        engine::Director::reset();
    }
}

// No runner is needed: the boot alone sets 60 frames a second, and the two calls stop and restart
// the director's animation.
TEST_F(LogoTest, BackgroundAndForegroundHoldAndRestartTheFrameLoop) {
    GameBoot boot = startHeadlessGame(out);
    ASSERT_TRUE(boot.launched);
    EXPECT_FLOAT_EQ(director()->getAnimationInterval(), 1.f / 60.f);
    gameDidEnterBackground();
    EXPECT_FALSE(director()->isAnimating());
    gameWillEnterForeground();
    EXPECT_TRUE(director()->isAnimating());
}

}  // namespace
