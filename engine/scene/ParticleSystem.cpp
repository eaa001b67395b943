/*
 * Turns a particle dict into a live emitter node and runs it. The settings and the texture are
 * read first, and a failure in either one is logged and gives nullptr instead of a node. On stage,
 * update() emits, moves, ages and drops particles held in one vector, and draw() puts the visible
 * ones on the compositor as textured squares. A particle remembers where the emitter stood when it
 * was emitted; currentOrigin() and referenceToNode() turn the distance moved since then into a
 * shift, so the three position types share one drawing path. The emission rate comes from
 * setConfig(), which must run before anything can be emitted.
 */
#include "engine/scene/ParticleSystem.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/AssetFile.h"
#include "engine/io/Base64.h"
#include "engine/io/PlistReader.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr int kMaxParticlesLimit = 10000;
constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.f;

// ---------------------------------------------------------------- reading the keys

class KeyReader {
  public:
    // Remembers the first error over a run of reads, so the caller can list its keys without
    // checking after each one and ask ok() at the end. The dict and the file name are held by
    // reference and must outlive the reader; error may be null.
    KeyReader(const PlistValue& dict, const std::string& file, std::string* error)
        : dict_(dict), file_(file), error_(error) {}

    bool ok() const { return ok_; }

    // Leaves out unchanged when the key is absent.
    void number(const char* key, float& out) {
        const PlistValue* v = find(key);
        if (!v) return;
        std::optional<double> n = v->number();
        if (!n) return fail(key, "must be a number, not " + describe(*v));
        // The bound of 1e9 also keeps the narrowing to float below within range.
        if (!std::isfinite(*n) || std::fabs(*n) > 1e9) return fail(key, "must be a finite number");
        out = static_cast<float>(*n);
    }
    // The first of two spellings that is present.
    void number(const char* key, const char* otherKey, float& out) {
        // When neither spelling is present this still takes the first branch, which finds nothing
        // and leaves out at its default. When both are present the first one wins, even if its
        // value is bad, and the error then names that key.
        if (dict_.find(key) || !dict_.find(otherKey)) {
            number(key, out);
        } else {
            number(otherKey, out);
        }
    }
    // A whole number (an integer, or a real without fraction) from lo to hi.
    void whole(const char* key, int lo, int hi, int& out, const std::string& meaning) {
        const PlistValue* v = find(key);
        if (!v) return;
        std::optional<double> n = v->number();
        // NaN fails the comparison with its own floor and infinity fails the range test, so the
        // cast to int below gets a value that fits. 3.0 passes as 3, while 3.5 is refused.
        if (!n || *n != std::floor(*n) || *n < lo || *n > hi) {
            return fail(key, "must be " + meaning + (n ? "" : ", not " + describe(*v)));
        }
        out = static_cast<int>(*n);
    }
    void text(const char* key, std::string& out) {
        const PlistValue* v = find(key);
        if (!v) return;
        if (!v->isString()) return fail(key, "must be a string, not " + describe(*v));
        out = *v->string();
    }
    void color(const char* prefix, Color4F& out) {
        const char* parts[] = {"Red", "Green", "Blue", "Alpha"};
        float* fields[] = {&out.r, &out.g, &out.b, &out.a};
        // The four parts are optional one by one: with startColorRed alone in the file, the other
        // three channels keep their defaults.
        for (int i = 0; i < 4; ++i) number((std::string(prefix) + parts[i]).c_str(), *fields[i]);
    }
    // Keeps the first failure and drops later ones, so the message points at the first bad key in
    // reading order.
    void fail(const std::string& key, const std::string& what) {
        if (!ok_) return;
        ok_ = false;
        if (error_) *error_ = file_ + ": \"" + key + "\" " + what;
    }

  private:
    // After a failure every lookup made through here finds nothing, which turns the remaining
    // reads into no-ops.
    const PlistValue* find(const char* key) const { return ok_ ? dict_.find(key) : nullptr; }
    // A bool is shown by its value, such as <true>, other values by their type name.
    static std::string describe(const PlistValue& v) {
        return std::string("<") + (v.isBool() ? (*v.boolean() ? "true" : "false") : v.typeName()) +
               ">";
    }

