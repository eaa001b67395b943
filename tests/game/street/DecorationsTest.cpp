// The street's decorations: every shop-front animation on its nodes, the title and lamp cycles,
// the balloons' paces, the poster, the figure, the clouds, the fountains and the petals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonAnimation.h"
#include "framework/GameOther.h"
#include "game/street/StreetFixture.h"

namespace {

using engine::Node;
using engine::Vec2;
using streettest::onWholePixel;
using streettest::StreetTest;

// Rotations compared as angles, whatever the number of whole turns.
float angleDifference(float a, float b) {
    // fmod keeps the sign of the difference, so d lies between -360 and 360 and one correction
    // brings it into -180 to 180. Angles of 359.9 and 0 differ by 359.9, which folds to -0.1 and
    // returns 0.1.
    float d = std::fmod(a - b, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return std::fabs(d);
}

// Chooses which value of the node is read and how closely it has to match.
enum class Property { Rotation, Scale, Opacity };

// `path` is a group and its child in the street's content, `seconds` the time since the street
// started, and `expected` is in degrees, as a scale factor or as an opacity from 0 to 255,
// depending on `property`.
struct AnimationCase {
    const char* name;
    const char* path;
    float seconds;
    Property property;
    float expected;
};

// StreetTest is already a gtest fixture, so only the parameter interface is added; deriving from
// TestWithParam as well would bring in the Test base twice.
class StreetAnimations : public StreetTest, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(StreetAnimations, EachShopFrontNodeRunsItsLoop) {
    const AnimationCase c = GetParam();
    runStreet();
    Node* node = contentNode(c.path);
    ASSERT_NE(node, nullptr) << c.path;
    // Each case starts a street of its own, so this is the time from the start of the loop. With 0
    // s the node is read as the start left it.
    seconds(c.seconds);
    switch (c.property) {
        case Property::Rotation:
            // A loop may count on past a full turn: after 2.5 s at 180 degrees a second the marker
            // has turned 450 degrees, which is the same as 90.
            EXPECT_LT(angleDifference(node->getRotation(), c.expected), 0.01f)
                << node->getRotation();
            break;
        case Property::Scale:
            EXPECT_NEAR(node->getScale(), c.expected, 1e-4f);
            break;
        case Property::Opacity:
            // Opacity is a whole number, so a fade may be one off from rounding.
            EXPECT_NEAR(node->getOpacity(), c.expected, 1.f);
            break;
    }
}

// A loop is probed at several moments to pin down its direction and its length. The first
// spotlight starts at -18 degrees, so it reads 2 after 2 s (20 up) and -38 after 4 s (20 below the
// start). The last argument makes the case name the test name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    ShopFronts, StreetAnimations,
    ::testing::Values(
        // Markers turn clockwise all the way round every 2 s.
        AnimationCase{"markerHalfWay", "mogu/mogu_jiejing", 0.5f, Property::Rotation, 90.f},
        AnimationCase{"markerThreeQuarters", "mogu/mogu_jiejing", 1.5f, Property::Rotation, 270.f},
        AnimationCase{"markerSecondTurn", "mogu/mogu_jiejing", 2.5f, Property::Rotation, 90.f},
        // Spotlights swing 20 degrees either side of their angle in the file (-18 and 18).
        AnimationCase{"spotlightOneOut", "makeup/makeup_shedeng1_jiejing", 2.f, Property::Rotation,
                      2.f},
        AnimationCase{"spotlightOneBack", "makeup/makeup_shedeng1_jiejing", 4.f, Property::Rotation,
                      -38.f},
        AnimationCase{"spotlightTwoOut", "makeup/makeup_shedeng2_jiejing", 2.f, Property::Rotation,
                      38.f},
        // The glow starts at half size and pulses to 0.6.
        AnimationCase{"glowStartsAtHalf", "dressup/dressup_guang_jiejing", 0.f, Property::Scale,
                      0.5f},
        AnimationCase{"glowPulsesOut", "dressup/dressup_guang_jiejing", 1.f, Property::Scale, 0.6f},
        AnimationCase{"glowPulsesBack", "dressup/dressup_guang_jiejing", 2.f, Property::Scale,
                      0.5f},
        // Ribbons flutter 2 degrees each way.
        AnimationCase{"ribbonOne", "piaodai/piaodai1_jiejing", 2.5f, Property::Rotation, 2.f},
        AnimationCase{"ribbonTwo", "piaodai/piaodai2_jiejing", 5.f, Property::Rotation, -2.f},
        // Flickers: out and back in.
        AnimationCase{"spaLampOut", "facial/facial_deng2_jiejing", 0.3f, Property::Opacity, 0.f},
        AnimationCase{"spaLampIn", "facial/facial_deng2_jiejing", 0.6f, Property::Opacity, 255.f},
        AnimationCase{"spaSparkleOut", "facial/facial_shanguang_jiejing", 0.6f, Property::Opacity,
                      0.f},
        AnimationCase{"spaSparkleIn", "facial/facial_shanguang_jiejing", 0.9f, Property::Opacity,
                      255.f},
        AnimationCase{"dressSparkleOut", "dressup/dressup_shanguang1_jiejing", 0.6f,
                      Property::Opacity, 0.f},
        AnimationCase{"dressLampBoxIn", "dressup/dressup_shanguang2_jiejing", 0.9f,
                      Property::Opacity, 255.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StreetTest, TheTheatresStarsTwinkleTheFirstGrowingTheOthersShrinking) {
    // A window of another shape makes the small scale differ from 1 (1080 / 768 is about 1.41), so
    // a star that ignored the scale would fail. The window has to be set before the scale is read
    // and the street is built.
    setWindow(1080, 1920);
    const float s = GameOther::getWindowSmallScale();
    runStreet();
    std::vector<Node*> glints = contentNodes("show", "guangmang_jiejing");
    // The six stars share one name and come in child order, so index 0 is child 3 and index 5 is
    // child 8. The loops below rely on that order.
    ASSERT_EQ(glints.size(), 6u);
    std::vector<float> start;
    // The stars have their own angles in the file, so the turn is measured from where each one
    // started.
    for (Node* g : glints) start.push_back(g->getRotation());
    seconds(0.5f);
    // Children 3 to 6 of "show" grow first, 7 and 8 shrink first.
    for (size_t i = 0; i < glints.size(); ++i) {
        SCOPED_TRACE(i);
        bool growsFirst = i < 4;
        EXPECT_NEAR(glints[i]->getScale(), (growsFirst ? 0.3f : 0.1f) * s, 1e-4f);
        EXPECT_NEAR(glints[i]->getRotation(), start[i] + (growsFirst ? -30.f : 30.f), 1e-3f);
    }
    // After one second the loop is closed: scales are swapped back and the 30-degree turn is
    // undone.
    seconds(0.5f);
    for (size_t i = 0; i < glints.size(); ++i) {
        EXPECT_NEAR(glints[i]->getScale(), (i < 4 ? 0.1f : 0.3f) * s, 1e-4f);
        EXPECT_NEAR(glints[i]->getRotation(), start[i], 1e-3f);
    }
}

// Titles light up in turn; lamps fade in and out in turn.
struct CycleCase {
    // One group of three nodes that take turns. `nodes` lists them in the order they light up,
    // which need not be the order of their numbers.
    const char* name;
    const char* group;
    const char* nodes[3];  // first, second, third
    // `a` is how long each node has its turn and a + b is the length of a whole cycle. With three
    // nodes b has to be twice a, so that the next cycle starts as the third turn ends: 3 + 6 is 3
    // x 3.
    float a, b;
    bool fades;  // a lamp (fades) or a title (shows and hides)
};

class StreetCyclesTest : public StreetTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(StreetCyclesTest, ThreeNodesTakeTurnsForASecondsEach) {
    const CycleCase c = GetParam();
    runStreet();
    Node* nodes[3];
    for (int i = 0; i < 3; ++i) {
        nodes[i] = contentNode(std::string(c.group) + "/" + c.nodes[i]);
        ASSERT_NE(nodes[i], nullptr) << c.nodes[i];
    }
    // `lit` and `dark` are not opposites: a node in the middle of a fade is neither. `dark`
    // accepts a hidden node as well as a clear one, so the same checks fit titles, which hide, and
    // lamps, which fade.
    auto lit = [](Node* n) { return n->isVisible() && n->getOpacity() == 255; };
    auto dark = [](Node* n) { return !n->isVisible() || n->getOpacity() == 0; };
    float now = 0.f;
    // The second cycle shows that the loop starts again in step and does not drift.
    for (int cycle = 0; cycle < 2; ++cycle) {
        for (int turn = 0; turn < 3; ++turn) {
            // Late in each turn every fade is over.
            float at = static_cast<float>(cycle) * (c.a + c.b) + (turn + 1) * c.a - 0.25f;
            // seconds() takes a duration, so only the time since the last probe is played. With a
            // = 3 and b = 6 the probes fall at 2.75, 5.75 and 8.75 s, and in the second cycle at
            // 11.75, 14.75 and 17.75 s.
            seconds(at - now);
            now = at;
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(::testing::Message()
                             << "cycle " << cycle << ", turn " << turn << ", node " << c.nodes[i]);
                if (i == turn)
                    EXPECT_TRUE(lit(nodes[i]));
                else
                    EXPECT_TRUE(dark(nodes[i]));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    TitlesAndLamps, StreetCyclesTest,
    ::testing::Values(CycleCase{"spaTitle",
                                "facial",
                                {"facial1_jiejing", "facial2_jiejing", "facial3_jiejing"},
                                3.f,
                                6.f,
                                false},
                      CycleCase{"makeUpTitle",
                                "makeup",
                                {"makeup1_jiejing", "makeup2_jiejing", "makeup3_jiejing"},
                                3.f,
                                6.f,
                                false},
                      CycleCase{"dressUpTitle",
                                "dressup",
                                {"dressup1_jiejing", "dressup2_jiejing", "dressup3_jiejing"},
                                3.f,
                                6.f,
                                false},
                      // The theatre's title runs from its third picture to its first.
                      CycleCase{"showTitle",
                                "show",
                                {"show3_jiejing", "show2_jiejing", "show1_jiejing"},
                                2.f,
                                4.f,
                                false},
                      CycleCase{
                          "makeUpLamps",
                          "makeup",
                          {"makeup_deng1_jiejing", "makeup_deng2_jiejing", "makeup_deng3_jiejing"},
                          3.f,
                          6.f,
                          true},
                      CycleCase{"makeUpLightBars",
                                "makeup",
                                {"makeup_guangtiao1_jiejing", "makeup_guangtiao2_jiejing",
                                 "makeup_guangtiao3_jiejing"},
                                2.f,
                                4.f,
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StreetTest, ALeavingTitleFadesAboveTheNextOne) {
    runStreet();
    Node* first = contentNode("facial/facial1_jiejing");
    Node* second = contentNode("facial/facial2_jiejing");
    // Half a second into the second title's turn, which began at 3 s. The first title is still
    // fading out on top while the second is already at full opacity beneath it, so the sign shows
    // no gap between the two.
    seconds(3.5f);
    EXPECT_EQ(first->getLocalZOrder(), 1);
    EXPECT_EQ(second->getLocalZOrder(), 0);
    EXPECT_GT(first->getOpacity(), 0);
    EXPECT_LT(first->getOpacity(), 255);
    EXPECT_EQ(second->getOpacity(), 255);
}

TEST_F(StreetTest, TheTwoStreetLampsStayDark) {
    runStreet();
    for (const char* name : {"street_two_light_1", "street_two_light_2"}) {
        Node* lamp = contentNode(name);
        ASSERT_NE(lamp, nullptr);
        // The lamps do have an action running; what is checked is that it leaves them invisible,
        // at eight probes over 4 s.
        EXPECT_GT(lamp->getNumberOfRunningActions(), 0u) << name;
        for (int i = 0; i < 8; ++i) {
            seconds(0.5f);
            EXPECT_FALSE(lamp->isVisible()) << name;
        }
    }
}

TEST_F(StreetTest, ThePostersPicturesAreNeverBothFullyVisible) {
    runStreet();
    Node* frame = contentNode("zhaopianqiang/zhaopianqiang2_jiejing");
    // The frame's z-order of 2 keeps it above the pictures that change behind it.
    EXPECT_EQ(frame->getLocalZOrder(), 2);
    std::vector<Node*> ones = contentNodes("zhaopianqiang", "zhaopianqiang1_1jiejing");
    std::vector<Node*> twos = contentNodes("zhaopianqiang", "zhaopianqiang1_2jiejing");
    // The pictures come in pairs with the same name, and index i of one list is matched with index
    // i of the other, so both lists must have the same length.
    ASSERT_EQ(ones.size(), 2u);
    ASSERT_EQ(twos.size(), 2u);
    auto full = [](Node* n) { return n->isVisible() && n->getOpacity() == 255; };
    int oneFull = 0, twoFull = 0;
    // Plays 25 s frame by frame, two and a half rounds of 10 s. ASSERT ends the test at the first
    // bad frame, so a failure isn't repeated for the rest of the run.
    for (int frameNo = 1; frameNo <= 25 * 60; ++frameNo) {
        steps(1);
        for (size_t i = 0; i < 2; ++i) {
            ASSERT_FALSE(full(ones[i]) && full(twos[i])) << "frame " << frameNo;
            // Counts the frames with a full picture, because a poster that stayed blank would also
            // pass the check above.
            oneFull += full(ones[i]);
            twoFull += full(twos[i]);
        }
        const float t = frameNo / 60.f;
        // Each picture holds the wall for 5 s, the first one first.
        if (std::fmod(t, 10.f) > 1.1f && std::fmod(t, 10.f) < 4.9f) {
            ASSERT_TRUE(full(ones[0]) && (!twos[0]->isVisible() || twos[0]->getOpacity() == 0))
                << "frame " << frameNo;
        }
        // The second half of the round mirrors the first. Both windows leave out the 1.1 s after a
        // change, when the fade is under way, and the last 0.1 s before the next one.
        if (std::fmod(t, 10.f) > 6.1f && std::fmod(t, 10.f) < 9.9f) {
            ASSERT_TRUE(full(twos[0]) && ones[0]->getOpacity() == 0) << "frame " << frameNo;
        }
    }
    EXPECT_GT(oneFull, 0);
    EXPECT_GT(twoFull, 0);
}

// Runs the same tests with several seeds of the C library's random numbers, since the street's
// draws differ from seed to seed.
class StreetSeeds : public StreetTest, public ::testing::WithParamInterface<long> {};

TEST_P(StreetSeeds, EachBalloonBobsAtThePaceItsDrawGave) {
    const long seed = GetParam();
    // Makes the street's draws in advance to learn the paces, then sets the same seed again so
    // that the street draws the same numbers. It works only if the draws here have the street's
    // order and nothing draws between the second seeding and the start.
    srand48(seed);
    std::vector<float> paces;
    // A remainder of 0 to 29 plus 10, divided by 10, gives a pace from 1.0 to 3.9 s in steps of
    // 0.1.
    for (int i = 0; i < 3; ++i) paces.push_back(static_cast<float>(lrand48() % 30 + 10) / 10.f);
    srand48(seed);

    runStreet();
    std::vector<Node*> balloons = contentNodes("", "qiqiu");
    ASSERT_EQ(balloons.size(), 3u);
    std::vector<Vec2> start;
    for (Node* b : balloons) start.push_back(b->getPosition());

    // Up 100 points in t, down again in t, whatever the others do.
    for (int frame = 1; frame <= 8 * 60; ++frame) {
        steps(1);
        const float now = frame / 60.f;
        for (size_t i = 0; i < balloons.size(); ++i) {
            const float t = paces[i];
            ASSERT_GE(t, 1.f);
            ASSERT_LE(t, 3.9f);
            // A full bob takes 2t seconds and `rise` runs from 0 to 1 and back. With t = 2 and 3 s
            // played, phase is 3 and rise is 2 - 1.5 = 0.5, so the balloon hangs 50 points above
            // its start on the way down.
            float phase = std::fmod(now, 2.f * t);
            float rise = phase <= t ? phase / t : 2.f - phase / t;
            ASSERT_NEAR(balloons[i]->getPositionY(), start[i].y + 100.f * rise, 0.05f)
                << "balloon " << i << " at " << now << " s, pace " << t;
            // The bob is purely vertical.
            ASSERT_FLOAT_EQ(balloons[i]->getPositionX(), start[i].x);
        }
    }
}

// This covers the whole suite, including the petal test that follows it; gtest does not mind the
// order.
INSTANTIATE_TEST_SUITE_P(Seeds, StreetSeeds, ::testing::Values(1L, 7L, 2024L));

TEST_P(StreetSeeds, PetalsFallFromTheSpawnPointsAsTheDrawsSay) {
    const long seed = GetParam();
    srand48(seed);
    for (int i = 0; i < 3; ++i) lrand48();  // the balloons draw first
    // The three draws follow the street's order: the shift along the row (0 to 119), the size of
    // the drift (0 to 383 after the halving in whole numbers), then the side, left for an odd
    // number. One draw of the shift serves all four petals of a batch.
    long r = lrand48() % 120;
    long d = (lrand48() % 768) / 2;
    bool left = lrand48() % 2 == 1;
    srand48(seed);

    runStreet();
    // The first batch appears with the first frame.
    steps(1);
    std::vector<Node*> petals;
    for (Node* child : content()->getChildren())
        if (child->getPictureName() == "yinghua.png") petals.push_back(child);
    // The checks below use the indexes 0 to 3, so a wrong count has to end the test here.
    ASSERT_EQ(petals.size(), 4u);
    const float spawnX[4] = {200, 900, 1600, 2300};  // after the 300-point shift
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(petals[i]->getPosition(), Vec2(spawnX[i] + r, 1040)) << i;
    }
    // The petal removes itself when it lands, so a weak pointer is used: it turns null then and
    // doesn't keep the petal alive.
    engine::WeakPtr<Node> firstPetal = petals[0];
    // Half way down after 4 s, sideways by half the drift, to the nearest pixel.
    seconds(4.f);
    ASSERT_NE(firstPetal.get(), nullptr);
    // A fall takes 8 s, so half of the drift is due after 4 s. With d = 100 and the left side
    // drawn that is -50 points, and the height is half way between 1040 and 100, which is 570. The
    // tolerance of 0.5 below is the rounding to whole pixels.
    const float half = static_cast<float>(left ? -d : d) / 2.f;
    EXPECT_NEAR(firstPetal->getPositionX(), spawnX[0] + r + half, 0.5f);
    EXPECT_NEAR(firstPetal->getPositionY(), (1040.f + 100.f) / 2.f, 0.5f);
    // On whole pixels all the way.
    for (int frame = 0; frame < 30; ++frame) {
        steps(1);
        ASSERT_NE(firstPetal.get(), nullptr);
        ASSERT_TRUE(onWholePixel(firstPetal->getPositionX())) << firstPetal->getPositionX();
        ASSERT_TRUE(onWholePixel(firstPetal->getPositionY())) << firstPetal->getPositionY();
    }
    // Landed at y 100 after 8 s, and gone.
    seconds(4.f);
    EXPECT_EQ(firstPetal.get(), nullptr) << "a landed petal goes";
    // Four new petals every half second, none kept past its fall.
    size_t alive = 0;
    for (Node* child : content()->getChildren()) alive += child->getPictureName() == "yinghua.png";
    // A fall of 8 s with a batch every 0.5 s keeps 16 batches in the air. More would mean that
    // landed petals stay, fewer that batches are missed or petals go too soon.
    EXPECT_EQ(alive, 4u * 16u);
}

TEST_F(StreetTest, TheFigurePlaysOnTheMakeUpSignAndAgainOnCompletion) {
    // Nothing else on the test street draws from the engine's random numbers (no fountain
    // file), so the figure's draw after each completion is the next one of the seed.
    bool sawPause = false, sawAtOnce = false;
    // Tries seeds until both outcomes have been seen, at most 12 of them, and plays a whole street
    // for each.
    for (uint32_t seed = 1; seed <= 12 && !(sawPause && sawAtOnce); ++seed) {
        SCOPED_TRACE(seed);
        engine::seedRandom(seed);
        // Looks at the draw in advance and then seeds again, so the figure gets the same number at
        // its first completion. A 2 means that it pauses before playing again.
        const bool pause = engine::randomInt(0, 2) == 2;
        engine::seedRandom(seed);

        runStreet();
        engine::SkeletonAnimation* figure = street()->getPaiZiSkeleton();
        ASSERT_NE(figure, nullptr);
        ASSERT_TRUE(figure->isValid());
        EXPECT_TRUE(figure->isVisible());
        EXPECT_EQ(figure->getParent(), contentNode("makeup/makeup_pai1_jiejing"));
        EXPECT_EQ(figure->getLocalZOrder(), 2);
        EXPECT_EQ(figure->getCurrentAnimationName(), "animation");

        // The animation lasts 1 s.
        steps(59);
        // One frame short of the end the animation must still be playing; the next step completes
        // it.
        EXPECT_FALSE(figure->isComplete());
        EXPECT_NEAR(figure->getTrackTime(), 59.f / 60.f, 1e-3f);
        steps(1);
        if (pause) {
            sawPause = true;
            EXPECT_TRUE(figure->isComplete());
            // The pause is bracketed: at 1.95 s the figure still stands at its end, at 2.05 s it
            // has begun again and its track time is close to zero.
            seconds(1.95f);
            EXPECT_TRUE(figure->isComplete()) << "it waits 2 s";
            seconds(0.1f);
            EXPECT_FALSE(figure->isComplete());
            EXPECT_LT(figure->getTrackTime(), 0.1f);
        } else {
            sawAtOnce = true;
            // Over and begun again within the same frame.
            EXPECT_FALSE(figure->isComplete());
            // The limit is a little more than one frame (1/60 s is about 0.017), so the restart
            // can't have been a frame or more earlier.
            EXPECT_LT(figure->getTrackTime(), 0.02f);
        }
        EXPECT_EQ(figure->getCurrentAnimationName(), "animation");
        // Leaves for another room, so that the next seed starts a new street. The short wait lets
        // the change begin.
        GameScene::setLoading(GameScene::gameScene.get(), HOUSE_SPA);
        seconds(0.2f);
    }
    // Without both outcomes one branch of the loop would have gone unchecked.
    EXPECT_TRUE(sawPause);
    EXPECT_TRUE(sawAtOnce);
}

TEST_F(StreetTest, AFigureThatCompletesAfterTheStreetLeftStaysStill) {
    runStreet();
    // A weak pointer, so that the test itself doesn't keep the figure alive once the street has
    // gone.
    engine::WeakPtr<engine::SkeletonAnimation> figure = street()->getPaiZiSkeleton();
    ASSERT_NE(figure.get(), nullptr);
    // The street goes; its content is still on stage for a while (the table keeps it).
    GameScene* host = GameScene::gameScene.get();
    host->removeChild(host->getChildByTag(TAG_ROOM_LAYER));
    steps(1);
    // These checks make sure of the situation under test: the mediator is gone, while the figure
    // still exists and still runs.
    ASSERT_EQ(VistaMediator::instance.get(), nullptr);
    ASSERT_NE(figure.get(), nullptr);
    ASSERT_TRUE(figure->isRunning());
    seconds(1.f);
    EXPECT_TRUE(figure->isComplete());
    // Longer than the 2 s pause, so a restart that had been put off would have happened by now.
    seconds(3.f);
    EXPECT_TRUE(figure->isComplete()) << "nobody asked for the animation again";
}

TEST_F(StreetTest, TheCloudsDriftTheSkysWidthAndBack) {
    runStreet();
    Node* clouds[3] = {sky()->getChildByName("yuncai1_jiejing"),
                       sky()->getChildByName("yuncai2_jiejing"),
                       sky()->getChildByName("yuncai3_jiejing")};
    const float startX[3] = {100, 400, 800};  // after the 100-point shift
    // On whole pixels on the way (the sky is at scale 1 in this window).
    for (int frame = 0; frame < 90; ++frame) {
        steps(1);
        for (Node* cloud : clouds) ASSERT_TRUE(onWholePixel(cloud->getPositionX())) << frame;
    }
    // The way out takes 50 s, so a cloud has covered half the sky's width at 25 s and the whole
    // width at 50 s. Another 50 s bring it back to its start at 100 s.
    seconds(25.f - 1.5f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(clouds[i]->getPositionX(), startX[i] + streettest::kSkyWidth / 2.f, 0.1f);
    seconds(25.f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(clouds[i]->getPositionX(), startX[i] + streettest::kSkyWidth, 1e-3f);
    seconds(50.f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(clouds[i]->getPositionX(), startX[i], 1e-3f);
}

TEST_F(StreetTest, TheFountainsStandInTheContentAndTheirDropsScrollWithIt) {
    // The test street normally has no fountain file. Both files must be in place before the street
    // is built, as it creates its fountains from them.
    std::filesystem::copy_file(std::string(SALON_TEST_DATA) + "/particles/fountain.plist",
                               assets + "/penquan.plist");
    std::filesystem::copy_file(std::string(SALON_TEST_DATA) + "/particles/spark.png",
                               assets + "/spark.png");
    runStreet();
    std::vector<engine::ParticleSystem*> fountains;
    // The fountains are picked out by type from the content's children, in child order: the first
    // is the one on the right.
    for (Node* child : content()->getChildren())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child)) fountains.push_back(p);
    ASSERT_EQ(fountains.size(), 2u);
    EXPECT_EQ(fountains[0]->getPosition(), Vec2(2450, 320));
    EXPECT_EQ(fountains[1]->getPosition(), Vec2(-170, 320));
    for (engine::ParticleSystem* f : fountains) {
        EXPECT_FLOAT_EQ(f->getScale(), 0.4f);
        // Relative positions tie the drops to the emitter's place in the scrolling content; the
        // end of this test shows the effect.
        EXPECT_EQ(f->getPositionType(), engine::ParticleSystem::PositionType::Relative);
    }

    // Scrolling the street carries the drops already in the air along with it.
    seconds(1.f);
    tap(Vec2(384, 100));  // stops the drift
    engine::ParticleSystem* left = fountains[1];
    // Reading the first drop below needs at least one in the air, as front() on an empty list is
    // undefined.
    ASSERT_GT(left->getParticleCount(), 0u);
    const Vec2 drop = left->convertToWorldSpace(left->particlePositions().front());
    // No frame is played between the two readings, so the drop hasn't moved by itself and the
    // whole difference of -100 comes from the container.
    container()->setPositionX(container()->getPositionX() - 100.f);
    const Vec2 moved = left->convertToWorldSpace(left->particlePositions().front());
    EXPECT_NEAR(moved.x - drop.x, -100.f, 1e-3f);
}

TEST_F(StreetTest, MissingDecorationsLeaveTheRestRunningAndAreNamedInTheLog) {
    nlohmann::json scene = streetScene();
    auto& children = scene["root"]["children"];
    // erase returns the entry after the removed one, so the iterator is advanced only when nothing
    // was removed; otherwise a neighbour would be skipped.
    for (auto it = children.begin(); it != children.end();) {
        const std::string name = (*it)["name"];
        if (name == "facial" || name == "qiqiu")
            it = children.erase(it);
        else
            ++it;
    }
    // A group whose pictures are missing: "piaodai" without children.
    for (auto& child : children)
        if (child["name"] == "piaodai") child["children"] = nlohmann::json::array();
    // The changed scene has to be written before the street is built from it.
    writeStreetScene(scene);
    runStreet();
    seconds(0.5f);
    const auto& lines = engine::logLines();
    // Compares whole lines, so the wording of these log messages is part of what is checked.
    auto logged = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(logged("jiejing.csb: no node \"facial\"; the facial spa stands still"));
    EXPECT_TRUE(logged("jiejing.csb: no node \"qiqiu\"; no balloon bobs"));
    EXPECT_TRUE(
        logged("jiejing.csb: no node \"piaodai/piaodai1_jiejing\"; that ribbon hangs still"));
    // The rest of the street still moves.
    EXPECT_LT(angleDifference(contentNode("mogu/mogu_jiejing")->getRotation(), 90.f), 0.01f);
    EXPECT_GT(contentNode("makeup/makeup1_jiejing")->getNumberOfRunningActions(), 0u);
}

}  // namespace
