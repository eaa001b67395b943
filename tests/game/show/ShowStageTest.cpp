// The show stage: the finished girl, dragging and turning the figures, the partner's walk,
// the petals and the stars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/input/EventDispatcher.h"
#include "game/dressup/DressFixture.h"
#include "rooms/show/ShowMediator.h"
#include "services/GameData.h"
#include "shell/GameBGLayer.h"

namespace {

using dresstest::DressTest;
using engine::Node;
using engine::Vec2;

// Opens the show room, sends it touches in world coordinates, runs the clock forward and reads
// back nodes, host call counts and the log. openStage() yields the room pointer that the lookup
// helpers take; these search afresh on each call, since the figures move between touches. Outfit
// choices, a painted face, damaged files and the random seed are set before openStage(), because
// the stage takes them up as it is built. Petals hang on the background layer's node while stars
// are children of the stage, hence two separate searches.
class ShowTest : public DressTest {
  protected:
    ShowMediator* openStage() {
        open(HOUSE_SHOW);
        ShowMediator* stage = room<ShowMediator>();
        EXPECT_NE(stage, nullptr);
        return stage;
    }
    Node* girlPart(ShowMediator* stage, const char* name) {
        return stage->girlLayout->getChildByName("girl_kongbai_dressup")->getChildByName(name);
    }
    // The partner is two nodes: boyLayout carries the 0.95 scale and the visibility, while this
    // inner one walks and is mirrored by a tap. A check has to read the right one.
    Node* boy(ShowMediator* stage) { return stage->boyLayout->getChildByName("boy_show_banniang"); }
    Vec2 girlCentre(ShowMediator* stage) {
        return centreOf(stage->girlLayout->getChildByName("girl_kongbai_dressup"));
    }
    // Down, a few moves along the way, up.
    void drag(Vec2 from, Vec2 by) {
        // With by = (60, 0) the moves land 15, 30, 45 and 60 points along, and the lift repeats
        // the last position.
        down(from);
        for (int i = 1; i <= 4; ++i) move(from + by * (static_cast<float>(i) / 4.f));
        up(from + by);
    }
    std::vector<Node*> petals() {
        std::vector<Node*> out;
        for (Node* child : GameBGLayer::gameBGLayer->getBgNode()->getChildren())
            if (child->getPictureName() == "meiguihua.png") out.push_back(child);
        return out;
    }
    std::vector<Node*> starsOnStage(ShowMediator* stage) {
        std::vector<Node*> out;
        for (Node* child : stage->getChildren())
            if (child->getPictureName() == "star.png") out.push_back(child);
        return out;
    }
};

TEST_F(ShowTest, TheGirlWearsTheWholeOutfitWithTheBouquet) {
    // Stored before the stage opens, as it dresses the girl while opening: 3, 7 and 9 come back as
    // penghua3, necklace7 and dress9.
    GameData* data = GameData::getInstance();
    data->setShouPenHuaIndex(3);
    data->setNecklaceIndex(7);
    data->setDressIndex(9);
    ShowMediator* stage = openStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(ShowMediator::ShowMediatorInstance.get(), stage);
    ASSERT_NE(stage->girlLayout.get(), nullptr);
    ASSERT_NE(stage->boyLayout.get(), nullptr);
    EXPECT_EQ(stage->girlLayout->getLocalZOrder(), 3);
    EXPECT_EQ(stage->boyLayout->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(stage->girlLayout->getScaleX(), 0.95f);
    EXPECT_FLOAT_EQ(stage->boyLayout->getScaleY(), 0.95f);
    EXPECT_EQ(stage->girlLayout->getPosition(), Vec2(384, 512));
    EXPECT_FALSE(stage->boyLayout->isVisible()) << "the partner waits off stage";

    const struct {
        const char* node;
        const char* picture;
    } expected[] = {
        {"hair_dressup", "hair5_dressup.png"},    {"dress_dressup", "dress9_dressup.png"},
        {"shoes_dressup", "shoes12_dressup.png"}, {"penghua_dressup", "penghua3_dressup.png"},
        {"earring_dressup", "layout_outfit.png"}, {"necklace_dressup", "necklace7_dressup.png"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(girlPart(stage, e.node)->getPictureName(), e.picture) << e.node;
    EXPECT_FALSE(girlPart(stage, "biyan_dressup")->isVisible());
    EXPECT_EQ(effectsPlayed("liftbutton.mp3"), 0);
    EXPECT_EQ(audio->currentMusic(), "bg_show.mp3");

    // Checks both sides of the boundary: no call after 29 steps, exactly one after 30. Steps added
    // inside openStage() would shift this count.
    steps(29);
    EXPECT_EQ(host->count("showAdmobJNI"), 0u);
    steps(1);
    EXPECT_EQ(host->count("showAdmobJNI"), 1u);
    EXPECT_EQ(host->count("showChartBoostJNI"), 1u);
}

TEST_F(ShowTest, WithoutABouquetTheBouquetNodeKeepsItsPicture) {
    ShowMediator* stage = openStage();
    EXPECT_EQ(girlPart(stage, "penghua_dressup")->getPictureName(), "layout_outfit.png");
}

TEST_F(ShowTest, ThePaintedFaceShowsOnTheStage) {
    paintFace(40, 40, dresstest::kPaintedFace);
    ShowMediator* stage = openStage();
    Node* face = girlPart(stage, "girlface_kongbai_dressup");
    ASSERT_EQ(face->getChildrenCount(), 1u);
    engine::Image shot = frame();
    Vec2 c = centreOf(face);
    // World y grows upwards while image rows count from the top of the 1024-high frame, so y = 600
    // is read from row 424.
    EXPECT_EQ(shot.getPixel(static_cast<int>(c.x), 1024 - static_cast<int>(c.y)),
              dresstest::kPaintedFace);
}

struct DragCase {
    const char* name;
    Vec2 by;
    bool mirrored;
};

TEST_F(ShowTest, ADragMovesTheGirlAndAShortOneTurnsHer) {
    // She turns when both distances are at most 50: (-50, 50) still turns her, while 60 on one
    // axis is enough to prevent it. She moves either way.
    const DragCase cases[] = {
        {"tap", Vec2(0, 0), true},
        {"40 across", Vec2(40, 0), true},
        {"50 both ways, inclusive", Vec2(-50, 50), true},
        {"60 across", Vec2(60, 0), false},
        {"60 down", Vec2(0, -60), false},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopened for each case so that she starts unturned; on a shared stage the second short
        // drag would flip her back to 0.95.
        ShowMediator* stage = openStage();
        Vec2 start = stage->girlLayout->getPosition();
        drag(girlCentre(stage), c.by);
        EXPECT_EQ(stage->girlLayout->getPosition(), start + c.by);
        EXPECT_FLOAT_EQ(stage->girlLayout->getScaleX(), c.mirrored ? -0.95f : 0.95f);
        EXPECT_FLOAT_EQ(stage->girlLayout->getScaleY(), 0.95f);
        EXPECT_EQ(stage->getClickTargetNode(), nullptr);
    }
}

TEST_F(ShowTest, TwoTapsTurnHerBack) {
    // A tap flips the current sign instead of setting a fixed one, so the scale goes 0.95, -0.95,
    // 0.95.
    ShowMediator* stage = openStage();
    tap(girlCentre(stage));
    tap(girlCentre(stage));
    EXPECT_FLOAT_EQ(stage->girlLayout->getScaleX(), 0.95f);
}

TEST_F(ShowTest, ATouchBesideTheFiguresIsRefusedAndACancelledDragDoesNotTurn) {
    ShowMediator* stage = openStage();
    Vec2 start = stage->girlLayout->getPosition();
    drag(Vec2(700, 900), Vec2(20, 0));
    EXPECT_EQ(stage->girlLayout->getPosition(), start);

    down(girlCentre(stage));
    // Ten points would be short enough to turn her on a normal lift. A cancel leaves her unturned
    // where the drag has brought her.
    move(girlCentre(stage) + Vec2(10, 0));
    director()->getEventDispatcher()->touchCancelled(finger, girlCentre(stage));
    EXPECT_FLOAT_EQ(stage->girlLayout->getScaleX(), 0.95f);
    EXPECT_EQ(stage->girlLayout->getPosition(), start + Vec2(10, 0));
    EXPECT_EQ(stage->getClickTargetNode(), nullptr);
}

TEST_F(ShowTest, ThePartnerComesInTurnsAndGoesAway) {
    ShowMediator* stage = openStage();
    ASSERT_NE(MenuLayer::_backMenuSprite.get(), nullptr);
    Vec2 button = MenuLayer::_backMenuSprite->convertToWorldSpaceAR(Vec2());
    tap(button);
    EXPECT_TRUE(stage->boyLayout->isVisible());
    EXPECT_EQ(boy(stage)->getPosition(), Vec2(1000, 489));
    seconds(3.3f);
    EXPECT_EQ(boy(stage)->getPosition(), Vec2(500, 489));
    EXPECT_TRUE(MenuLayer::manMenuSprite->isVisible());
    EXPECT_FALSE(MenuLayer::_backMenuSprite->isVisible());

    // He blinks through the stage: closed 3.5 s after he was called, for 0.1 s.
    Node* eyes = boy(stage)->getChildByName("biyan_boy_banniang");
    // Adds to the 3.3 s already run, so the two checks fall at 3.5 s and 3.6 s.
    seconds(0.2f);
    EXPECT_TRUE(eyes->isVisible());
    seconds(0.1f);
    EXPECT_FALSE(eyes->isVisible());

    // A tap on him turns him (his own node, not the layout).
    tap(centreOf(boy(stage)));
    EXPECT_FLOAT_EQ(boy(stage)->getScaleX(), -1.f);
    EXPECT_FLOAT_EQ(stage->boyLayout->getScaleX(), 0.95f);
    EXPECT_FLOAT_EQ(stage->girlLayout->getScaleX(), 0.95f);

    // Sent away, he walks off in 0.5 s facing forward.
    tap(MenuLayer::manMenuSprite->convertToWorldSpaceAR(Vec2()));
    EXPECT_FLOAT_EQ(boy(stage)->getScaleX(), -1.f) << "the menu straightens the layout, not him";
    seconds(0.5f);
    EXPECT_EQ(boy(stage)->getPositionX(), 1000.f);
    EXPECT_FALSE(MenuLayer::manMenuSprite->isVisible());
    EXPECT_TRUE(MenuLayer::_backMenuSprite->isVisible());
    EXPECT_EQ(stage->getClickTargetNode(), nullptr);
}

TEST_F(ShowTest, PetalsFallFromTheThreePointsAndGoAfterSixSeconds) {
    srand48(4242);
    ShowMediator* stage = openStage();
    ASSERT_NE(stage, nullptr);
    // Seeding again replays the numbers the stage drew for its first petals. The three draws must
    // keep the stage's order: shift, drift, side. Another draw in the stage ahead of them would
    // break the match.
    srand48(4242);
    const long shift = lrand48() % 120;
    // The division is done in integers before the cast: a draw of 101 gives 50, and the drift lies
    // between 0 and 383.
    const float drift = static_cast<float>((lrand48() % 768) / 2);
    const bool left = lrand48() % 2 == 1;

    std::vector<Node*> first = petals();
    ASSERT_EQ(first.size(), 3u) << "the first petals start at once";
    const Vec2 from[] = {Vec2(100, 900), Vec2(384, 950), Vec2(650, 900)};
    std::vector<engine::WeakPtr<Node>> firstBatch;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(first[k]->getPosition(), from[k] + Vec2(static_cast<float>(shift), 0)) << k;
        firstBatch.emplace_back(first[k]);
    }
    // Halfway through their 6 s, all three have drifted the same way by half the drift.
    seconds(3.f);
    for (int k = 0; k < 3; ++k) {
        // The fall is linear and ends at y = 0, so halfway is the mean of both ends. With shift
        // 20, drift 100 and left true, the first petal goes from (120, 900) to (20, 0) and passes
        // (70, 450).
        Vec2 start = from[k] + Vec2(static_cast<float>(shift), 0);
        Vec2 end(left ? start.x - drift : start.x + drift, 0.f);
        Vec2 half = (start + end) * 0.5f;
        EXPECT_NEAR(firstBatch[k]->getPositionX(), half.x, 0.01f) << k;
        EXPECT_NEAR(firstBatch[k]->getPositionY(), half.y, 0.01f) << k;
    }
    // Three more every 0.5 s; each lives 6 s.
    seconds(2.99f);
    // At 5.99 s the batches started at 0, 0.5 and so on up to 5.5 s are alive: 12 times 3 is 36.
    // One step later the first batch goes as the next arrives, so the total stays the same and the
    // weak pointers are what prove the removal.
    EXPECT_EQ(petals().size(), 36u);
    steps(1);
    for (const auto& p : firstBatch) EXPECT_EQ(p.get(), nullptr);
    EXPECT_EQ(petals().size(), 36u);
}

TEST_F(ShowTest, ThirtyStarsTwinkleAndGoWithTheStage) {
    ShowMediator* stage = openStage();
    ASSERT_EQ(stage->stars.size(), 30u);
    std::vector<Node*> shown = starsOnStage(stage);
    ASSERT_EQ(shown.size(), 30u);
    std::vector<engine::WeakPtr<Node>> old;
    for (Node* star : shown) {
        EXPECT_FLOAT_EQ(star->getScale(), 1.f);
        EXPECT_GE(star->getPositionX(), 0.f);
        EXPECT_LT(star->getPositionX(), 768.f);
        EXPECT_GE(star->getPositionY(), 0.f);
        EXPECT_LT(star->getPositionY(), 1024.f);
        float r = star->getRotation();
        EXPECT_EQ(r, std::floor(r));
        EXPECT_GE(r, 0.f);
        EXPECT_LE(r, 359.f);
        old.emplace_back(star);
    }
    // Stars 0 to 15 grow first, the others shrink first; each turns 30 degrees and back.
    float turnA = stage->stars[0]->getRotation();
    float turnB = stage->stars[20]->getRotation();
    seconds(0.5f);
    // Stars 15 and 16 lie on either side of the split. After half a second they stand at opposite
    // ends of the range, and after another half the two groups have swapped.
    EXPECT_FLOAT_EQ(stage->stars[15]->getScale(), 0.3f);
    EXPECT_FLOAT_EQ(stage->stars[16]->getScale(), 0.05f);
    // The angle is compared unwrapped: a star that began at 10 degrees must read -20 here, not
    // 340.
    EXPECT_NEAR(stage->stars[0]->getRotation(), turnA - 30.f, 1e-3);
    EXPECT_NEAR(stage->stars[20]->getRotation(), turnB + 30.f, 1e-3);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(stage->stars[0]->getScale(), 0.05f);
    EXPECT_FLOAT_EQ(stage->stars[20]->getScale(), 0.3f);

    // Leaving the room destroys the stage. The weak pointers then show that nothing else kept a
    // star alive.
    GameScene::setLoading(GameScene::gameScene.get(), HOUSE_DRESSUP);
    seconds(0.3f);
    EXPECT_EQ(ShowMediator::ShowMediatorInstance.get(), nullptr);
    for (const auto& star : old) EXPECT_EQ(star.get(), nullptr) << "released with the stage";

    GameScene::setLoading(GameScene::gameScene.get(), HOUSE_SHOW);
    seconds(0.3f);
    ASSERT_NE(room<ShowMediator>(), nullptr);
    EXPECT_EQ(room<ShowMediator>()->stars.size(), 30u);
}

TEST_F(ShowTest, TheGirlBlinksAndTheBackKeyAsksForTheAlert) {
    ShowMediator* stage = openStage();
    Node* eyes = girlPart(stage, "biyan_dressup");
    // Her eyes are open at step 191, closed at 192 and open again at 198, counted from the end of
    // openStage().
    steps(191);
    EXPECT_FALSE(eyes->isVisible());
    steps(1);
    EXPECT_TRUE(eyes->isVisible());
    steps(6);
    EXPECT_FALSE(eyes->isVisible());
    director()->getEventDispatcher()->keyReleased(engine::KeyCode::Back);
    EXPECT_EQ(host->count("showMessage"), 1u);
}

TEST_F(ShowTest, WithoutItsFilesTheStageStillRuns) {
    // The files exist but hold a single brace, so they cannot be read as layouts. The partner is
    // then null, and tapping his button must not disturb the girl.
    writeFile("banlang_show_banniang.csb", "{");
    writeFile("bg_show_dressup.csb", "{");
    ShowMediator* stage = openStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->boyLayout.get(), nullptr);
    tap(MenuLayer::_backMenuSprite->convertToWorldSpaceAR(Vec2()));
    tap(girlCentre(stage));
    seconds(1.f);
    EXPECT_FLOAT_EQ(stage->girlLayout->getScaleX(), -0.95f);
    EXPECT_TRUE(logged("bg_show_dressup.csb"));
    EXPECT_FALSE(logged("does not blink")) << "the reader's line is the only one";
}

}  // namespace