    const PlistValue& dict_;
    const std::string& file_;
    std::string* error_;
    bool ok_ = true;
};

// ---------------------------------------------------------------- embedded pictures

bool isGzipOrZlib(const std::vector<uint8_t>& d) {
    if (d.size() >= 2 && d[0] == 0x1f && d[1] == 0x8b) return true;
    // A zlib header has 8 (deflate) in the low four bits of its first byte, and its first two
    // bytes, read as a big-endian number, are a multiple of 31. 0x78 0x9c gives 30876 = 31 * 996
    // and passes. A PNG starts with 0x89, whose low bits are 9, so it is not mistaken for zlib.
    return d.size() >= 2 && (d[0] & 0x0f) == 8 && ((d[0] << 8) | d[1]) % 31 == 0;
}

bool isPng(const std::vector<uint8_t>& d) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return d.size() >= 8 && std::memcmp(d.data(), kSignature, 8) == 0;
}

// Inflates a gzip or zlib stream. Stops with an error as soon as zlib can make no progress
// (Z_BUF_ERROR: the input ended early), so truncated data never loops.
bool inflateAll(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, std::string* reason) {
    out.clear();
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {  // 32: detect gzip or zlib headers
        *reason = "cannot start zlib";
        return false;
    }
    // Ends the stream on every way out, a failed allocation of out included.
    struct StreamEnd {
        // Declared after inflateInit2 has succeeded, so inflateEnd runs just for a stream that was
        // really started.
        z_stream& zs;
        ~StreamEnd() { inflateEnd(&zs); }
    } streamEnd{zs};
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    uint8_t chunk[64 * 1024];
    bool ok = false;
    for (;;) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        uInt inBefore = zs.avail_in;
        int ret = inflate(&zs, Z_NO_FLUSH);
        size_t produced = sizeof chunk - zs.avail_out;
        // Appended before ret is looked at, because the call that returns Z_STREAM_END can also
        // deliver the last bytes.
        out.insert(out.end(), chunk, chunk + produced);
        if (ret == Z_STREAM_END) {
            ok = true;
            break;
        }
        // Z_OK with nothing read and nothing written is treated like Z_BUF_ERROR, since another
        // round would do the same again.
        if (ret == Z_BUF_ERROR || (ret == Z_OK && produced == 0 && zs.avail_in == inBefore)) {
            *reason = "ends early (truncated compressed data)";
            break;
        }
        if (ret != Z_OK) {
            *reason = std::string("is corrupt compressed data (") +
                      (zs.msg ? zs.msg : "zlib error") + ")";
            break;
        }
        // Checked after each chunk, so a small input that expands enormously is given up soon
        // after it passes the limit instead of filling memory.
        if (out.size() > kMaxAssetFileBytes) {
            *reason = "inflates to more than 16 MB";
            break;
        }
    }
    // A partial result is not handed on; on failure out is empty.
    if (!ok) out.clear();
    return ok;
}

Texture* decodeEmbedded(const std::vector<uint8_t>& raw, const std::string& label,
                        std::string* reason) {
    std::vector<uint8_t> inflated;
    // Points at whichever buffer holds the PNG bytes, which avoids copying raw when it is not
    // compressed. inflated is declared outside the branch because it has to live until decodePng
    // has run.
    const std::vector<uint8_t>* png = &raw;
    if (isGzipOrZlib(raw)) {
        if (!inflateAll(raw, inflated, reason)) return nullptr;
        png = &inflated;
    } else if (!isPng(raw)) {
        *reason = "is neither gzip-compressed nor a PNG picture";
        return nullptr;
    }
    Image image;
    std::string error;
    // Inflated bytes reach this point without a signature test, so compressed data that is not a
    // PNG is reported here as unreadable.
    if (!image.decodePng(png->data(), png->size(), &error)) {
        *reason = "is not a readable PNG picture (" + error + ")";
        return nullptr;
    }
    return Texture::createWithImage(image, label);
}

