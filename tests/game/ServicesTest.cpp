// Scene-file placement, the sound registry and the game-state store.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTarget.h"
#include "services/GameData.h"
#include "services/GameReaderManager.h"
#include "services/GameSoundManager.h"

namespace {

using engine::Vec2;
using gametest::GameTest;

// Matches any part of a line, so a test can look for a file name without fixing the full wording
// of the message.
bool logHas(const std::string& text) {
    const auto& lines = engine::logLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// ---------------------------------------------------------------- scene files

// A design-size root, scaled 0.5 and placed at (11, 22) in the file, with one sprite child and
// one grandchild.
const char* kLayout = R"({
  "format": "salon-scene", "version": 1,
  "root": {"kind": "node", "name": "Scene", "size": [768, 1024], "scale": 0.5,
           "position": [11, 22],
           "children": [
             {"kind": "sprite", "name": "girl", "size": [10, 10],
              "children": [{"kind": "node", "name": "eyes"}]},
             {"kind": "node", "name": "panel"}
           ]}
})";

class ReaderTest : public GameTest {
  protected:
    // The base set-up runs first, then the layout is written, so each test finds the same file
    // whatever an earlier test did.
    void SetUp() override {
        GameTest::SetUp();
        writeFile("layout.csb", kLayout);
    }
};

struct ScaleModeCase {
    int mode;
    float sx, sy;
};

TEST_F(ReaderTest, ScaleModesFitTheRootToTheWindow) {
    // Unequal ratios show which axis a mode follows: mode 2 takes the width ratio on both axes,
    // mode 3 the height ratio, and mode 4 each axis its own, giving (2, 1). Modes 1 and 2 agree
    // here because the width ratio is also the larger one; the placement test uses a window where
    // they differ.
    setWindow(1536, 1024);  // W / 768 = 2, H / 1024 = 1
    const ScaleModeCase cases[] = {
        {0, 1.f, 1.f}, {1, 2.f, 2.f},   {2, 2.f, 2.f},    {3, 1.f, 1.f},
        {4, 2.f, 1.f}, {5, 0.5f, 0.5f}, {-1, 0.5f, 0.5f},  // any other mode keeps the file's scale
    };
    for (const ScaleModeCase& c : cases) {
        engine::Node* root = GameReaderManager::getNodeReaderFile("layout.csb", "", c.mode);
        ASSERT_NE(root, nullptr);
        EXPECT_FLOAT_EQ(root->getScaleX(), c.sx) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(root->getScaleY(), c.sy) << "mode " << c.mode;
    }
}

// One row of the placement table: the placement name and scale mode passed in, and the anchor and
// position the root must end up with.
struct PlacementCase {
    const char* placement;
    int mode;
    Vec2 anchor;
    Vec2 position;
};

TEST_F(ReaderTest, PlacementsPutTheRootAgainstTheWindowEdges) {
    setWindow(1000, 1500);
    // About 1.302 and 1.465, so the larger ratio is now the height's and modes 1 and 2 give
    // different results. For "bottom" the centre sits half the scaled height up: 1.302 * 512 is
    // about 666.7 in mode 2, and 1.465 * 512 = 750 in mode 1. For "right_center" in mode 2 the
    // scaled width fills the window, so x is 0 and y is (1500 - 1333.3) / 2, about 83.3.
    const float sw = 1000.f / 768.f, sh = 1500.f / 1024.f, big = std::max(sw, sh);
    const PlacementCase cases[] = {
        {"center", 1, {0.5f, 0.5f}, {500, 750}},
        {"bottom", 2, {0.5f, 0.5f}, {500, sw * 512}},
        {"bottom", 1, {0.5f, 0.5f}, {500, big * 512}},
        {"bottom_left", 3, {0, 0}, {0, 0}},
        {"right_center", 2, {0, 0}, {1000 - sw * 768, (1500 - sw * 1024) * 0.5f}},
        {"left_center", 2, {0, 0}, {0, (1500 - sw * 1024) * 0.5f}},
        {"right_center", 4, {0, 0}, {0, 0}},  // stretched to the window: flush both ways
        {"middle", 2, {0, 0}, {11, 22}},      // unknown: as the file has it
        {"Center", 2, {0, 0}, {11, 22}},      // names are compared exactly
    };
    for (const PlacementCase& c : cases) {
        engine::Node* root =
            GameReaderManager::getNodeReaderFile("layout.csb", c.placement, c.mode);
        ASSERT_NE(root, nullptr);
        EXPECT_FLOAT_EQ(root->getAnchorPoint().x, c.anchor.x) << c.placement << " " << c.mode;
        EXPECT_FLOAT_EQ(root->getAnchorPoint().y, c.anchor.y) << c.placement << " " << c.mode;
        // Positions come from several float multiplications, so they are compared within a
        // thousandth of a point. The name and mode in the message tell which row failed.
        EXPECT_NEAR(root->getPositionX(), c.position.x, 1e-3) << c.placement << " " << c.mode;
        EXPECT_NEAR(root->getPositionY(), c.position.y, 1e-3) << c.placement << " " << c.mode;
    }
}

