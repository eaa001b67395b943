/*
 * Loads and builds particle emitters, runs them in a scene and checks how many particles live,
 * where they are, what they draw and which error a bad file gives. Time moves only through
 * steps(), sixty to the second, so the expected counts and positions follow from rate, life and
 * speed. Pictures come through the shared TextureCache, whose asset root the fixture points at the
 * test data and restores afterwards. Tests that write their own files switch that root to a
 * scratch folder first. The random generator is seeded before each fixture test, so variances
 * repeat from run to run.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/io/Base64.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty texture cache, the particle test data as asset root and a fixed random
// seed. The cache and its root outlive a test, so both are put back at the end.
class ParticleSystemTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to be read before the next line overwrites it.
        oldRoot_ = TextureCache::instance().assetRoot();
        TextureCache::instance().setAssetRoot(SALON_TEST_DATA "/particles");
        // Drops pictures that earlier tests may have cached, since the same name can mean another
        // file under another root.
        TextureCache::instance().removeAll();
        seedRandom(1);
    }
    void TearDown() override {
        // Undoes SetUp() in reverse: the pool is drained first, then the cache is emptied and its
        // root restored, and the base fixture, set up first, goes last.
        AutoreleasePool::drain();
        TextureCache::instance().removeAll();
        TextureCache::instance().setAssetRoot(oldRoot_);
        EngineTest::TearDown();
    }

    // The name is looked up under the asset root SetUp() chose, so a test that moves the root to
    // its own folder cannot count on this picture afterwards.
    Texture* spark() { return TextureCache::instance().addImage("spark.png"); }

    // An emitter of still particles: no speed, no variance, a long life.
    ParticleSystem* still(int maxParticles = 100, float life = 2.f) {
        // The emission rate follows from the two arguments as maxParticles / life: the defaults
        // give 100 / 2 = 50 a second. A test that wants another pace calls setEmissionRate() on
        // the result.
        ParticleConfig c;
        c.maxParticles = maxParticles;
        c.life = life;
        c.speed = 0.f;
        c.startSize = 8.f;
        return ParticleSystem::createWithConfig(c, spark());
    }

    std::string oldRoot_;
};

std::vector<uint8_t> gzip(const std::vector<uint8_t>& in) {
    z_stream zs{};
    // Window bits of 15 + 16 make zlib write a gzip header and trailer in place of its own format,
    // which is what the embedded pictures use.
    deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() is the most this stream can need, so the single deflate() call with Z_FINISH
    // has room to complete and no loop is required.
    std::vector<uint8_t> out(deflateBound(&zs, in.size()) + 64);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // Cuts the buffer from its upper bound down to the bytes really written. Leftover zeros would
    // follow the gzip trailer.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// A 6 by 6 picture with a white 4 by 4 middle. The loops leave a one-pixel border as Image creates
// it.
std::vector<uint8_t> dotPng() {
    Image image(6, 6);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x) image.setPixel(x, y, Color4B(255, 255, 255, 255));
    return image.encodePng();
}

std::string b64(const std::vector<uint8_t>& bytes) {
    return encodeBase64(bytes);
}
std::string b64(const std::string& text) {
    // Passes the length along, so text with zero bytes inside would be encoded whole.
    return encodeBase64(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The entries come after the two fixed keys. As a repeated key keeps its last value, a case can
// give maxParticles or particleLifespan again and override the 20 or the 1 set here.
std::string plistOf(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "  <key>maxParticles</key> <integer>20</integer>\n"
           "  <key>particleLifespan</key> <real>1</real>\n" +
           entries + "</dict>\n</plist>\n";
}

// A folder of its own for files a test writes, removed afterwards.
struct ScratchFolder {
    ScratchFolder() {
        // mkdtemp() writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal. Assigning to the string copies the name before the array goes
        // away.
        char pattern[] = "/tmp/salon-particles-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~ScratchFolder() { fs::remove_all(path); }
    void write(const std::string& name, const std::string& text) const {
        // Opening for output empties an existing file, so a test can write the same name again.
        // The temporary stream closes at the end of the statement, before the emitter reads the
        // file.
        std::ofstream(path + "/" + name, std::ios::binary) << text;
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        write(name, std::string(bytes.begin(), bytes.end()));
    }
    std::string path;
};

// Converts with the node's transform as it is at the time of the call. After a move and no step, a
// changed result therefore shows how the particles follow that move.
std::vector<Vec2> worldPositions(const ParticleSystem* p) {
    std::vector<Vec2> out;
    for (Vec2 local : p->particlePositions()) out.push_back(p->convertToWorldSpace(local));
    return out;
}

}  // namespace

TEST_F(ParticleSystemTest, ReadsTheEmitterKeysOfAFile) {
    ParticleSystem* p = ParticleSystem::create("fountain.plist");
    // The message is evaluated only when the check fails, and create() logs a line when it refuses
    // a file, so there is a last line to show.
    ASSERT_NE(p, nullptr) << logLines().back();
    EXPECT_TRUE(logLines().empty()) << "unknown keys are ignored quietly";
    const ParticleConfig& c = p->getConfig();
    EXPECT_EQ(c.maxParticles, 120);
    EXPECT_EQ(c.positionType, ParticleConfig::PositionType::Relative);
    EXPECT_EQ(c.emitterMode, ParticleConfig::EmitterMode::Gravity);
    EXPECT_FLOAT_EQ(c.life, 1.5f);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.25f);
    EXPECT_FLOAT_EQ(c.endSize, -1.f);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.75f);
    EXPECT_FLOAT_EQ(c.startColorVar.a, 0.1f);
    EXPECT_FLOAT_EQ(c.startColorVar.r, 0.f) << "absent keys keep their defaults";
    EXPECT_FLOAT_EQ(c.endColor.a, 0.f);
    EXPECT_FLOAT_EQ(c.gravity.y, -400.f);
    EXPECT_FLOAT_EQ(c.tangentialAccelVar, 5.f);
    EXPECT_FLOAT_EQ(c.endSpin, 90.f);
    EXPECT_FLOAT_EQ(c.sourcePositionVar.x, 6.f);
    EXPECT_TRUE(c.isAdditive());
    // 120 / 1.5 = 80 a second.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 80.f) << "maxParticles / particleLifespan";
    // A life too short to last a frame emits nothing, rather than at an infinite rate.
    ParticleConfig fleeting = c;
    // Still above zero, but 120 / 4e-44 is about 3e45, past the largest float of about 3.4e38, so
    // a plain division would give infinity.
    fleeting.life = 4e-44f;
    EXPECT_EQ(fleeting.emissionRate(), 0.f);
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->width(), 8);
    EXPECT_EQ(p->getPictureName(), "spark.png");

    // The picture embedded in the file wins; the named file does not even exist.
    ParticleSystem* e = ParticleSystem::create("embedded.plist");
    ASSERT_NE(e, nullptr) << logLines().back();
    EXPECT_EQ(e->getConfig().emitterMode, ParticleConfig::EmitterMode::Radius);
    EXPECT_FLOAT_EQ(e->getDuration(), 0.5f);
    ASSERT_NE(e->getTexture(), nullptr);
    EXPECT_EQ(e->getTexture()->width(), 8);
    // A pixel from the middle of the 8-wide picture, to show that the embedded data was decoded
    // and not just measured.
    EXPECT_EQ(e->getTexture()->toImage().getPixel(4, 4), Color4B(255, 255, 255, 255));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(ParticleSystemTest, EmitsMaxParticlesOverLifespanPerSecond) {
    Scene* scene = runScene();
    ParticleSystem* p = still(100, 2.f);  // 50 a second
    scene->addChild(p);
    // One second at 50 a second. The sum of sixty float steps can fall just short of the last
    // birth, so 49 is accepted as well as 50.
    steps(60);
    EXPECT_GE(p->getParticleCount(), 49u);
    EXPECT_LE(p->getParticleCount(), 50u);
    size_t most = 0;
    // 240 steps are 4 s, two full lives, so births and deaths overlap for most of the watch. The
    // highest count is taken over each step, because a brief excess would be missed at the end.
    for (int i = 0; i < 240; ++i) {
        steps(1);
        most = std::max(most, p->getParticleCount());
    }
    EXPECT_EQ(most, 100u) << "never more than maxParticles alive";
    // Rate times life is 50 * 2 = 100, exactly the cap. The count can dip by one or two between a
    // death and the birth that fills its place.
    EXPECT_GE(p->getParticleCount(), 98u) << "dead particles are replaced";
    EXPECT_TRUE(p->isActive());
}

TEST_F(ParticleSystemTest, StopSystemLetsLiveParticlesDieOut) {
    Scene* scene = runScene();
    ParticleSystem* p = still(100, 2.f);
    scene->addChild(p);
    // Half a second at 50 a second is about 25 births, hence the check for more than 20.
    steps(30);
    size_t live = p->getParticleCount();
    ASSERT_GT(live, 20u);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    steps(1);
    // 31 steps are 0.52 s, well inside the life of 2 s, so a changed count could only come from
    // stopSystem() removing particles or letting new ones in.
    EXPECT_EQ(p->getParticleCount(), live) << "nothing new, nothing dead yet";
    // The oldest, born at the start, dies 2 s in; the youngest, born at the stop, 2.5 s in.
    steps(100);
    // 131 steps in all, 2.18 s: particles born in the first 0.18 s are gone and the later ones
    // remain.
    EXPECT_GT(p->getParticleCount(), 0u);
    EXPECT_LT(p->getParticleCount(), live);
    steps(20);
    // 151 steps, 2.52 s, just past the end of the youngest.
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_TRUE(p->isFinished());
    EXPECT_EQ(p->getParent(), scene) << "without auto-remove the node stays";

    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    steps(60);
    EXPECT_GE(p->getParticleCount(), 49u) << "a reset emits again";
    // The emitter is now active and full, unlike at the first reset. No step follows before the
    // count, so clearing must happen in the call itself.
    p->resetSystem();
    EXPECT_EQ(p->getParticleCount(), 0u) << "a reset clears the live particles";
}

TEST_F(ParticleSystemTest, FiniteDurationEndsEmissionAndAutoRemoveTakesTheNode) {
    Scene* scene = runScene();
    ParticleConfig c;
    c.maxParticles = 100;
    c.life = 1.5f;  // 66.7 a second
    c.duration = 0.5f;
    ParticleSystem* keep = ParticleSystem::createWithConfig(c, spark());
    ParticleSystem* gone = ParticleSystem::createWithConfig(c, spark());
    // The only difference between the two emitters, so "keep" shows what happens without it.
    gone->setAutoRemoveOnFinish(true);
    // Watches the node without keeping it alive. Once the scene lets go of it, the plain pointer
    // "gone" must not be used, and the weak one tells when that is.
    WeakPtr<ParticleSystem> weak(gone);
    scene->addChild(keep);
    scene->addChild(gone);

    // 29 steps are 0.483 s and 31 are 0.517 s, one on each side of the 0.5 s duration.
    steps(29);
    EXPECT_TRUE(keep->isActive());
    steps(2);
    EXPECT_FALSE(keep->isActive()) << "the duration is over";
    size_t emitted = keep->getParticleCount();
    // 66.7 a second for 0.5 s is about 33, with one either way for rounding.
    EXPECT_GE(emitted, 32u);
    EXPECT_LE(emitted, 34u);
    // Up to 61 steps, 1.02 s, before the first particle dies at 1.5 s. The count can therefore
    // change only if emission went on.
    steps(30);
    EXPECT_EQ(keep->getParticleCount(), emitted) << "no emission after the duration";
    // Must stop the test on failure, because the next line uses the plain pointer.
    ASSERT_TRUE(weak);
    EXPECT_EQ(gone->getParent(), scene) << "particles still alive";

    // The last were born at 0.5 s and die at 2 s.
    steps(70);
    EXPECT_EQ(keep->getParticleCount(), 0u);
    EXPECT_EQ(keep->getParent(), scene);
    // 131 steps are 2.18 s, past the last death at 2 s. The scene held the node, so removal also
    // released it.
    EXPECT_FALSE(weak) << "removed and released once its last particle died";
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhatParticlesMoveWith) {
    struct Case {
        ParticleConfig::PositionType type;
        const char* name;
        float followsParent;   // share of a parent move the particles take
        float followsEmitter;  // share of an emitter move the particles take
    };
    const Case cases[] = {
        {ParticleConfig::PositionType::Free, "free", 0.f, 0.f},
        {ParticleConfig::PositionType::Relative, "relative", 1.f, 0.f},
        {ParticleConfig::PositionType::Grouped, "grouped", 1.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = runScene();
        Node* street = Node::create();
        street->setPosition(100, 100);
        street->setScale(0.4f);  // as the street's fountains are
        scene->addChild(street);
        // A life of 10 s means none dies during the 30 steps of a case, so the same index stands
        // for the same particle in each list. The rate that follows, 100 / 10 = 10 a second, would
        // give too few, so the next line raises it.
        ParticleSystem* p = still(100, 10.f);
        p->setEmissionRate(100.f);
        p->setPositionType(c.type);
        p->setPosition(50, 0);
        street->addChild(p);
        steps(20);
        std::vector<Vec2> before = worldPositions(p);
        // About 33 are born in 20 steps. The check keeps the loops below from passing on an empty
        // list.
        ASSERT_GT(before.size(), 5u);
        for (Vec2 w : before) {
            // The emitter stands at 100 + 50 * 0.4 = 120 in the world, and still particles stay
            // where they were born.
            EXPECT_NEAR(w.x, 120.f, 0.01f);
            EXPECT_NEAR(w.y, 100.f, 0.01f);
        }

        // No step runs between the move and the reading, so any change comes from the transforms
        // and not from the simulation.
        street->setPosition(300, 100);  // the street scrolls by 200 points
        std::vector<Vec2> afterParent = worldPositions(p);
        for (size_t i = 0; i < before.size(); ++i) {
            // The parent moved 300 - 100 = 200 points. Free particles keep their world position,
            // the other two types take the whole move.
            EXPECT_NEAR(afterParent[i].x - before[i].x, 200.f * c.followsParent, 0.01f);
            EXPECT_NEAR(afterParent[i].y - before[i].y, 0.f, 0.01f);
        }

        p->setPosition(50, 100);  // the emitter moves 100 points up inside the street (40 in world)
        std::vector<Vec2> afterEmitter = worldPositions(p);
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_NEAR(afterEmitter[i].x - afterParent[i].x, 0.f, 0.01f);
            // 100 points inside a parent scaled by 0.4 are 40 in the world. Only grouped particles
            // take this move.
            EXPECT_NEAR(afterEmitter[i].y - afterParent[i].y, 40.f * c.followsEmitter, 0.01f);
        }

        // New particles are born where the emitter now is.
        steps(10);
        // The youngest particle is last in the list while none has died. About 16 are born in
        // these 10 steps, and the position expected is (320, 140) for all three types.
        Vec2 newest = worldPositions(p).back();
        EXPECT_NEAR(newest.x, 300.f + 50.f * 0.4f, 0.01f);
        EXPECT_NEAR(newest.y, 100.f + 100.f * 0.4f, 0.01f);
    }
}

TEST_F(ParticleSystemTest, GravityModeMovesAlongTheAngleAndFalls) {
    struct Case {
        float angle, gravityY;
        Vec2 expected;  // after one second, from the source
    };
    // After one second the distance is speed plus half the gravity. In the last row that is 100 -
    // 200 / 2 = 0.
    const Case cases[] = {
        {0.f, 0.f, {100.f, 0.f}},
        {90.f, 0.f, {0.f, 100.f}},
        {180.f, 0.f, {-100.f, 0.f}},
        {90.f, -200.f, {0.f, 0.f}},  // up at 100, falling at 200: back at the start after 1 s
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.angle);
        Scene* scene = runScene();
        ParticleConfig c;
        // A single particle makes index 0 the one to follow, and its life of 5 s outlasts the
        // second that is run.
        c.maxParticles = 1;
        c.life = 5.f;
        c.speed = 100.f;
        c.angle = k.angle;
        c.gravity = Vec2(0.f, k.gravityY);
        ParticleSystem* p = ParticleSystem::createWithConfig(c, spark());
        // At this rate sixteen births are due in one step, and the cap of one lets a single
        // particle through.
        p->setEmissionRate(1000.f);  // born in the first step
        scene->addChild(p);
        steps(60);
        ASSERT_EQ(p->getParticleCount(), 1u);
        Vec2 at = p->particlePositions()[0];
        // One step at 100 a second covers 1.67 points, so a tolerance of 2 allows for whether the
        // particle already moves in the step it is born in.
        EXPECT_NEAR(at.x, k.expected.x, 2.f);
        EXPECT_NEAR(at.y, k.expected.y, 2.f);
    }
}

TEST_F(ParticleSystemTest, RadiusModeCirclesInwardsFromMaxToMinRadius) {
    Scene* scene = runScene();
    ParticleConfig c;
    c.emitterMode = ParticleConfig::EmitterMode::Radius;
    c.maxParticles = 1;
    c.life = 1.f;
    c.angle = 0.f;
    c.startRadius = 40.f;
    c.endRadius = 10.f;
    // Half a turn over the life of 1 s, so 90 degrees at the half-way point that the test looks
    // at.
    c.rotatePerSecond = 180.f;
    ParticleSystem* p = ParticleSystem::createWithConfig(c, spark());
    p->setEmissionRate(1000.f);
    scene->addChild(p);
    steps(30);
    ASSERT_EQ(p->getParticleCount(), 1u);
    // Half its life: radius half way from 40 to 10, turned by 90 degrees from (-40, 0).
    Vec2 at = p->particlePositions()[0];
    // (40 + 10) / 2 = 25.
    EXPECT_NEAR(at.length(), 25.f, 0.5f);
    EXPECT_NEAR(at.x, 0.f, 0.5f);
    // A counterclockwise quarter turn takes (-1, 0) to (0, -1). One step turns 3 degrees, about
    // 1.3 points at this radius, so a tolerance of 0.5 notices a step too many or too few.
    EXPECT_NEAR(at.y, -25.f, 0.5f);
}

TEST_F(ParticleSystemTest, SameSeedSameRun) {
    auto run = [&](uint32_t seed) {
        // Seeded before the emitter is made, so the whole run draws the same numbers for the same
        // seed.
        seedRandom(seed);
        Scene* scene = runScene();
        ParticleSystem* p = ParticleSystem::create("fountain.plist");
        EXPECT_NE(p, nullptr);
        // ASSERT cannot be used in a function that returns a value, so a failed load is reported
        // by the EXPECT above and ends here with an empty list.
        if (!p) return std::vector<Vec2>();
        scene->addChild(p);
        steps(90);
        return p->particlePositions();
    };
    std::vector<Vec2> first = run(5);
    // Keeps the comparisons meaningful: two empty lists would be equal for any seed.
    ASSERT_GT(first.size(), 50u);
    // Exact equality of floats holds because the same numbers go through the same steps. Anything
    // that draws an extra random number during a run shifts the later ones.
    EXPECT_EQ(run(5), first);
    EXPECT_NE(run(6), first);
}

TEST_F(ParticleSystemTest, DrawsLiveParticlesWithTheirColourAndSkipsWhatCannotShow) {
    RefPtr<Texture> target(Texture::createBlank(64, 64));
    // A target row is 64 - y, so the emitter at y 48 lands on row 16.
    const AffineTransform worldToTarget{1, 0, 0, -1, 0, 64};  // y up to rows down
    Scene* scene = runScene();
    ParticleConfig c;
    c.maxParticles = 1;
    c.life = 5.f;
    c.startSize = 8.f;
    c.startColor = {1.f, 0.f, 0.f, 1.f};
    // The same colour at both ends of the life, so the particle's age does not matter to the
    // pixels checked.
    c.endColor = c.startColor;
    c.positionType = ParticleConfig::PositionType::Grouped;  // particles move with the emitter
    ParticleSystem* p = ParticleSystem::createWithConfig(c, spark());
    p->setEmissionRate(1000.f);
    p->setPosition(16, 48);  // row 16 of the target
    scene->addChild(p);
    steps(1);
    ASSERT_EQ(p->getParticleCount(), 1u);

    {
        Compositor compositor(*target);
        compositor.clear(Color4B(0, 0, 0, 0));
        // clear() may count as a draw, so the particle's own draw is measured from here.
        size_t cleared = compositor.drawCount();
        p->visit(compositor, worldToTarget, InheritedLook{});
        EXPECT_EQ(compositor.drawCount(), cleared + 1);
        Image pixels = target->toImage();
        Color4B centre = pixels.getPixel(16, 16);
        // High but not exact limits leave room for filtering at the picture's edges.
        EXPECT_GT(centre.a, 200);
        EXPECT_GT(centre.r, 200);
        EXPECT_LT(centre.g, 30) << "the particle's colour tints the picture";
        // The particle covers rows 12 to 20 around row 16, so row 30 must still hold the cleared
        // value, as must column 40.
        EXPECT_EQ(pixels.getPixel(16, 30).a, 0) << "8 points wide, nothing 14 below";
        EXPECT_EQ(pixels.getPixel(40, 16).a, 0);
    }
    {
        // Outside the target: skipped before reaching the compositor.
        p->setPosition(-50, 48);
        // With grouped particles the move takes effect without a step: the particle now spans x
        // -54 to -46, left of the target. This compositor is not cleared, so its count starts at
        // 0.
        Compositor compositor(*target);
        p->visit(compositor, worldToTarget, InheritedLook{});
        EXPECT_EQ(compositor.drawCount(), 0u);
        // Back inside the target, so that the next block is skipped for its opacity and not for
        // its place.
        p->setPosition(16, 48);
    }
    {
        // Fully transparent (node opacity 0 and particle alpha 0): nothing drawn.
        p->setOpacity(0);
        // Used for both transparent cases, so the count has to stay 0 through the two visits.
        Compositor compositor(*target);
        p->visit(compositor, worldToTarget, InheritedLook{});
        EXPECT_EQ(compositor.drawCount(), 0u);
        p->setOpacity(255);

        ParticleConfig faded = c;
        // Here the node is fully opaque and only the particle's own alpha is 0, which alone must
        // be enough to skip it.
        faded.startColor.a = faded.endColor.a = 0.f;
        ParticleSystem* q = ParticleSystem::createWithConfig(faded, spark());
        q->setEmissionRate(1000.f);
        q->setPosition(16, 48);
        scene->addChild(q);
        steps(1);
        ASSERT_EQ(q->getParticleCount(), 1u);
        q->visit(compositor, worldToTarget, InheritedLook{});
        EXPECT_EQ(compositor.drawCount(), 0u);
    }
}

TEST_F(ParticleSystemTest, BadFilesGiveNoEmitterAndOneClearLine) {
    ScratchFolder dir;
    // From here names are looked up in the scratch folder. TearDown() puts the old root back.
    TextureCache::instance().setAssetRoot(dir.path);
    const std::vector<uint8_t> png = dotPng();
    dir.write("dot6.png", png);
    dir.write("fake.png", std::string("this is not a picture"));
    std::vector<uint8_t> gz = gzip(png);
    // Keeps a valid gzip start, so the data is recognised as gzip and fails only when it runs out.
    std::vector<uint8_t> shortGz(gz.begin(), gz.begin() + gz.size() / 2);
    std::vector<uint8_t> badCrcPng = png;
    // The checksum follows the 8-byte signature, the 4-byte length, the 4-byte type and 13 bytes
    // of data: 8 + 4 + 4 + 13 = 29.
    badCrcPng[29] ^= 0xff;  // the IHDR chunk's checksum
    std::vector<uint8_t> corruptGz = gz;
    // Spares the 10-byte gzip header, the first two compressed bytes and the 8-byte trailer. The
    // data still counts as gzip, and the fault lies in the compressed part.
    for (size_t i = 12; i < corruptGz.size() - 8; ++i) corruptGz[i] ^= 0x55;

    auto image = [](const std::string& base64) {
        return "  <key>textureImageData</key> <string>" + base64 + "</string>\n";
    };
    // A picture that loads, so a case built on it can fail only through the key added after it.
    const std::string named = "  <key>textureFileName</key> <string>dot6.png</string>\n";
    struct Case {
        const char* name;
        std::string entries;
        std::string error;  // empty: loads
    };
    const Case cases[] = {
        {"picture file", named, ""},
        {"gzipped embedded picture", image(b64(gz)), ""},
        {"embedded PNG without gzip", image(b64(png)), ""},
        {"unknown keys", named + "  <key>emitterShape</key> <string>star</string>\n", ""},
        {"embedded data not gzipped", image(b64(std::string("just some words"))),
         "\"textureImageData\" is neither gzip-compressed nor a PNG picture"},
        {"gzipped data that ends early", image(b64(shortGz)),
         "\"textureImageData\" ends early (truncated compressed data)"},
        {"gzipped data that is corrupt", image(b64(corruptGz)),
         "\"textureImageData\" is corrupt compressed data ("},
        {"picture libpng rejects", image(b64(gzip(badCrcPng))),
         "\"textureImageData\" is not a readable PNG picture ("},
        {"embedded data not base64", image("H4sI!!!!"),
         "\"textureImageData\" is not base64: bad character '!' at 4"},
        {"embedded data of the wrong type", "  <key>textureImageData</key> <integer>1</integer>\n",
         "\"textureImageData\" must be base64 text, not <integer>"},
        {"missing picture file", "  <key>textureFileName</key> <string>nothere.png</string>\n",
         "texture \"nothere.png\": cannot open file"},
        {"picture file that is no PNG", "  <key>textureFileName</key> <string>fake.png</string>\n",
         "texture \"fake.png\": "},
        {"no picture at all", "",
         "\"textureFileName\" is missing and there is no textureImageData"},
        {"count as text", named + "  <key>maxParticles</key> <string>many</string>\n",
         "\"maxParticles\" must be a whole number from 0 to 10000, not <string>"},
        {"count too big", named + "  <key>maxParticles</key> <integer>1000000</integer>\n",
         "\"maxParticles\" must be a whole number from 0 to 10000"},
        {"count with a fraction", named + "  <key>maxParticles</key> <real>2.5</real>\n",
         "\"maxParticles\" must be a whole number from 0 to 10000"},
        {"speed as a flag", named + "  <key>speed</key> <true/>\n",
         "\"speed\" must be a number, not <true>"},
        {"duration as a list", named + "  <key>duration</key> <array/>\n",
         "\"duration\" must be a number, not <array>"},
        {"colour as text", named + "  <key>startColorAlpha</key> <string>1</string>\n",
         "\"startColorAlpha\" must be a number, not <string>"},
        {"unknown emitter type", named + "  <key>emitterType</key> <integer>2</integer>\n",
         "\"emitterType\" must be 0 (gravity) or 1 (radial)"},
        {"unknown position type", named + "  <key>positionType</key> <integer>3</integer>\n",
         "\"positionType\" must be 0 (free), 1 (relative) or 2 (grouped)"},
        {"negative lifespan", named + "  <key>particleLifespan</key> <real>-1</real>\n",
         "\"particleLifespan\" must not be negative"},
        {"picture name as a number", "  <key>textureFileName</key> <integer>7</integer>\n",
         "\"textureFileName\" must be a string, not <integer>"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new file name for each case, so the name in the log line shows which file was really
        // read.
        std::string file = "case" + std::to_string(index++) + ".plist";
        dir.write(file, plistOf(c.entries));
        // Empties the log so that the check for exactly one line counts this case alone.
        clearLog();
        ParticleSystem* p = ParticleSystem::create(file);
        if (c.error.empty()) {
            ASSERT_NE(p, nullptr) << logLines().back();
            EXPECT_TRUE(logLines().empty());
            EXPECT_GT(p->getTexture()->width(), 0);
            continue;
        }
        EXPECT_EQ(p, nullptr);
        ASSERT_EQ(logLines().size(), 1u);
        const std::string expected = file + ": " + c.error;
        EXPECT_EQ(logLines()[0].substr(0, expected.size()), expected) << logLines()[0];
    }

    // A top value that is no dict, and a file that is not there.
    dir.write("list.plist", std::string("<plist><array/></plist>"));
    clearLog();
    EXPECT_EQ(ParticleSystem::create("list.plist"), nullptr);
    // The whole log is compared, so a second line about the same file would fail the test.
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"list.plist: the top value must be a dict, not <array>"}));
    clearLog();
    EXPECT_EQ(ParticleSystem::create("absent.plist"), nullptr);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"absent.plist: cannot open file"}));
}

TEST_F(ParticleSystemTest, TruncatedFilesAreRefused) {
    ScratchFolder dir;
    TextureCache::instance().setAssetRoot(dir.path);
    dir.write("dot6.png", dotPng());
    const std::string full = plistOf(
        "  <key>textureFileName</key> <string>dot6.png</string>\n"
        "  <key>textureImageData</key> <string>" +
        b64(gzip(dotPng())) + "</string>\n");
    // The complete file has to load first, otherwise the refusals below could have another cause.
    dir.write("whole.plist", full);
    ASSERT_NE(ParticleSystem::create("whole.plist"), nullptr);
    // 8 is the length of "</plist>". The new line after it is left out, since a file without it is
    // still whole.
    const size_t end = full.rfind("</plist>") + 8;
    // The cuts fall at the empty file, after the first "<", inside the XML declaration, right
    // after the opening <plist> tag, nine characters into the embedded picture's base64, before
    // the closing </dict>, and before the final ">".
    for (size_t cut : {size_t(0), size_t(1), size_t(20), size_t(60),
                       full.find("textureImageData") + 40, full.find("</dict>"), end - 1}) {
        SCOPED_TRACE(cut);
        dir.write("cut.plist", full.substr(0, cut));
        clearLog();
        EXPECT_EQ(ParticleSystem::create("cut.plist"), nullptr);
        ASSERT_EQ(logLines().size(), 1u);
        // The error must begin with the file name; the rest of the line depends on where the cut
        // fell.
        EXPECT_EQ(logLines()[0].rfind("cut.plist: ", 0), 0u) << logLines()[0];
    }
}

// Needs neither scene nor cache, as looksRound() takes a plain Image, so it does without the
// fixture.
TEST(LooksRoundTest, OnlyPicturesThatTurningCannotChange) {
    auto picture = [](int w, int h, float cx, float cy, bool star) {
        Image image(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Measures from the middle of the texel and scales by half the side, so the edges
                // lie near -1 and 1: for x 0 of 16 around 8 it is (0.5 - 8) / 8 = -0.94.
                float dx = (x + 0.5f - cx) / (w * 0.5f), dy = (y + 0.5f - cy) / (h * 0.5f);
                // The disc fades with distance alone. The star also loses brightness where both
                // offsets are large, so its points lie along the axes: at (0.5, 0) it is 0.7, at
                // (0.5, 0.5) it is below zero.
                float v =
                    star ? 1.f - std::sqrt(std::fabs(dx * dy)) * 3.f - std::hypot(dx, dy) * 0.6f
                         : 1.f - std::hypot(dx, dy);
                image.setPixel(
                    x, y,
                    Color4B(255, 200, 100, static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255)));
            }
        }
        return image;
    };
    EXPECT_TRUE(looksRound(picture(16, 16, 8, 8, false))) << "a soft centred disc";
    EXPECT_TRUE(looksRound(picture(64, 64, 32, 32, false)));
    EXPECT_FALSE(looksRound(picture(16, 16, 8, 8, true))) << "a star's points turn";
    // The same disc with its centre two texels to the left, so turning the picture would move it.
    EXPECT_FALSE(looksRound(picture(16, 16, 6, 8, false))) << "a disc off the centre";
    EXPECT_FALSE(looksRound(picture(16, 8, 8, 4, false))) << "not square";
    // A disc that is round, as the 64-wide one above is, yet the answer is false: pictures of this
    // size are refused without regard to their shape.
    EXPECT_FALSE(looksRound(picture(256, 256, 128, 128, false))) << "too large to test";
    Image corner(16, 16);
    corner.setPixel(0, 0, Color4B(255, 255, 255, 255));
    EXPECT_FALSE(looksRound(corner)) << "a lone corner texel moves when turned";
    // A picture without pixels gives a plain false.
    EXPECT_FALSE(looksRound(Image()));
}