float clamp01(float v) {
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}

// Premultiplied texel, transparent outside the picture.
struct Texel {
    // All four are on a 0 to 255 scale. Colour is multiplied by alpha as a fraction: red 200 at
    // alpha 128 becomes about 100.4. Colour hidden under transparent texels therefore does not
    // count in comparisons.
    float c[4];
};
Texel texelAt(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return {{0, 0, 0, 0}};
    const uint8_t* p = image.pixel(x, y);
    float a = p[3] / 255.f;
    return {{p[0] * a, p[1] * a, p[2] * a, static_cast<float>(p[3])}};
}
Texel sampleBilinear(const Image& image, float x, float y) {
    // x, y in texel units, texel centres at +0.5.
    float fx = x - 0.5f, fy = y - 0.5f;
    // floor, not a plain cast, because a cast rounds towards zero: -0.3 has to give texel -1,
    // which is outside and transparent, with a weight of 0.7 for texel 0.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    // Weights of the right and lower neighbours. x = 2.5 is the centre of texel 2 and gives tx =
    // 0; x = 3.0 lies midway between texels 2 and 3 and gives tx = 0.5.
    float tx = fx - x0, ty = fy - y0;
    Texel a = texelAt(image, x0, y0), b = texelAt(image, x0 + 1, y0);
    Texel c = texelAt(image, x0, y0 + 1), d = texelAt(image, x0 + 1, y0 + 1);
    Texel out;
    for (int i = 0; i < 4; ++i) {
        float top = a.c[i] + (b.c[i] - a.c[i]) * tx;
        float bottom = c.c[i] + (d.c[i] - c.c[i]) * tx;
        out.c[i] = top + (bottom - top) * ty;
    }
    return out;
}

}  // namespace

bool looksRound(const Image& picture) {
    // The test compares each texel with the picture turned about its centre, at three angles, and
    // stops at the first channel that differs too much. A non-square or empty picture is refused
    // outright.
    const int w = picture.width(), h = picture.height();
    // Larger pictures are not worth the test at creation time; they keep their spin.
    if (w != h || w == 0 || w > 128) return false;
    constexpr float kTolerance = 24.f;  // of 255, per premultiplied channel
    const float centre = w * 0.5f;
    // 90 degrees alone would let a plain square through. At 45 degrees the corner texel of a solid
    // 16 x 16 picture samples a point about 10.6 texels from the centre along one axis, outside
    // the picture, so 0 meets 255 and the test fails.
    for (float degrees : {90.f, 45.f, 30.f}) {
        float cs = std::cos(degrees * kDegToRad), sn = std::sin(degrees * kDegToRad);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
                Texel turned =
                    sampleBilinear(picture, centre + dx * cs - dy * sn, centre + dx * sn + dy * cs);
                Texel here = texelAt(picture, x, y);
                for (int i = 0; i < 4; ++i)
                    if (std::fabs(turned.c[i] - here.c[i]) > kTolerance) return false;
            }
        }
    }
    return true;
}