TEST_F(ReaderTest, BottomPlacementStandsTheLayoutOnTheBottomEdge) {
    setWindow(1000, 1500);
    engine::Node* root = GameReaderManager::getNodeReaderFile("layout.csb", "bottom", 2);
    // Checks the visible result instead of the formula: the scaled layout is about 1333.3 high and
    // centred at about 666.7, so its lower edge must fall on 0.
    engine::Rect onScreen = root->getBoundingBox();
    EXPECT_NEAR(onScreen.getMinY(), 0.f, 1e-3);
    EXPECT_NEAR(onScreen.getMidX(), 500.f, 1e-3);
}

TEST_F(ReaderTest, MissingFilesAndChildrenGiveNothing) {
    // A missing file yields null and a log line with its name; a null file name also yields null.
    // Callers therefore have to check the result before using the root.
    EXPECT_EQ(GameReaderManager::getNodeReaderFile("absent.csb", "center", 1), nullptr);
    EXPECT_TRUE(logHas("absent.csb"));
    EXPECT_EQ(GameReaderManager::getNodeReaderFile(nullptr, "center", 1), nullptr);

    engine::Node* root = GameReaderManager::getNodeReaderFile("layout.csb", "center", 1);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(GameReaderManager::getNodeFromParent(root, "panel"), nullptr);
    // "eyes" does exist, but under "girl", so a search that went down the tree would find it.
    EXPECT_EQ(GameReaderManager::getNodeFromParent(root, "eyes"), nullptr)
        << "direct children only";
    EXPECT_EQ(GameReaderManager::getNodeFromParent(nullptr, "panel"), nullptr);
    EXPECT_NE(GameReaderManager::getSpriteFromParent(root, "girl"), nullptr);
    // The child is found by name but is a plain node, so the sprite lookup gives null instead of a
    // wrongly typed pointer.
    EXPECT_EQ(GameReaderManager::getSpriteFromParent(root, "panel"), nullptr) << "not a sprite";
    EXPECT_EQ(GameReaderManager::getSpriteFromParent(root, "nobody"), nullptr);
}

