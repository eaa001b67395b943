/*
 * Feeds scene files to readSceneFile and readSceneJson and checks either the node tree that comes
 * back or the log line that explains a refusal. A refused scene returns null, logs one line and
 * leaves no nodes behind, whereas a missing picture or particle file is logged and the scene still
 * loads. The fixture points the shared texture cache at the test data and restores it afterwards.
 * Returned nodes are autoreleased, so a test that drains the pool must hold its own reference
 * first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/io/SceneReader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Scene tests read from tests/data/io as the asset root.
class SceneReaderTest : public testsupport::EngineTest {
  protected:
    // The base fixture is set up first, and the old root is saved before it is replaced. The cache
    // is emptied after the switch so that picture names are looked up afresh under the test data.
    void SetUp() override {
        EngineTest::SetUp();
        oldRoot_ = TextureCache::instance().assetRoot();
        TextureCache::instance().setAssetRoot(SALON_TEST_DATA "/io");
        TextureCache::instance().removeAll();
    }
    // Undoes SetUp in reverse. The pool is drained first so that nodes still waiting there are
    // released before the cache is emptied, and the base fixture goes last.
    void TearDown() override {
        AutoreleasePool::drain();
        TextureCache::instance().removeAll();
        TextureCache::instance().setAssetRoot(oldRoot_);
        EngineTest::TearDown();
    }

    // The single log line of a refused file (and checks there is exactly one).
    std::string refusal(const std::string& text, const std::string& file = "mask_ui.csb") {
        // Earlier lines are dropped so that the count below covers this one read only.
        clearLog();
        Node* node = readSceneJson(text, file);
        EXPECT_EQ(node, nullptr);
        EXPECT_EQ(logLines().size(), 1u);
        // A failed EXPECT doesn't end the function, so the log may be empty here, and front() on
        // an empty vector is undefined.
        return logLines().empty() ? std::string() : logLines().front();
    }

    // The asset root found in SetUp, given back in TearDown because the texture cache outlives the
    // test.
    std::string oldRoot_;
};

std::string sceneWithRoot(const std::string& root) {
    return "{\"format\": \"salon-scene\", \"version\": 1, \"root\": " + root + "}";
}

// Lists direct children only, in the order the node holds them, so it shows how z-order sorted
// them.
std::vector<std::string> childNames(const Node* node) {
    std::vector<std::string> names;
    for (const Node* c : node->getChildren()) names.push_back(c->getName());
    return names;
}

}  // namespace

TEST_F(SceneReaderTest, BuildsTheTreeTheFileDescribes) {
    Node* root = readSceneFile("valid.csb");
    ASSERT_NE(root, nullptr) << (logLines().empty() ? "" : logLines().back());
    EXPECT_TRUE(logLines().empty()) << logLines().front();
    // Takes a reference before the pool is drained. Without it the drain would destroy the tree
    // that the rest of the test reads; with it, the count of 1 afterwards is this reference alone.
    RefPtr<Node> keep(root);
    AutoreleasePool::drain();
    EXPECT_EQ(root->getReferenceCount(), 1u) << "the root comes autoreleased";

    EXPECT_STREQ(root->kindName(), "node");
    EXPECT_EQ(root->getName(), "Scene");
    EXPECT_EQ(root->getContentSize(), Size(768, 1024));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    // z-order first, ties in file order.
    EXPECT_EQ(childNames(root),
              (std::vector<std::string>{"below", "burst", "plain", "desk", "first"}));

    Node* desk = root->getChildByName("desk");
    ASSERT_NE(desk, nullptr);
    EXPECT_STREQ(desk->kindName(), "layer");
    EXPECT_EQ(desk->getTag(), 7);
    EXPECT_EQ(desk->getLocalZOrder(), 2);
    EXPECT_EQ(desk->getPosition(), Vec2(10, 20));
    EXPECT_EQ(desk->getContentSize(), Size(0, 0)) << "a layer is as big as the file says";
    EXPECT_EQ(desk->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(desk->getOpacity(), 128);
    EXPECT_EQ(desk->getColor(), Color3B(255, 0, 10));
    EXPECT_TRUE(desk->isCascadeOpacityEnabled());
    EXPECT_TRUE(desk->isCascadeColorEnabled());

    // The cast gives null both for a missing child and for one of another class, so the single
    // check below covers both.
    auto* box = dynamic_cast<Sprite*>(desk->getChildByName("box"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getPictureName(), "box.png");
    EXPECT_EQ(box->getContentSize(), Size(4, 2)) << "a sprite's size defaults to its picture's";
    EXPECT_EQ(box->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(box->getPosition(), Vec2(100, 50));
    EXPECT_EQ(box->getScaleX(), 2.f);
    EXPECT_EQ(box->getScaleY(), 2.f);
    EXPECT_EQ(box->getRotation(), 30.f);
    EXPECT_TRUE(box->isFlippedX());
    EXPECT_FALSE(box->isFlippedY());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getTag(), Node::kInvalidTag);
    EXPECT_FALSE(box->isCascadeOpacityEnabled());

    auto* stretched = dynamic_cast<Sprite*>(desk->getChildByName("stretched"));
    ASSERT_NE(stretched, nullptr);
    EXPECT_EQ(stretched->getContentSize(), Size(40, 10));
    EXPECT_EQ(stretched->getTextureRect().w, 4) << "the whole picture, stretched";
    EXPECT_EQ(stretched->getScaleX(), 1.5f);
    EXPECT_EQ(stretched->getScaleY(), -1.f);
    EXPECT_EQ(stretched->getAnchorPoint(), Vec2(0, 1));
    EXPECT_TRUE(stretched->isFlippedY());

    ASSERT_EQ(desk->getChildrenCount(), 3u);
    // This child has an empty name, so it is reached by its index instead of getChildByName.
    EXPECT_EQ(desk->getChildren()[2]->getName(), "");
    EXPECT_FALSE(desk->getChildren()[2]->isVisible());

    auto* burst = dynamic_cast<ParticleSystem*>(root->getChildByName("burst"));
    ASSERT_NE(burst, nullptr);
    // The node answers "particles", while the kind written in a scene file is "particle".
    EXPECT_STREQ(burst->kindName(), "particles");
    EXPECT_EQ(burst->getTotalParticles(), 10);
    EXPECT_EQ(burst->getPosition(), Vec2(384, 512));
    EXPECT_EQ(burst->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto* plain = dynamic_cast<Sprite*>(root->getChildByName("plain"));
    ASSERT_NE(plain, nullptr) << "a sprite without a picture is an empty sprite";
    EXPECT_EQ(plain->getContentSize(), Size(0, 0));
}

TEST_F(SceneReaderTest, BadFieldsNameTheNodePathAndTheField) {
    struct Case {
        const char* name;
        std::string root;
        std::string error;
    };
    // A fixed tree with a slot two levels below the root. Paths in messages start below the root,
    // so its name "Scene" never shows up in them and a child x in the slot is page/page2/x.
    const std::string page = R"({"kind": "node", "name": "Scene", "children": [
        {"kind": "node", "name": "page", "children": [
          {"kind": "node", "name": "page1"},
          {"kind": "node", "name": "page2", "children": [ CHILD ]}]}]})";
    // Replaces the five letters of the marker in a copy of the page; the search is case-sensitive,
    // so the "children" keys don't match. The text goes in raw, so a case can supply two siblings
    // separated by a comma, or something that is no object.
    auto inPage = [&](const std::string& child) {
        std::string s = page;
        return s.replace(s.find("CHILD"), 5, child);
    };
    // A node without a name, or with an empty or invalid one, is shown by its index among its
    // siblings, counted from 0: in the two-node case the second is at fault and becomes #1. The
    // root has no index and is called "root". Integers must fit an int, so the tag 3000000000 is
    // refused because it exceeds 2147483647, with the same message as a fraction.
    const Case cases[] = {
        {"scale as text", inPage(R"({"kind": "sprite", "name": "lemon1_mask", "scale": "big"})"),
         "mask_ui.csb: page/page2/lemon1_mask: \"scale\" must be a number or [x, y]"},
        {"scale with three parts", inPage(R"({"kind": "sprite", "name": "a", "scale": [1, 2, 3]})"),
         "mask_ui.csb: page/page2/a: \"scale\" must be a number or [x, y]"},
        {"unnamed nodes by index",
         inPage(R"({"kind": "node"}, {"kind": "node", "rotation": "left"})"),
         "mask_ui.csb: page/page2/#1: \"rotation\" must be a number"},
        {"empty name counts as unnamed", inPage(R"({"kind": "node", "name": "", "z": 1.5})"),
         "mask_ui.csb: page/page2/#0: \"z\" must be an integer"},
        {"missing kind", inPage(R"({"name": "x"})"),
         "mask_ui.csb: page/page2/x: \"kind\" must be \"node\", \"sprite\", \"layer\" or "
         "\"particle\""},
        {"unknown kind", inPage(R"({"kind": "button", "name": "x"})"),
         "mask_ui.csb: page/page2/x: \"kind\" must be \"node\", \"sprite\", \"layer\" or "
         "\"particle\""},
        {"child that is no object", inPage(R"(3)"),
         "mask_ui.csb: page/page2/#0: must be a node object"},
        {"children not an array", inPage(R"({"kind": "node", "name": "x", "children": {}})"),
         "mask_ui.csb: page/page2/x: \"children\" must be an array of nodes"},
        {"name not a string", inPage(R"({"kind": "node", "name": 5})"),
         "mask_ui.csb: page/page2/#0: \"name\" must be a string"},
        {"tag with a fraction", inPage(R"({"kind": "node", "name": "x", "tag": 1.5})"),
         "mask_ui.csb: page/page2/x: \"tag\" must be an integer"},
        {"tag beyond int", inPage(R"({"kind": "node", "name": "x", "tag": 3000000000})"),
         "mask_ui.csb: page/page2/x: \"tag\" must be an integer"},
        {"position with one number", inPage(R"({"kind": "node", "name": "x", "position": [1]})"),
         "mask_ui.csb: page/page2/x: \"position\" must be [x, y]"},
        {"position with text", inPage(R"({"kind": "node", "name": "x", "position": [1, "2"]})"),
         "mask_ui.csb: page/page2/x: \"position\" must be [x, y]"},
        {"anchor as a number", inPage(R"({"kind": "node", "name": "x", "anchor": 0.5})"),
         "mask_ui.csb: page/page2/x: \"anchor\" must be [x, y]"},
        {"negative size", inPage(R"({"kind": "node", "name": "x", "size": [10, -1]})"),
         "mask_ui.csb: page/page2/x: \"size\" must not be negative"},
        {"size as text", inPage(R"({"kind": "node", "name": "x", "size": "big"})"),
         "mask_ui.csb: page/page2/x: \"size\" must be [w, h]"},
        {"flip as a number", inPage(R"({"kind": "sprite", "name": "x", "flipX": 1})"),
         "mask_ui.csb: page/page2/x: \"flipX\" must be true or false"},
        {"visible as text", inPage(R"({"kind": "node", "name": "x", "visible": "yes"})"),
         "mask_ui.csb: page/page2/x: \"visible\" must be true or false"},
        {"cascade as null", inPage(R"({"kind": "node", "name": "x", "cascadeColor": null})"),
         "mask_ui.csb: page/page2/x: \"cascadeColor\" must be true or false"},
        {"opacity above 255", inPage(R"({"kind": "node", "name": "x", "opacity": 256})"),
         "mask_ui.csb: page/page2/x: \"opacity\" must be an integer from 0 to 255"},
        {"negative opacity", inPage(R"({"kind": "node", "name": "x", "opacity": -1})"),
         "mask_ui.csb: page/page2/x: \"opacity\" must be an integer from 0 to 255"},
        {"opacity as a fraction", inPage(R"({"kind": "node", "name": "x", "opacity": 0.5})"),
         "mask_ui.csb: page/page2/x: \"opacity\" must be an integer from 0 to 255"},
        {"colour with two parts", inPage(R"({"kind": "node", "name": "x", "color": [1, 2]})"),
         "mask_ui.csb: page/page2/x: \"color\" must be [r, g, b] with integers from 0 to 255"},
        {"colour part too big", inPage(R"({"kind": "node", "name": "x", "color": [1, 2, 300]})"),
         "mask_ui.csb: page/page2/x: \"color\" must be [r, g, b] with integers from 0 to 255"},
        {"picture as a number", inPage(R"({"kind": "sprite", "name": "x", "picture": 5})"),
         "mask_ui.csb: page/page2/x: \"picture\" must be a string"},
        {"particle file as a list", inPage(R"({"kind": "particle", "name": "x", "file": ["a"]})"),
         "mask_ui.csb: page/page2/x: \"file\" must be a string"},
        {"fault of the root itself", R"({"kind": "node", "scale": {}})",
         "mask_ui.csb: root: \"scale\" must be a number or [x, y]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole message is compared, so changing the wording of a reader error means changing
        // this table too.
        EXPECT_EQ(refusal(sceneWithRoot(c.root)), c.error);
    }
}

// Covers faults outside the nodes: the wrapper object, its format, version and root, and JSON
// syntax. These messages have no node path, only the file name and, for syntax errors, the line.
TEST_F(SceneReaderTest, FileLevelFaults) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // The smallest valid node, used so that the wrapper field under test is the only fault in its
    // case.
    const std::string node = R"({"kind": "node"})";
    const Case cases[] = {
        {"not an object", "[1, 2]", "s.csb: the file must hold a JSON object"},
        {"format missing", R"({"version": 1, "root": )" + node + "}",
         "s.csb: \"format\" must be \"salon-scene\""},
        {"another format", R"({"format": "cocos", "version": 1, "root": )" + node + "}",
         "s.csb: \"format\" must be \"salon-scene\""},
        {"version 2", R"({"format": "salon-scene", "version": 2, "root": )" + node + "}",
         "s.csb: \"version\" must be 1"},
        {"version as text", R"({"format": "salon-scene", "version": "1", "root": )" + node + "}",
         "s.csb: \"version\" must be 1"},
        {"root missing", R"({"format": "salon-scene", "version": 1})",
         "s.csb: \"root\" must be a node object"},
        {"root a list", R"({"format": "salon-scene", "version": 1, "root": []})",
         "s.csb: \"root\" must be a node object"},
        {"syntax error on line 3", "{\n  \"format\": \"salon-scene\",\n  \"version\": 1x\n}",
         "s.csb: line 3: JSON syntax error"},
        {"empty file", "", "s.csb: line 1: JSON syntax error"},
        {"trailing garbage on line 2", sceneWithRoot(node) + "\n}",
         "s.csb: line 2: JSON syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string line = refusal(c.text, "s.csb");
        // Compares only as much as the table gives, since a syntax error is followed by details
        // that are not pinned here.
        EXPECT_EQ(line.substr(0, c.error.size()), c.error) << line;
    }
}

TEST_F(SceneReaderTest, EveryTruncationOfAValidFileIsRefused) {
    const std::string full = sceneWithRoot(
        R"({"kind": "node", "name": "a", "children": [{"kind": "sprite", "name": "b", "position": [1, 2]}]})");
    // Proves that the uncut text is valid, so the refusals below come from the cut.
    ASSERT_NE(readSceneJson(full, "cut.csb"), nullptr);
    for (size_t cut = 0; cut + 1 < full.size(); ++cut) {
        std::string line = refusal(full.substr(0, cut), "cut.csb");
        // The text is a single line, so the number stays 1 wherever it is cut, even for the empty
        // text at cut 0. Each cut must fail as a syntax error, not as a missing field.
        EXPECT_EQ(line.rfind("cut.csb: line 1: JSON syntax error", 0), 0u)
            << "cut at " << cut << ": " << line;
    }
}

TEST_F(SceneReaderTest, NestingIsLimitedBeforeTheParserRuns) {
    // 10,000 levels of plain brackets, and of real nodes: refused, and no stack overflow.
    std::string brackets = std::string(10000, '[') + std::string(10000, ']');
    // The root here is a list, which would be refused anyway; getting the nesting message shows
    // that depth is checked before the content is looked at.
    std::string line = refusal(sceneWithRoot(brackets), "deep.csb");
    EXPECT_EQ(line, "deep.csb: line 1: JSON nested deeper than 136 levels");

    // Builds a line of nodes n0, n1 and so on, each the only child of the one before, with an
    // empty children array in the last. Each node adds two JSON levels, its object and its array,
    // and the wrapper adds one.
    auto chain = [](int levels) {
        std::string s;
        for (int i = 0; i < levels; ++i)
            s += R"({"kind": "node", "name": "n)" + std::to_string(i) + R"(", "children": [)";
        for (int i = 0; i < levels; ++i) s += "]}";
        return sceneWithRoot(s);
    };
    // 10000 nodes make 20001 JSON levels, so the bracket limit refuses the text before the node
    // limit comes into play.
    EXPECT_EQ(refusal(chain(10000), "deep.csb"),
              "deep.csb: line 1: JSON nested deeper than 136 levels");

    // 64 node levels load; the 65th is refused by name.
    Node* deepest = readSceneJson(chain(64), "deep.csb");
    ASSERT_NE(deepest, nullptr);
    int levels = 0;
    // Follows the first child down until a node has none; the root counts as level 1.
    for (Node* n = deepest; n; n = n->getChildren().empty() ? nullptr : n->getChildren()[0])
        ++levels;
    EXPECT_EQ(levels, 64);
    // 65 nodes make 2 * 65 + 1 = 131 JSON levels, which is under 136, so the text is parsed and
    // the node limit is what refuses it. The two limits depend on each other: with a bracket limit
    // below 131 this message would not appear.
    line = refusal(chain(65), "deep.csb");
    // The root n0 is left out of the path, so it begins at n1, and the 65th node is n64.
    EXPECT_EQ(line.rfind("deep.csb: n1/n2/", 0), 0u) << line;
    EXPECT_NE(line.find("/n64: nodes nested deeper than 64 levels"), std::string::npos) << line;

    // Brackets inside strings do not count.
    std::string quoted =
        sceneWithRoot(R"({"kind": "node", "name": ")" + std::string(500, '[') + "\"}");
    // 500 brackets are well over the limit of 136, so this read would fail if the ones inside the
    // name were counted.
    Node* named = readSceneJson(quoted, "deep.csb");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getName(), std::string(500, '['));
}

TEST_F(SceneReaderTest, ARefusedFileBuildsNothingAndLogsOnlyItsFault) {
    // The sprite's missing picture comes before the bad field; the picture is never asked for.
    std::string text = sceneWithRoot(R"({"kind": "node", "children": [
        {"kind": "sprite", "name": "ghost", "picture": "nowhere.png"},
        {"kind": "node", "name": "bad", "opacity": "full"}]})");
    // Taken before the read so that nodes left alive by a half-built tree would show up as a
    // difference.
    size_t before = Node::liveCount();
    // The check for a single log line inside refusal() matters here: loading the missing picture
    // would have logged a line of its own.
    EXPECT_EQ(refusal(text, "half.csb"),
              "half.csb: bad: \"opacity\" must be an integer from 0 to 255");
    EXPECT_EQ(TextureCache::instance().getTexture("nowhere.png"), nullptr);
    EXPECT_EQ(Node::liveCount(), before);
}

TEST_F(SceneReaderTest, MissingPicturesAndParticleFilesStillLoad) {
    clearLog();
    Node* root = readSceneJson(sceneWithRoot(R"({"kind": "node", "children": [
        {"kind": "sprite", "name": "ghost", "picture": "nowhere.png"},
        {"kind": "particle", "name": "fizz", "file": "nowhere.plist"},
        {"kind": "particle", "name": "silent"}]})"),
                               "loose.csb");
    ASSERT_NE(root, nullptr);
    // The lines follow the order of the children. The particle node with no "file" field logs
    // nothing, because leaving it out is not a fault.
    EXPECT_EQ(logLines(), (std::vector<std::string>{"nowhere.png: cannot open file",
                                                    "nowhere.plist: cannot open file"}));
    auto* ghost = dynamic_cast<Sprite*>(root->getChildByName("ghost"));
    ASSERT_NE(ghost, nullptr);
    // With no picture to take a size from, and none given in the file, the sprite stays at zero
    // size.
    EXPECT_EQ(ghost->getContentSize(), Size(0, 0));
    // A particle file that can't be opened and one that was never named end the same way: the node
    // exists, is inactive and has no particles.
    for (const char* name : {"fizz", "silent"}) {
        auto* p = dynamic_cast<ParticleSystem*>(root->getChildByName(name));
        ASSERT_NE(p, nullptr) << name;
        EXPECT_FALSE(p->isActive()) << name;
        EXPECT_EQ(p->getTotalParticles(), 0) << name;
    }
}

TEST_F(SceneReaderTest, FileFaults) {
    clearLog();
    EXPECT_EQ(readSceneFile("mask_ui.csb"), nullptr);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"mask_ui.csb: cannot open file"}));

    // The name alone is 16 * 1048576 = 16777216 characters, and the JSON around it takes the text
    // over 16 MB. It is valid apart from its length, so only the size check can refuse it.
    std::string huge =
        sceneWithRoot(R"({"kind": "node", "name": ")" + std::string(16u << 20, 'x') + "\"}");
    // The line logged by the missing file above doesn't disturb the count, since refusal() clears
    // the log first.
    EXPECT_EQ(refusal(huge, "huge.csb"), "huge.csb: file is larger than 16 MB");
}