bool readParticleConfig(const PlistValue& dict, const std::string& fileForErrors,
                        ParticleConfig& out, std::string* error) {
    // Filled as a local copy and assigned to out at the very end, so a failed read leaves the
    // caller's config untouched. Keys absent from the dict keep the struct's defaults.
    ParticleConfig c;
    if (!dict.isDict()) {
        if (error)
            *error =
                fileForErrors + ": the top value must be a dict, not <" + dict.typeName() + ">";
        return false;
    }
    KeyReader k(dict, fileForErrors, error);
    k.whole("maxParticles", 0, kMaxParticlesLimit, c.maxParticles,
            "a whole number from 0 to " + std::to_string(kMaxParticlesLimit));
    k.number("duration", c.duration);
    int emitterType = 0, positionType = 0;
    k.whole("emitterType", 0, 1, emitterType, "0 (gravity) or 1 (radial)");
    k.whole("positionType", 0, 2, positionType, "0 (free), 1 (relative) or 2 (grouped)");
    // The casts rely on the enum values matching the file's numbers. The range checks above hold
    // them to 0..1 and 0..2, and a failed read leaves 0, which is valid too.
    c.emitterMode = static_cast<ParticleConfig::EmitterMode>(emitterType);
    c.positionType = static_cast<ParticleConfig::PositionType>(positionType);

    k.number("particleLifespan", c.life);
    k.number("particleLifespanVariance", c.lifeVar);
    // Zero is accepted: emissionRate() then returns 0 and nothing is emitted.
    if (k.ok() && c.life < 0.f) k.fail("particleLifespan", "must not be negative");
    k.number("startParticleSize", c.startSize);
    k.number("startParticleSizeVariance", c.startSizeVar);
    k.number("finishParticleSize", c.endSize);
    k.number("finishParticleSizeVariance", c.endSizeVar);
    k.color("startColor", c.startColor);
    k.color("startColorVariance", c.startColorVar);
    k.color("finishColor", c.endColor);
    k.color("finishColorVariance", c.endColorVar);
    k.number("angle", c.angle);
    k.number("angleVariance", c.angleVar);
    k.number("rotationStart", c.startSpin);
    k.number("rotationStartVariance", c.startSpinVar);
    k.number("rotationEnd", c.endSpin);
    k.number("rotationEndVariance", c.endSpinVar);
    k.number("sourcePositionx", c.sourcePosition.x);
    k.number("sourcePositiony", c.sourcePosition.y);
    k.number("sourcePositionVariancex", c.sourcePositionVar.x);
    k.number("sourcePositionVariancey", c.sourcePositionVar.y);

    k.number("gravityx", c.gravity.x);
    k.number("gravityy", c.gravity.y);
    k.number("speed", c.speed);
    k.number("speedVariance", c.speedVar);
    k.number("radialAcceleration", c.radialAccel);
    k.number("radialAccelVariance", "radialAccelerationVariance", c.radialAccelVar);
    k.number("tangentialAcceleration", c.tangentialAccel);
    k.number("tangentialAccelVariance", "tangentialAccelerationVariance", c.tangentialAccelVar);

    // In radius mode a particle travels from the max radius to the min radius over its life, hence
    // max goes to start and min to end.
    k.number("maxRadius", c.startRadius);
    k.number("maxRadiusVariance", c.startRadiusVar);
    k.number("minRadius", c.endRadius);
    k.number("minRadiusVariance", c.endRadiusVar);
    k.number("rotatePerSecond", c.rotatePerSecond);
    k.number("rotatePerSecondVariance", c.rotatePerSecondVar);

    k.whole("blendFuncSource", 0, 0xffff, c.blendSource, "a GL blend factor (a whole number)");
    k.whole("blendFuncDestination", 0, 0xffff, c.blendDestination,
            "a GL blend factor (a whole number)");
    k.text("textureFileName", c.textureFileName);
    if (const PlistValue* data = k.ok() ? dict.find("textureImageData") : nullptr) {
        if (data->isString()) {
            // Text made up of white space alone counts as no embedded picture.
            c.hasEmbeddedTexture =
                data->string()->find_first_not_of(" \t\r\n") != std::string::npos;
        } else if (data->isData()) {
            c.hasEmbeddedTexture = !data->data()->empty();
        } else {
            k.fail("textureImageData",
                   std::string("must be base64 text, not <") + data->typeName() + ">");
        }
    }
    if (!k.ok()) return false;
    out = c;
    return true;
}

