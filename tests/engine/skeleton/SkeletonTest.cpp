/*
 * Tests the reading of skeleton JSON and atlas text, then playback and drawing of the result. The
 * loader tests take the sample files as strings, change them in memory and parse the atlas first,
 * because the skeleton is read against it. The SkeletonPlayer tests put a node made from the same
 * files on the running scene, start an animation and advance it with steps(), where 60 steps make
 * one second. The completion listener collects loop numbers in loops, and poses are compared with
 * coordinates worked out by hand.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Atlas.h"
#include "engine/io/SkeletonData.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/SkeletonAnimation.h"
#include "support/EngineFixture.h"

using namespace engine;
using nlohmann::json;
using testsupport::EngineTest;

namespace {

const std::string kDir = std::string(SALON_TEST_DATA) + "/skeleton/";

std::string readText(const std::string& path) {
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string and no error of its own.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string figureJson() {
    return readText(kDir + "figure.json");
}
std::string figureAtlas() {
    return readText(kDir + "figure.atlas");
}

// Parses both texts without pictures; returns the first error, empty on success.
std::string loadError(const std::string& jsonText, const std::string& atlasText) {
    std::string error;
    // The names passed along with the texts come back at the start of an error line. An atlas
    // error returns at once, so a fault in the JSON shows only with an atlas that parses.
    auto atlas = Atlas::parse(atlasText, "figure.atlas", "", false, &error);
    if (!atlas) return error;
    auto data = SkeletonData::parse(jsonText, "figure.json", atlas, 1.f, &error);
    return data ? std::string() : error;
}

void expectOneLineNaming(const std::string& error, const std::string& file,
                         const std::string& context) {
    EXPECT_EQ(error.rfind(file + ":", 0), 0u) << context << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << context << ": " << error;
}

void expectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

}  // namespace

TEST(SkeletonFiles, BadInputGivesOneClearLine) {
    // A null edit leaves the JSON alone and an empty atlas string means the good one, which is why
    // the empty-atlas case passes a lone newline.
    struct Case {
        const char* name;
        std::function<void(json&)> edit;  // applied to the good skeleton
        std::string atlas;                // empty: the good atlas
        std::string expected;             // part of the error
    };
    // Forty bones, each after the first the child of the one before. b0 to b31 make 32, the
    // longest chain allowed, so b32 is the first to be refused.
    const std::string chain = [] {
        json bones = json::array({{{"name", "b0"}}});
        for (int i = 1; i < 40; ++i)
            bones.push_back(
                {{"name", "b" + std::to_string(i)}, {"parent", "b" + std::to_string(i - 1)}});
        return bones.dump();
    }();
    // Each case spoils one file only, so the error can be tied to that file. In the page-bounds
    // case the region starts at x 14 and is 4 wide, ending at 18 on a page 16 wide.
    const Case cases[] = {
        {"region the atlas lacks",
         [](json& j) { j["skins"]["default"]["plainSlot"]["plain"]["name"] = "hat"; }, "",
         "slot \"plainSlot\" attachment \"plain\" names region \"hat\" that figure.atlas lacks"},
        {"empty atlas", nullptr, "\n", "figure.atlas: the atlas has no regions"},
        {"atlas with a page and no regions", nullptr, "\r\npage.png\r\nsize: 4, 4\r\n",
         "figure.atlas: the atlas has no regions"},
        {"slot name with a slash", [](json& j) { j["slots"][0]["name"] = "hand/left"; }, "",
         "a slot \"hand/left\": names may not contain \"/\""},
        {"bone name with a slash", [](json& j) { j["bones"][2]["name"] = "arm/upper"; }, "",
         "a bone \"arm/upper\": names may not contain \"/\""},
        {"no header", [](json& j) { j.erase("skeleton"); }, "", "not a salon-skeleton file"},
        {"another layout",
         [](json& j) {
             j["skeleton"] = {{"hash", "x"}, {"spine", "3.8"}};
         },
         "", "not a salon-skeleton file"},
        {"another format", [](json& j) { j["skeleton"]["format"] = "bones-json"; }, "",
         "not a salon-skeleton file"},
        {"newer version", [](json& j) { j["skeleton"]["version"] = 2; }, "",
         "salon-skeleton version 2 is not supported (this build reads version 1)"},
        {"parent not listed before", [](json& j) { j["bones"][1]["parent"] = "arm"; }, "",
         "bone \"body\": parent \"arm\" is not a bone listed before it"},
        {"too deep", [&](json& j) { j["bones"] = json::parse(chain); }, "",
         "bone \"b32\" ends a chain of more than 32 bones from its root"},
        {"too many bones",
         [](json& j) {
             for (int i = 0; i < 300; ++i)
                 j["bones"].push_back({{"name", "extra" + std::to_string(i)}});
         },
         "", "more than 256 bones"},
        {"slot on a missing bone", [](json& j) { j["slots"][1]["bone"] = "ghost"; }, "",
         "slot \"turnedSlot\": bone \"ghost\" does not exist"},
        {"mesh attachment",
         [](json& j) { j["skins"]["default"]["plainSlot"]["plain"]["type"] = "mesh"; }, "",
         "type \"mesh\" is not supported"},
        {"keys out of order",
         [](json& j) { j["animations"]["animation"]["bones"]["arm"]["rotate"][1]["time"] = 0; }, "",
         "key times must increase"},
        {"bezier curve",
         [](json& j) { j["animations"]["wave"]["bones"]["body"]["rotate"][0]["curve"] = "bezier"; },
         "", "curve must be \"linear\" or \"stepped\""},
        {"misspelt key", [](json& j) { j["bones"][1]["rotaton"] = 3; }, "",
         "bone \"body\": unknown key \"rotaton\""},
        {"setup attachment not in the skin",
         [](json& j) { j["slots"][0]["attachment"] = "sleeve"; }, "",
         "slot \"plainSlot\": its attachment \"sleeve\" is not in the default skin"},
        {"atlas key before a page", nullptr, "size: 4, 4\npage.png\n",
         "figure.atlas:1: \"size:\" comes before any page name"},
        {"atlas region outside its page", nullptr,
         "figure.png\nsize: 16, 8\nplain\nxy: 14, 0\nsize: 4, 2\n",
         "figure.atlas:3: region \"plain\" lies outside its page"},
        {"atlas bad rotate", nullptr, "figure.png\nplain\nrotate: maybe\n",
         "rotate must be true or false"},
        {"atlas region without xy", nullptr, "figure.png\nplain\nsize: 4, 2\n",
         "figure.atlas:2: region \"plain\" has no xy:"},
        {"atlas unknown key", nullptr,
         "figure.png\nplain\nxy: 0, 0\nsize: 4, 2\nsplit: 1, 1, 1, 1\n", "unknown key \"split:\""},
    };
    json good = json::parse(figureJson());
    // An assertion that stops the test: if the sample itself failed to load, the cases below would
    // prove nothing.
    ASSERT_EQ(loadError(good.dump(), figureAtlas()), "") << "the sample itself loads";
    for (const Case& c : cases) {
        json doc = good;
        if (c.edit) c.edit(doc);
        std::string error = loadError(doc.dump(), c.atlas.empty() ? figureAtlas() : c.atlas);
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << c.name << ": got \"" << error << "\"";
        expectOneLineNaming(error, c.atlas.empty() ? "figure.json" : "figure.atlas", c.name);
    }
}

TEST(SkeletonFiles, NotJsonOrTooDeeplyNested) {
    // The brackets balance, so this is well-formed JSON; what is wrong with it is a depth of 200
    // against a limit of 32.
    std::string deep(200, '[');
    deep += std::string(200, ']');
    for (const std::string& text : {std::string("{\"skeleton\": "), std::string("garbage"), deep}) {
        std::string error = loadError(text, figureAtlas());
        expectOneLineNaming(error, "figure.json", text.substr(0, 20));
        EXPECT_TRUE(error.find("not valid JSON") != std::string::npos ||
                    error.find("nest deeper than 32") != std::string::npos)
            << error;
    }
}

TEST(SkeletonFiles, CrlfAndALeadingBlankLineAreFineInAnAtlas) {
    std::string text = figureAtlas();
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string error;
    auto atlas = Atlas::parse("\r\n" + crlf, "figure.atlas", "", false, &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->regions().size(), 2u);
    // The picture is 4 wide and 2 high, but it lies on its side in the page and takes up 2 x 4
    // there.
    const AtlasRegion* turned = atlas->findRegion("turned");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->rotated);
    EXPECT_EQ(turned->pageRect().w, 2) << "a turned region covers height x width texels";
    EXPECT_EQ(turned->pageRect().h, 4);
    EXPECT_EQ(atlas->pages().front().name, "figure.png");
    EXPECT_EQ(atlas->pages().front().width, 16);
}

TEST(SkeletonFiles, TruncatedFilesFailCleanly) {
    const std::string json = figureJson();
    const std::string atlas = figureAtlas();
    // Cut inside the header, a bone, a skin, an animation and just before the last brace.
    size_t lastBrace = json.find_last_of('}');
    // substr(0, at) leaves out the character at the cut, so the last position removes the closing
    // brace. The added 20 and 30 carry the cut past the key and into what follows it.
    for (size_t at : {size_t(1), size_t(40), json.find("\"arm\""), json.find("\"skins\"") + 20,
                      json.find("\"wave\"") + 30, lastBrace}) {
        std::string error = loadError(json.substr(0, at), atlas);
        EXPECT_NE(error, "") << "cut at " << at;
        expectOneLineNaming(error, "figure.json", "cut at " + std::to_string(at));
    }
    // Every cut of the atlas either loads (both regions whole) or names the atlas or what it lacks.
    for (size_t at = 0; at < atlas.size(); ++at) {
        std::string error = loadError(json, atlas.substr(0, at));
        if (error.empty()) continue;
        // A shorter atlas can fail in two ways: its own parser objects, or it parses with a region
        // gone and the skeleton loader reports the name it cannot find.
        bool named = error.rfind("figure.atlas:", 0) == 0 ||
                     (error.rfind("figure.json:", 0) == 0 &&
                      error.find("that figure.atlas lacks") != std::string::npos);
        EXPECT_TRUE(named) << "cut at " << at << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // Cut in the middle of the last region's numbers: a clear complaint about the value.
    size_t xy = atlas.find("xy: 8, 0");
    // xy + 6 keeps "xy: 8,", so the second number is gone while the key and the comma remain.
    EXPECT_NE(loadError(json, atlas.substr(0, xy + 6)).find("xy must be two whole numbers"),
              std::string::npos);
}

class SkeletonPlayer : public EngineTest {
  protected:
    // Places the node at (200, 300) on the running scene and sets the listener before handing it
    // out, so loops sees every completion. The caller still has to start an animation, and may
    // replace the listener.
    SkeletonAnimation* figure() {
        Scene* scene = runScene();
        SkeletonAnimation* node =
            SkeletonAnimation::createWithFiles(kDir + "figure.json", kDir + "figure.atlas", 1.f);
        node->setPosition(200, 300);
        scene->addChild(node);
        node->setCompleteListener([this](int track, int loop) {
            EXPECT_EQ(track, 0);
            loops.push_back(loop);
        });
        return node;
    }
    std::vector<int> loops;
};

TEST_F(SkeletonPlayer, ALoopingAnimationCompletesEveryLoop) {
    SkeletonAnimation* node = figure();
    ASSERT_TRUE(node->isValid());
    ASSERT_TRUE(node->setAnimation(0, "animation", true));  // 1 s long
    steps(59);
    EXPECT_TRUE(loops.empty());
    steps(1);
    EXPECT_EQ(loops, (std::vector<int>{1}));
    // 185 steps in all: completions fall at 60, 120 and 180, and the 5 left over are the track
    // time checked below.
    steps(125);  // 3.08 s in all
    EXPECT_EQ(loops, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(node->getCurrentAnimationName(), "animation");
    EXPECT_NEAR(node->getTrackTime(), 5.f / 60.f, 1e-4f);
}

TEST_F(SkeletonPlayer, AOnceAnimationCompletesOnceAndHoldsItsLastPose) {
    SkeletonAnimation* node = figure();
    node->setAnimation(0, "animation", false);
    // Well past the 1 s length, to show that neither a second completion nor further movement
    // follows: the arm stays at 150 + 60 = 210.
    steps(185);
    EXPECT_EQ(loops, (std::vector<int>{1}));
    EXPECT_TRUE(node->isComplete());
    // At its end the body has moved 60 to the right and the arm is back at 0 degrees.
    expectNear(node->getBoneWorldTransform("arm").apply(Vec2(0, 0)), Vec2(210, 100),
               "arm at the end");
}

TEST_F(SkeletonPlayer, RequeueingFromTheCompletionCallBackPlaysItAgain) {
    SkeletonAnimation* node = figure();
    // Takes the place of the listener set in figure() and changes the queue from inside the
    // callback, while the player is still handling that completion.
    node->setCompleteListener([&](int, int) {
        loops.push_back(1);
        node->addAnimation(0, "animation", false);
    });
    node->addAnimation(0, "animation", false);  // on an empty track it starts at once
    steps(185);
    // Completions at steps 60, 120 and 180 each queue another run, so a fourth is 5 steps in when
    // the test ends.
    EXPECT_EQ(loops.size(), 3u);
    EXPECT_FALSE(node->isComplete());
    EXPECT_NEAR(node->getTrackTime(), 5.f / 60.f, 1e-4f);
}

TEST_F(SkeletonPlayer, AQueuedAnimationStartsAtTheNextCompletion) {
    SkeletonAnimation* node = figure();
    node->setAnimation(0, "animation", true);
    steps(30);
    // Queued at 0.5 s, but the looping animation first plays its current loop to the end at step
    // 60: after 30 + 29 steps the old name still shows, one step later the new one.
    node->addAnimation(0, "wave", false);
    steps(29);
    EXPECT_EQ(node->getCurrentAnimationName(), "animation");
    steps(1);
    EXPECT_EQ(node->getCurrentAnimationName(), "wave");
    EXPECT_EQ(loops, (std::vector<int>{1}));
}

TEST_F(SkeletonPlayer, BoneTransformsAtChosenTimes) {
    SkeletonAnimation* node = figure();
    node->setAnimation(0, "animation", false);
    // Setup pose: body at (100, 100), the arm 50 further along the body's x axis.
    expectNear(node->getBoneWorldTransform("arm").apply(Vec2(0, 0)), Vec2(150, 100), "setup arm");
    steps(15);  // 0.25 s: the arm has turned 45 degrees (0 to 90 over 0.5 s), the body moved 15
    // The arm's origin moves with the body, 150 + 15 = 165. Its tip, 40 along the bone, adds 40 *
    // 0.707 = 28.28 on both axes at 45 degrees: about (193.28, 128.28).
    AffineTransform arm = node->getBoneWorldTransform("arm");
    expectNear(arm.apply(Vec2(0, 0)), Vec2(165, 100), "arm origin");
    float h = 40.f * std::sqrt(0.5f);
    expectNear(arm.apply(Vec2(40, 0)), Vec2(165 + h, 100 + h), "arm tip, turned counter-clockwise");

    // The new animation starts from the setup pose, so the body is back at (100, 100). With scale
    // (1.5, 0.75), the point (10, 10) becomes (15, 7.5) and lands at (115, 107.5).
    node->setAnimation(0, "wave", false);
    steps(15);  // 0.25 s: a stepped rotation still holds 0; the scale is half way to (2, 0.5)
    expectNear(node->getBoneWorldTransform("body").apply(Vec2(10, 10)), Vec2(115, 107.5f),
               "wave at 0.25 s");
    steps(15);  // 0.5 s: rotated 45 degrees, scaled (2, 0.5)
    // Scale applies before rotation: (10, 10) becomes (20, 5), and turning that by 45 degrees
    // gives about (10.61, 17.68) from the bone.
    float c = std::sqrt(0.5f);
    expectNear(node->getBoneWorldTransform("body").apply(Vec2(10, 10)),
               Vec2(100 + 20 * c - 5 * c, 100 + 20 * c + 5 * c), "wave at 0.5 s");
}

TEST_F(SkeletonPlayer, PlainAndTurnedRegionsDrawTheSamePicture) {
    SkeletonAnimation* node = figure();
    ASSERT_TRUE(node->isValid());
    EXPECT_EQ(std::string(node->kindName()), "skeleton");
    RefPtr<Texture> frame = Texture::createBlank(768, 1024);
    director()->drawFrame(*frame);
    Image image = frame->toImage();
    // The 4 x 2 picture (left column green, top row red, bottom row blue) stretched to 40 x 20,
    // centred on the body bone (world 300, 400) and on the arm bone (world 350, 400).
    enum Hue { Green, Red, Blue };
    auto hue = [&](float x, float y) {
        // World y runs upwards and image rows downwards, hence 1024 - y: world 405 is row 619,
        // nearer the top than 395 at row 629.
        Color4B p = image.getPixel(static_cast<int>(x), 1024 - static_cast<int>(y));
        if (p.g > 200 && p.r < 60 && p.b < 60) return Green;
        if (p.r > 200 && p.g < 60 && p.b < 60) return Red;
        if (p.b > 200 && p.r < 60 && p.g < 60) return Blue;
        ADD_FAILURE() << "unexpected colour at " << x << ", " << y << ": " << int(p.r) << " "
                      << int(p.g) << " " << int(p.b);
        return Green;
    };
    for (float cx : {300.f, 350.f}) {
        // Texels are 10 units wide and high here, so the offsets -15, 5 and 15 and the heights 395
        // and 405 fall on their centres, away from blended edges.
        EXPECT_EQ(hue(cx - 15, 395), Green) << cx;
        EXPECT_EQ(hue(cx - 15, 405), Green) << cx;
        EXPECT_EQ(hue(cx + 5, 405), Red) << cx;
        EXPECT_EQ(hue(cx + 15, 405), Red) << cx;
        EXPECT_EQ(hue(cx + 5, 395), Blue) << cx;
    }
    // The pictures span 280 to 320 and 330 to 370, so x 325 shows only the background.
    EXPECT_EQ(image.getPixel(325, 1024 - 400), Color4B(0, 0, 0, 255)) << "between the two";
}

TEST_F(SkeletonPlayer, MissingFilesGiveAnEmptyNodeAndALogLine) {
    Scene* scene = runScene();
    SkeletonAnimation* node =
        SkeletonAnimation::createWithFiles(kDir + "figure.json", kDir + "nothing.atlas");
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->isValid());
    scene->addChild(node);
    EXPECT_FALSE(node->setAnimation(0, "animation", false));
    steps(5);
    bool named = false;
    for (const std::string& line : logLines())
        named = named || line.find("nothing.atlas") != std::string::npos;
    EXPECT_TRUE(named);
    SkeletonAnimation* other =
        SkeletonAnimation::createWithFiles(kDir + "figure.json", kDir + "figure.atlas");
    EXPECT_FALSE(other->setAnimation(0, "dance", false));
    // The name is a good one here, so the refusal is about the track, and its message must be the
    // newest in the log.
    EXPECT_FALSE(other->setAnimation(1, "animation", false));
    EXPECT_NE(logLines().back().find("track 1"), std::string::npos);
}
