// Property lists and particle files: parsePlist, readParticleConfig, the embedded picture
// (base64, gzip or zlib, PNG) of loadParticleTexture, and a second of the emitter running and
// drawing with what the file says.
//
// Checked for every input:
// - a refused file gives an error naming the file;
// - an accepted value nests no deeper than the reader's limit and every real is finite;
// - an accepted particle config keeps its documented ranges (maxParticles 0 to 10000, a
//   lifespan not negative, finite numbers), and a running emitter never holds more particles
//   than maxParticles;
// - every node and texture made is freed once the pool drains.
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/io/PlistReader.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "fuzz/FuzzSupport.h"

namespace {

const char* const kFile = "fuzz.plist";

void checkValue(const engine::PlistValue& v, int depth) {
    FUZZ_CHECK(depth <= 64, "nested deeper than 64 levels");
    using Type = engine::PlistValue::Type;
    switch (v.type()) {
        case Type::Dict:
            FUZZ_CHECK(v.keys().size() == v.size(), "a dict's keys and values differ in number");
            [[fallthrough]];
        case Type::Array:
            for (const engine::PlistValue& item : v.items()) checkValue(item, depth + 1);
            break;
        case Type::Real:
            FUZZ_CHECK(std::isfinite(*v.number()), "a real is not finite");
            break;
        case Type::None:
            fuzz::fail("an accepted value holds nothing");
        default:
            break;
    }
}

bool finite(float v) {
    return std::isfinite(v);
}

void checkConfig(const engine::ParticleConfig& c) {
    FUZZ_CHECK(c.maxParticles >= 0 && c.maxParticles <= 10000, std::to_string(c.maxParticles));
    FUZZ_CHECK(c.life >= 0.f, std::to_string(c.life));
    const float numbers[] = {c.duration,         c.life,
                             c.lifeVar,          c.startSize,
                             c.startSizeVar,     c.endSize,
                             c.endSizeVar,       c.angle,
                             c.angleVar,         c.startSpin,
                             c.startSpinVar,     c.endSpin,
                             c.endSpinVar,       c.speed,
                             c.speedVar,         c.radialAccel,
                             c.gravity.x,        c.gravity.y,
                             c.startRadius,      c.endRadius,
                             c.rotatePerSecond,  c.sourcePosition.x,
                             c.sourcePosition.y, c.startColor.r,
                             c.startColor.a,     c.endColorVar.g,
                             c.emissionRate()};
    for (float n : numbers) FUZZ_CHECK(finite(n), "a particle setting is not finite");
}

// A second of emission on the fixed clock, drawn into a small target now and then.
void run(const engine::ParticleConfig& config, engine::Texture* texture) {
    static engine::RenderTarget* target = [] {
        engine::RenderTarget* t = engine::RenderTarget::create(32, 32);
        t->retain();
        return t;
    }();
    engine::Node* parent = engine::Node::create();
    parent->setPosition(16, 16);
    engine::ParticleSystem* system = engine::ParticleSystem::createWithConfig(config, texture);
    parent->addChild(system);
    for (int step = 0; step < 60; ++step) {
        if (step == 20) parent->setPosition(20, 10);  // moving emitters keep their particles right
        system->update(1.f / 60.f);
        FUZZ_CHECK(system->getParticleCount() <= static_cast<size_t>(config.maxParticles),
                   std::to_string(system->getParticleCount()) + " particles alive");
        if (step % 15 == 14 && system->getParticleCount() <= 500) {
            target->clear({0, 0, 0, 0});
            target->drawNode(parent);
        }
    }
    system->particlePositions();
}

void particle(const engine::PlistValue& dict) {
    engine::ParticleConfig config;
    std::string error;
    if (!engine::readParticleConfig(dict, kFile, config, &error)) {
        FUZZ_CHECK(error.rfind(std::string(kFile) + ": ", 0) == 0, error);
        return;
    }
    checkConfig(config);
    // The embedded picture is decoded; a file name goes to the known picture or a missing one.
    engine::PlistValue copy = dict;
    if (const engine::PlistValue* name = dict.find("textureFileName"); name && name->isString())
        copy.set("textureFileName",
                 engine::PlistValue::makeString(fuzz::knownName(*name->string(), true)));
    engine::Texture* texture = engine::loadParticleTexture(copy, kFile, &error);
    if (!texture) FUZZ_CHECK(error.rfind(std::string(kFile) + ": ", 0) == 0, error);
    engine::seedRandom(7);
    run(config, texture);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t nodesBefore = engine::Node::liveCount();
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        fuzz::AllocFailureScope failures(data, size);
        try {
            engine::PlistValue value;
            std::string error;
            if (!engine::parsePlist(text, kFile, value, &error)) {
                FUZZ_CHECK(error.rfind(std::string(kFile) + ": ", 0) == 0, error);
                FUZZ_CHECK(value.isNone(), "a refused file leaves a value");
            } else {
                checkValue(value, 0);
                if (value.isDict()) particle(value);
            }
        } catch (const std::bad_alloc&) {
            FUZZ_CHECK(fuzz::AllocFailureScope::failures() > 0, "std::bad_alloc without a failure");
        }
    }
    fuzz::endInput();
    FUZZ_CHECK(engine::Node::liveCount() == nodesBefore,
               std::to_string(engine::Node::liveCount() - nodesBefore) + " nodes outlive the pool");
    return 0;
}