Texture* loadParticleTexture(const PlistValue& dict, const std::string& particleFile,
                             std::string* error) {
    auto fail = [&](const std::string& reason) -> Texture* {
        if (error) *error = particleFile + ": " + reason;
        return nullptr;
    };
    std::string textureName;
    // A name that is not a string is treated as absent here; readParticleConfig() is the place
    // that reports the wrong type.
    if (const PlistValue* v = dict.find("textureFileName"); v && v->isString())
        textureName = *v->string();

    if (const PlistValue* data = dict.find("textureImageData")) {
        std::vector<uint8_t> raw;
        if (data->isData()) {
            raw = *data->data();
        } else if (const std::string* text = data->string()) {
            std::string reason;
            if (!decodeBase64(*text, raw, &reason))
                return fail("\"textureImageData\" is not base64: " + reason);
        }
        // Embedded bytes win over the file name, which then serves just as the texture's label. If
        // they are present but broken the load fails without trying the file; if there are none,
        // the file is used.
        if (!raw.empty()) {
            std::string reason;
            Texture* texture = decodeEmbedded(raw, textureName, &reason);
            if (!texture) return fail("\"textureImageData\" " + reason);
            return texture;
        }
    }

    if (textureName.empty())
        return fail("\"textureFileName\" is missing and there is no textureImageData");
    // A leading slash marks a name that is used as it stands; other names are taken relative to
    // the particle file's folder.
    std::string name =
        textureName[0] == '/' ? textureName : assetFolderOf(particleFile) + textureName;
    TextureCache& cache = TextureCache::instance();
    Texture* cached = cache.getTexture(name);
    // A cached entry that is marked as failed or has no width is not reused; the picture is loaded
    // again so that the reason can be reported.
    if (cached && !cache.hasFailed(name) && cached->width() > 0) return cached;
    // Decoded here so a failure carries its reason in the particle file's message; the cache
    // then keeps this very picture for the next emitter of the same file.
    Image image;
    std::string reason;
    std::string path = assetFullPath(name);
    if (!image.loadPng(path, &reason)) {
        // Cuts a leading "<path>: " from the reason, the 2 being the colon and the space, because
        // the message below already names the texture.
        if (reason.compare(0, path.size() + 2, path + ": ") == 0) reason.erase(0, path.size() + 2);
        return fail("texture \"" + name + "\": " + reason);
    }
    Texture* texture = cache.addImage(name, image);
    if (!texture || texture->width() == 0) return fail("texture \"" + name + "\" cannot be loaded");
    return texture;
}

// ---------------------------------------------------------------- creation

// A broken file is reported once: rooms make the same effect again and again.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    PlistValue dict;
    std::string error;
    // A readable file passes on to createWithDictionary(), with its own name used both in error
    // messages and for finding the texture's folder.
    if (!readPlistFile(plistFile, dict, &error)) {
        logOnce(error);
        return nullptr;
    }
    return createWithDictionary(dict, plistFile);
}

ParticleSystem* ParticleSystem::createWithDictionary(const PlistValue& dict,
                                                     const std::string& nameForErrors) {
    ParticleConfig config;
    std::string error;
    if (!readParticleConfig(dict, nameForErrors, config, &error)) {
        logOnce(error);
        return nullptr;
    }
    Texture* texture = loadParticleTexture(dict, nameForErrors, &error);
    if (!texture) {
        logOnce(error);
        return nullptr;
    }
    return createWithConfig(config, texture);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture* texture) {
    NewRef<ParticleSystem> system(new ParticleSystem());
    system->setConfig(config);
    system->setTexture(texture);
    // Returned autoreleased: the caller does not own a reference and has to retain the node or add
    // it to a parent to keep it.
    return system.autorelease();
}

ParticleSystem* ParticleSystem::createEmpty() {
    ParticleConfig config;
    // Zero particles keeps the emitter silent even after resetSystem() sets active_ again. With
    // active_ cleared below, isFinished() is true from the start.
    config.maxParticles = 0;
    ParticleSystem* system = createWithConfig(config, nullptr);
    system->active_ = false;
    return system;
}

void ParticleSystem::setConfig(const ParticleConfig& config) {
    config_ = config;
    markDrawChanged();  // the position type may have changed
    // Replaces any rate given through setEmissionRate(), so that call has to come after this one.
    // setDuration() and the other single setters do not recompute the rate.
    emissionRate_ = config.emissionRate();
    // Space is set aside for at most 1024 particles; a larger emitter lets the vector grow when it
    // really needs to.
    particles_.reserve(static_cast<size_t>(std::min(config.maxParticles, 1024)));
}