TEST_F(ReaderTest, BareLoaderAndWidthRescale) {
    setWindow(1536, 1024);
    engine::Node* root = GameReader::getNodeFile("layout.csb");
    ASSERT_NE(root, nullptr);
    // The bare loader leaves scale and position as the file has them, even though this window
    // would call for another scale.
    EXPECT_FLOAT_EQ(root->getScaleX(), 0.5f);
    EXPECT_EQ(root->getPosition(), Vec2(11, 22));
    // Rescales the node it is given and returns that same node. The result is 1536 / 768 = 2 on
    // both axes, not 0.5 * 2 = 1, so the file's scale is replaced and not multiplied. The 3 has no
    // effect either: as a mode of getNodeReaderFile it would give the height ratio, 1.
    EXPECT_EQ(GameReaderManager::getNodeReaderFile1(root, "ignored", 3), root);
    EXPECT_FLOAT_EQ(root->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(root->getScaleY(), 2.f);
}

// ---------------------------------------------------------------- sound

class SoundTest : public GameTest {
  protected:
    GameSoundManager* sound() { return GameSoundManager::getInstance(); }
    // Picks the recorded audio calls of one kind, in the order they were made. The result is a
    // copy, so a test must call this again to see anything played later.
    std::vector<engine::RecordingAudio::Entry> ops(const std::string& op) const {
        std::vector<engine::RecordingAudio::Entry> out;
        for (const auto& e : audio->entries())
            if (e.op == op) out.push_back(e);
        return out;
    }
};

TEST_F(SoundTest, MusicLoopsAndEffectsPlayOnceAtUnitPitchAndGain) {
    sound()->playBgSound("jiejing.mp3");
    sound()->playEffect("jump.mp3");
    ASSERT_EQ(ops("music").size(), 1u);
    EXPECT_EQ(ops("music")[0].file, "jiejing.mp3");
    EXPECT_EQ(ops("music")[0].loop, true);
    auto effects = ops("effect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].file, "jump.mp3");
    EXPECT_EQ(effects[0].loop, false);
    EXPECT_EQ(effects[0].pitch, 1.f);
    EXPECT_EQ(effects[0].pan, 0.f);
    EXPECT_EQ(effects[0].gain, 1.f);
    // Only loops need a registry entry, because they have to be found again by name to be stopped.
    EXPECT_TRUE(sound()->loopEffects().empty()) << "one-shot effects are not registered";
}

TEST_F(SoundTest, OneLoopPerNameAndOneStopSilencesIt) {
    sound()->playLoopEffect("mianmo.mp3", true);
    // The name is already registered, so the second request starts nothing. Two running loops
    // under one name would leave one that a single stop could not silence.
    sound()->playLoopEffect("mianmo.mp3", true);
    ASSERT_EQ(ops("effect").size(), 1u);
    // Kept so that the stop below can be matched to the very effect that was started, not just
    // counted.
    unsigned id = *ops("effect")[0].id;
    EXPECT_EQ(ops("effect")[0].loop, true);
    EXPECT_EQ(audio->loopingEffects().size(), 1u);

    sound()->stopLoopEffect("mianmo.mp3");
    ASSERT_EQ(ops("stopEffect").size(), 1u);
    EXPECT_EQ(ops("stopEffect")[0].id, id);
    EXPECT_TRUE(audio->loopingEffects().empty());
    EXPECT_TRUE(sound()->loopEffects().empty());
}

TEST_F(SoundTest, StoppingAnUnknownLoopDoesNothing) {
    sound()->playLoopEffect("penshui.mp3", true);
    // A name that is not registered must neither reach the player nor disturb the loop that is
    // running.
    sound()->stopLoopEffect("fenpu.wav");
    EXPECT_TRUE(ops("stopEffect").empty());
    ASSERT_EQ(sound()->loopEffects().size(), 1u);
    EXPECT_EQ(sound()->loopEffects()[0].name, "penshui.mp3");
}

TEST_F(SoundTest, StopLoopRemovesOnlyThatNameAndKeepsTheOrder) {
    for (const char* f : {"a.mp3", "b.mp3", "c.mp3"}) sound()->playLoopEffect(f, true);
    // Taking out the middle entry shows that its neighbours stay and keep their order, which
    // stopAllEffect relies on when it stops loops from first to last.
    sound()->stopLoopEffect("b.mp3");
    ASSERT_EQ(sound()->loopEffects().size(), 2u);
    EXPECT_EQ(sound()->loopEffects()[0].name, "a.mp3");
    EXPECT_EQ(sound()->loopEffects()[1].name, "c.mp3");
}

TEST_F(SoundTest, StopAllEffectStopsTheLoopsInOrderAndLeavesOneShots) {
    sound()->playLoopEffect("mianmo.mp3", true);
    sound()->playEffect("jump.mp3");
    sound()->playLoopEffect("fenpu.wav", true);
    // Taken before the stop, this holds three entries: a loop at 0, the one-shot at 1 and a loop
    // at 2. The two stops must therefore carry the ids of entries 0 and 2.
    auto effects = ops("effect");
    sound()->stopAllEffect();
    auto stops = ops("stopEffect");
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].id, effects[0].id);
    EXPECT_EQ(stops[1].id, effects[2].id);
    // The player's own stop-all call would cut off the one-shot as well, so the loops have to be
    // stopped one by one through their ids.
    EXPECT_TRUE(ops("stopAllEffects").empty());
    EXPECT_TRUE(sound()->loopEffects().empty());

    sound()->playLoopEffect("mianmo.mp3", true);
    // Three effects were started before the stop, and this restart makes the fourth. It works
    // because stopAllEffect also empties the registry.
    EXPECT_EQ(ops("effect").size(), 4u) << "a stopped loop can start again";
}