void ParticleSystem::setTexture(Texture* texture) {
    texture_ = texture;
    // Worked out once per texture, since looksRound() reads the whole picture several times and
    // draw() needs the answer for each particle.
    roundTexture_ = texture && texture->width() > 0 && looksRound(texture->toImage());
    markDrawChanged();
}

void ParticleSystem::setPositionType(PositionType type) {
    if (type == config_.positionType) return;
    config_.positionType = type;
    markDrawChanged();
}

void ParticleSystem::appendContentState(std::vector<uint64_t>& out) const {
    // Lets a change of the texture's pixels show up in the node's content state although the node
    // itself has not changed.
    if (texture_) out.push_back(texture_->version());
}

std::string ParticleSystem::getPictureName() const {
    return texture_ ? texture_->path() : std::string();
}

// ---------------------------------------------------------------- emission

void ParticleSystem::stopSystem() {
    // Particles already alive are left alone; update() goes on moving them until their time is up.
    // Clearing the counter drops the time saved up towards the next particle.
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0.f;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    // Asked before the clear, while the vector still tells whether something was there to
    // disappear.
    if (!particles_.empty()) markDrawChanged();
    particles_.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Gives the place of this node's (0, 0) in the space where particles stay put. For Grouped it is
// always zero, so the difference between then and now is zero and particles follow the node.
Vec2 ParticleSystem::currentOrigin() const {
    switch (config_.positionType) {
        case PositionType::Free:
            return getNodeToWorldTransform().apply(Vec2::zero());
        case PositionType::Relative:
            return getNodeToParentTransform().apply(Vec2::zero());
        case PositionType::Grouped:
            break;
    }
    return Vec2::zero();
}

// Must use the same space as currentOrigin() for each type: callers pass the difference of two
// such origins through this transform to get a shift in node units.
AffineTransform ParticleSystem::referenceToNode() const {
    switch (config_.positionType) {
        case PositionType::Free:
            return getWorldToNodeTransform();
        case PositionType::Relative:
            return getParentToNodeTransform();
        case PositionType::Grouped:
            break;
    }
    return AffineTransform::identity();
}

// Picks each starting value as base plus variance times a random number from -1 to 1: life 1 with
// variance 0.5 gives 0.5 to 1.5 seconds. The finishing values are not stored; they become rates of
// change per second.
void ParticleSystem::emitParticle(Vec2 origin) {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.f, c.life + c.lifeVar * randomMinus1To1());
    p.origin = origin;
    // One draw per statement: the order of draws must not depend on the compiler.
    p.pos.x = c.sourcePosition.x + c.sourcePositionVar.x * randomMinus1To1();
    p.pos.y = c.sourcePosition.y + c.sourcePositionVar.y * randomMinus1To1();

    auto pick = [](const Color4F& base, const Color4F& var) {
        Color4F out;
        out.r = clamp01(base.r + var.r * randomMinus1To1());
        out.g = clamp01(base.g + var.g * randomMinus1To1());
        out.b = clamp01(base.b + var.b * randomMinus1To1());
        out.a = clamp01(base.a + var.a * randomMinus1To1());
        return out;
    };
    Color4F start = pick(c.startColor, c.startColorVar);
    Color4F end = pick(c.endColor, c.endColorVar);

    float startSize = std::max(0.f, c.startSize + c.startSizeVar * randomMinus1To1());
    float endSize = startSize;
    // -1 is compared exactly, as a marker for keeping the start size. In that case no random
    // number is drawn, so the setting shifts the sequence for whatever draws next.
    if (c.endSize != -1.f) endSize = std::max(0.f, c.endSize + c.endSizeVar * randomMinus1To1());
    float startSpin = c.startSpin + c.startSpinVar * randomMinus1To1();
    float endSpin = c.endSpin + c.endSpinVar * randomMinus1To1();
    float angle = (c.angle + c.angleVar * randomMinus1To1()) * kDegToRad;

    if (c.emitterMode == EmitterMode::Gravity) {
        float speed = c.speed + c.speedVar * randomMinus1To1();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * randomMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randomMinus1To1();
    } else {
        float startRadius = c.startRadius + c.startRadiusVar * randomMinus1To1();
        float endRadius = c.endRadius + c.endRadiusVar * randomMinus1To1();
        p.radius = startRadius;
        p.angle = angle;
        p.degreesPerSecond =
            (c.rotatePerSecond + c.rotatePerSecondVar * randomMinus1To1()) * kDegToRad;
        // Replaces the position drawn above, so the source position variance has no effect in
        // radius mode. The minus signs put a particle with angle 0 to the left of the source.
        p.pos =
            c.sourcePosition + Vec2(-std::cos(angle) * startRadius, -std::sin(angle) * startRadius);
        // Guards the division, because particles without a lifetime are turned away just after
        // this.
        if (p.timeToLive > 0.f) p.deltaRadius = (endRadius - startRadius) / p.timeToLive;
    }
    // A particle that would not live is not emitted (the draws above keep runs repeatable).
    if (p.timeToLive <= 0.f) return;

    // Rates are set so that the end values are reached as the lifetime runs out: a size going from
    // 16 to 4 over 2 seconds changes by -6 per second.
    float inv = 1.f / p.timeToLive;
    p.color = start;
    p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                    (end.a - start.a) * inv};
    p.size = startSize;
    p.deltaSize = (endSize - startSize) * inv;
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inv;
    particles_.push_back(p);
}

// Works in a fixed order: emit, then move and age, then drop the dead, then perhaps leave the
// parent. Particles emitted in this call also go through the movement below with the full dt.
void ParticleSystem::update(float dt) {
    const size_t total = static_cast<size_t>(std::max(config_.maxParticles, 0));
    // Live particles move, fade and die on every update: the picture changes while there are
    // any, and once more when the last one goes.
    const bool hadParticles = !particles_.empty();
    if (active_ && emissionRate_ > 0.f) {
        float interval = 1.f / emissionRate_;
        // No time is saved up while the emitter is full; otherwise a burst would follow as soon as
        // particles died.
        if (particles_.size() < total) emitCounter_ += dt;
        if (particles_.size() < total && emitCounter_ > interval) {
            Vec2 origin = currentOrigin();
            // One update may emit several. At 50 per second the interval is 0.02, so a dt of 0.05
            // emits two and carries 0.01 over to the next update. All of them share one origin,
            // since the node does not move within this loop.
            while (particles_.size() < total && emitCounter_ > interval) {
                emitParticle(origin);
                emitCounter_ -= interval;
            }
        }
        elapsed_ += dt;
        // A negative duration means no end. The check follows the emission, so the update that
        // passes the end still emits its share.
        if (config_.duration >= 0.f && elapsed_ > config_.duration) stopSystem();
    }

    const bool gravity = config_.emitterMode == EmitterMode::Gravity;
    size_t kept = 0;
    // Compacts in place: survivors slide down over the dead and keep their emission order. kept is
    // at most i, so no particle is overwritten before it has been visited. If the second of three
    // dies, the third moves to slot 1 and the size becomes 2.
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) continue;
        if (gravity) {
            Vec2 radial;
            float len = p.pos.length();
            // A particle exactly at the centre has no outward direction, and dividing by its zero
            // length would give NaN.
            if (len > 0.f) radial = p.pos / len;
            // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1),
            // scaled by the tangential acceleration.
            Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
            // Gravity is read from config_ here and not stored in the particle, so a new value
            // also bends the paths of live particles.
            Vec2 accel = radial * p.radialAccel + tangential + config_.gravity;
            // Velocity is changed first and the new velocity moves the particle; swapping the two
            // lines would alter every path.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Rebuilt from angle and radius each time, around the current source position, so
            // moving the source takes live radius-mode particles along.
            p.pos = config_.sourcePosition +
                    Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        // Colour is not clamped here; draw() does that when it uses the value.
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        if (kept != i) particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);
    if (hadParticles || !particles_.empty()) markDrawChanged();

    // Comes last, when the vector holds survivors alone, so the update that loses the last
    // particle also removes the node.
    if (autoRemoveOnFinish_ && isFinished() && getParent()) {
        unscheduleUpdate();
        // The parent may hold the last reference: keep this alive until the tick ends.
        retain();
        autorelease();
        removeFromParent();
    }
}