TEST_F(SoundTest, StopAllAllEffectKeepsTheRegistry) {
    sound()->playLoopEffect("mianmo.mp3", true);
    // Goes straight to the player and leaves the name registered, unlike stopAllEffect. Until the
    // name is cleared, playLoopEffect treats the silent loop as running.
    sound()->stopAllAllEffect();
    EXPECT_EQ(ops("stopAllEffects").size(), 1u);
    EXPECT_TRUE(audio->loopingEffects().empty()) << "the player stopped it";
    ASSERT_EQ(sound()->loopEffects().size(), 1u);

    sound()->playLoopEffect("mianmo.mp3", true);
    EXPECT_EQ(ops("effect").size(), 1u) << "still registered, so not started again";

    // Clears the stale name, so the next request starts the loop for real and the effect count
    // goes from 1 to 2.
    sound()->stopLoopEffect("mianmo.mp3");
    sound()->playLoopEffect("mianmo.mp3", true);
    EXPECT_EQ(ops("effect").size(), 2u);
}

TEST_F(SoundTest, MissingNamesAreRefusedWithALogLine) {
    // Null names are turned away before the player is called, so the recorder stays empty even
    // after all three calls.
    sound()->playLoopEffect(nullptr, true);
    sound()->stopLoopEffect(nullptr);
    sound()->playEffect(nullptr);
    EXPECT_TRUE(audio->entries().empty());
    EXPECT_TRUE(logHas("playLoopEffect: no file name given"));
}

// ---------------------------------------------------------------- game state

TEST_F(GameTest, StoreStartsFromTheLaunchDefaults) {
    // The store is one shared object, so both calls must return the same pointer. Hair, dress and
    // shose start at indexes other than 0, and code that reads them before the player has chosen
    // gets these values.
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data, GameData::getInstance());
    EXPECT_EQ(data->getHairIndex(), 5);
    EXPECT_EQ(data->getDressIndex(), 2);
    EXPECT_EQ(data->getShoseIndex(), 12);
    EXPECT_EQ(data->getNecklaceIndex(), 0);
    EXPECT_EQ(data->getearringIndex(), 0);
    EXPECT_EQ(data->getShouPenHuaIndex(), 0);
    EXPECT_EQ(data->getMakeUpRender(), nullptr);
    EXPECT_EQ(data->getStreetVec2(), Vec2(0, 0));
    // Each list starts with 20 flags, all false. The loop takes pointers so that the store's own
    // vectors are checked without copying them.
    for (const auto* flags : {&data->huazhuangADVector, &data->hairADVector, &data->shoseADVector,
                              &data->dressADVector}) {
        EXPECT_EQ(flags->size(), 20u);
        EXPECT_EQ(std::count(flags->begin(), flags->end(), true), 0);
    }
    // The lists are separate copies.
    data->hairADVector[3] = true;
    EXPECT_FALSE(data->dressADVector[3]);
    EXPECT_FALSE(data->gethuazhuangADVector()[3]);
}

TEST_F(GameTest, StoreHoldsExactlyOneReferenceToTheFace) {
    GameData* data = GameData::getInstance();
    engine::RenderTarget* first = engine::RenderTarget::create(4, 3);
    // Watches the target without adding a reference, so it can show when the target dies without
    // affecting the count under test.
    engine::WeakPtr<engine::RenderTarget> firstAlive(first);
    data->setMakeUpRender(first);
    engine::AutoreleasePool::drain();
    ASSERT_TRUE(firstAlive);
    // The drain has dropped the creation reference, so the one left is the store's. A higher count
    // would mean the store retained twice and the picture could never be freed.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(data->toJson()["makeUpRender"], nlohmann::json({{"size", {4, 3}}}));

    // The setter must release the old target as it takes the new one. The drain then leaves the
    // new one with the store's reference alone, as before.
    data->setMakeUpRender(engine::RenderTarget::create(2, 2));
    engine::AutoreleasePool::drain();
    EXPECT_FALSE(firstAlive) << "the old face is let go";
    EXPECT_EQ(data->getMakeUpRender()->getReferenceCount(), 1u);
}

TEST_F(GameTest, StoreNodeListsHoldOrWatchAsDeclared) {
    GameData* data = GameData::getInstance();
    engine::Sprite* lock = engine::Sprite::create();
    engine::Sprite* badge = engine::Sprite::create();
    badge->setName("badge");
    engine::Node* street = engine::Node::create();
    // The same emplace_back gives different lifetimes: the lock list only watches its sprites,
    // while the badge list owns them. After the drain the badge is the only one of the three nodes
    // still alive.
    data->rewardLockSprites.emplace_back(lock);
    data->rewardBadges.emplace_back(badge);
    data->setJiejingType(street);
    engine::WeakPtr<engine::Sprite> badgeAlive(badge);
    engine::AutoreleasePool::drain();

    EXPECT_EQ(data->rewardLockSprites[0].get(), nullptr) << "locks are not kept alive";
    EXPECT_EQ(data->getJiejingType(), nullptr);
    EXPECT_TRUE(badgeAlive) << "badges are held by the list";
    nlohmann::json j = data->toJson();
    // The dead sprite's entry stays in the list and reads as null, so the size does not show how
    // many sprites are alive and readers must check each entry.
    EXPECT_EQ(j["rewardLockSprites"], nlohmann::json::array({nullptr}));
    EXPECT_EQ(j["rewardBadges"][0]["name"], "badge");
    EXPECT_EQ(j["jiejingType"], nullptr);
}

TEST_F(GameTest, StoreDumpNamesEveryField) {
    GameData* data = GameData::getInstance();
    data->setHairIndex(7);
    // -120.5 has an exact binary form, so the float stored here equals the double in the JSON
    // without a tolerance.
    data->setStreetVec2(Vec2(-120.5f, 0));
    std::vector<bool> flags(20, false);
    flags[2] = true;
    data->sethuazhuangADVector(flags);
    nlohmann::json j = data->toJson();
    for (const char* field :
         {"makeUpRender", "hairIndex", "necklaceIndex", "earringIndex", "dressIndex", "shoseIndex",
          "shouPenHuaIndex", "streetVec2", "jiejingType", "rewardLockSprites", "rewardToolNodes",
          "rewardBadges", "listIcons", "huazhuangADVector", "hairADVector", "shoseADVector",
          "dressADVector"})
        EXPECT_TRUE(j.contains(field)) << field;
    EXPECT_EQ(j["hairIndex"], 7);
    EXPECT_EQ(j["shoseIndex"], 12);
    EXPECT_EQ(j["streetVec2"], nlohmann::json({-120.5, 0.0}));
    EXPECT_EQ(j["huazhuangADVector"][2], true);
    EXPECT_EQ(j["makeUpRender"], nullptr);
}

}  // namespace