std::vector<Vec2> ParticleSystem::particlePositions() const {
    std::vector<Vec2> out;
    out.reserve(particles_.size());
    Vec2 now = currentOrigin();
    AffineTransform toNode = referenceToNode();
    // Uses the same formula as draw() and has to stay in step with it.
    for (const Particle& p : particles_) out.push_back(p.pos + toNode.applyVector(p.origin - now));
    return out;
}

// ---------------------------------------------------------------- drawing

void ParticleSystem::draw(Compositor& compositor, const AffineTransform& nodeToTarget,
                          uint8_t opacity, Color3B color) {
    if (!texture_ || particles_.empty() || opacity == 0) return;
    const int tw = texture_->width(), th = texture_->height();
    if (tw <= 0 || th <= 0) return;
    const Vec2 now = currentOrigin();
    const AffineTransform toNode = referenceToNode();
    const float targetW = static_cast<float>(compositor.width());
    const float targetH = static_cast<float>(compositor.height());
    // How far a particle's corner can be from its centre, in target pixels per point.
    const float stretch = std::max(std::hypot(nodeToTarget.a, nodeToTarget.b),
                                   std::hypot(nodeToTarget.c, nodeToTarget.d));
    const PixelRect whole{0, 0, tw, th};
    // Maps the picture onto a unit square around zero: texel (0, 0) goes to (-0.5, 0.5) and (tw,
    // th) to (0.5, -0.5). The y scale is negative because picture rows run downwards while node y
    // runs upwards.
    const AffineTransform texelToUnit{1.f / tw, 0.f, 0.f, -1.f / th, -0.5f, 0.5f};

    for (const Particle& p : particles_) {
        // Rounds to the nearest level: alpha 0.5 at opacity 255 gives 128. Particles that round to
        // 0 are skipped on the next line.
        int alpha = static_cast<int>(clamp01(p.color.a) * opacity + 0.5f);
        if (alpha <= 0 || p.size <= 0.f) continue;
        // The shift cancels the emitter's own movement. In Free mode, with an unrotated, unscaled
        // node, a particle emitted at world x = 100 is drawn 30 units further left once the
        // emitter stands at 130, so it stays put in the world.
        Vec2 local = p.pos + toNode.applyVector(p.origin - now);
        Vec2 centre = nodeToTarget.apply(local);
        // Half the diagonal of the square, with 0.7072 just above half the square root of 2. A
        // size of 16 under a scale of 2 reaches about 22.6 pixels, and the test below skips
        // squares wholly outside the target.
        float reach = p.size * 0.7072f * stretch;
        if (centre.x + reach < 0.f || centre.x - reach > targetW || centre.y + reach < 0.f ||
            centre.y - reach > targetH)
            continue;
        // A size x size square centred on the particle, turned clockwise by its rotation.
        AffineTransform place = AffineTransform::translation(local.x, local.y);
        if (p.rotation != 0.f && !roundTexture_)
            place = place * AffineTransform::rotationClockwise(p.rotation);
        // Products apply from right to left: texels to the unit square, then size, then rotation,
        // then the move to the particle's place. Rotation must stay between scaling and
        // translation so that the square turns about its own centre.
        place = place * AffineTransform::scaling(p.size, p.size) * texelToUnit;
        // The particle's colour is multiplied by the node's colour, so a white node leaves it as
        // it is. Clamping first keeps each result within 255 before the cast to a byte.
        Color3B tint(static_cast<uint8_t>(clamp01(p.color.r) * color.r + 0.5f),
                     static_cast<uint8_t>(clamp01(p.color.g) * color.g + 0.5f),
                     static_cast<uint8_t>(clamp01(p.color.b) * color.b + 0.5f));
        compositor.drawTexture(*texture_, nodeToTarget * place, whole, static_cast<uint8_t>(alpha),
                               tint);
    }
}

}  // namespace engine
