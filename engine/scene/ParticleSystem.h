// A particle emitter node built from a ".plist" particle file (the usual emitter keys, listed
// in docs/particles.md).
//
// Emission: rate = maxParticles / particleLifespan particles per second while active, never
// more than maxParticles alive at once. A finite duration ends the emission; stopSystem() ends
// it at once; live particles always live out their lifespans. resetSystem() removes every live
// particle and starts emitting again.
//
// Position types say which space a particle stays in once emitted:
//   Free     - the world: moving the emitter or any ancestor leaves emitted particles behind.
//   Relative - the emitter's parent: moving the emitter leaves them behind, moving the parent
//              (or anything above it) carries them along.
//   Grouped  - the emitter itself: they move with it.
//
// Time runs on the node's own update (engine clock) while it is on stage. Random numbers come
// from engine/core/Random.h, so a run repeats under the same seed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class PlistValue;

struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
};

// Everything a particle file says. The defaults are those of a key left out of the file.
struct ParticleConfig {
    enum class EmitterMode { Gravity = 0, Radius = 1 };
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    int maxParticles = 50;
    float duration = -1.f;  // seconds; negative means forever
    EmitterMode emitterMode = EmitterMode::Gravity;
    PositionType positionType = PositionType::Free;

    float life = 1.f, lifeVar = 0.f;
    float startSize = 16.f, startSizeVar = 0.f;
    float endSize = -1.f, endSizeVar = 0.f;  // endSize -1: the particle keeps its start size
    Color4F startColor, startColorVar{0, 0, 0, 0};
    Color4F endColor, endColorVar{0, 0, 0, 0};
    float angle = 90.f, angleVar = 0.f;         // degrees, counter-clockwise from +x (90 is up)
    float startSpin = 0.f, startSpinVar = 0.f;  // rotation, clockwise degrees
    float endSpin = 0.f, endSpinVar = 0.f;
    Vec2 sourcePosition, sourcePositionVar;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0.f, speedVar = 0.f;
    float radialAccel = 0.f, radialAccelVar = 0.f;
    float tangentialAccel = 0.f, tangentialAccelVar = 0.f;

    // Radius mode.
    float startRadius = 0.f, startRadiusVar = 0.f;          // maxRadius
    float endRadius = 0.f, endRadiusVar = 0.f;              // minRadius
    float rotatePerSecond = 0.f, rotatePerSecondVar = 0.f;  // degrees per second

    int blendSource = 1, blendDestination = 771;
    std::string textureFileName;
    // Set when textureImageData was given: the picture is embedded in the file.
    bool hasEmbeddedTexture = false;

    // maxParticles / life, or 0 when particles would not live: a life shorter than a
    // microsecond never lasts a frame, and would make the rate infinite.
    float emissionRate() const {
        return life >= 1e-6f ? static_cast<float>(maxParticles) / life : 0.f;
    }
    // Source 770 (source alpha) with destination 1 (one): an additive glow.
    bool isAdditive() const { return blendDestination == 1; }
};

// Reads the emitter keys of a dict into out. Unknown keys are ignored; a key of the wrong type
// or out of range makes it return false with error set to "<file>: \"<key>\" must be ...".
bool readParticleConfig(const PlistValue& dict, const std::string& fileForErrors,
                        ParticleConfig& out, std::string* error);

// The texture a particle dict names: its embedded textureImageData (base64 of a gzip-compressed
// or plain PNG) when present, else the picture textureFileName in the particle file's folder.
// nullptr with error set when neither gives a picture.
Texture* loadParticleTexture(const PlistValue& dict, const std::string& particleFile,
                             std::string* error);

class Image;

// True when the picture looks the same turned about its centre by any angle (a round, centred
// spark or glow), tested at a few angles with a tolerance of a few levels. Such a particle's
// spin cannot show, and drawing it unturned takes the compositor's much cheaper path.
bool looksRound(const Image& picture);

class ParticleSystem : public Node {
  public:
    using EmitterMode = ParticleConfig::EmitterMode;
    using PositionType = ParticleConfig::PositionType;

    // From a ".plist" file in the asset folder. nullptr, with one log line "<file>: <reason>",
    // when the file is missing, unreadable, of the wrong shape or names no usable picture.
    static ParticleSystem* create(const std::string& plistFile);
    // From a dict already read; nameForErrors stands for the file in log lines, and a
    // textureFileName is looked up in its folder.
    static ParticleSystem* createWithDictionary(const PlistValue& dict,
                                                const std::string& nameForErrors);
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture* texture);
    // An emitter that never emits (stands in for a particle file that failed to load).
    static ParticleSystem* createEmpty();
    const char* kindName() const override { return "particles"; }

    // --- emission ---
    void stopSystem();
    void resetSystem();
    // True while emitting (until the duration runs out or stopSystem()).
    bool isActive() const { return active_; }
    // Not emitting and no particle left alive.
    bool isFinished() const { return !active_ && particles_.empty(); }
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    size_t getParticleCount() const { return particles_.size(); }

    // --- settings (a copy of the file's; changes apply to particles emitted afterwards) ---
    const ParticleConfig& getConfig() const { return config_; }
    void setConfig(const ParticleConfig& config);
    int getTotalParticles() const { return config_.maxParticles; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getDuration() const { return config_.duration; }
    void setDuration(float seconds) { config_.duration = seconds; }
    PositionType getPositionType() const { return config_.positionType; }
    // Live particles are drawn in the space of the new type from now on.
    void setPositionType(PositionType type);
    EmitterMode getEmitterMode() const { return config_.emitterMode; }
    Vec2 getSourcePosition() const { return config_.sourcePosition; }
    void setSourcePosition(Vec2 p) { config_.sourcePosition = p; }
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture);
    std::string getPictureName() const override;

    // Where the live particles are, in this node's space (centres), in emission order.
    std::vector<Vec2> particlePositions() const;

    void onEnter() override;
    void update(float dt) override;
    void draw(Compositor& compositor, const AffineTransform& nodeToTarget, uint8_t opacity,
              Color3B color) override;

  protected:
    ParticleSystem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }
    // The texture's pixel version.
    void appendContentState(std::vector<uint64_t>& out) const override;

  private:
    struct Particle {
        Vec2 pos;     // offset from the emitter's origin at emission, in this node's units
        Vec2 origin;  // the emitter's origin at emission, in the space of the position type
        Color4F color, deltaColor;
        float size = 0.f, deltaSize = 0.f;
        float rotation = 0.f, deltaRotation = 0.f;
        float timeToLive = 0.f;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0.f, tangentialAccel = 0.f;
        // Radius mode (radians).
        float angle = 0.f, degreesPerSecond = 0.f, radius = 0.f, deltaRadius = 0.f;
    };

    void emitParticle(Vec2 origin);
    // The emitter's origin in the space that the position type keeps particles in.
    Vec2 currentOrigin() const;
    // Maps a vector of that space into this node's space.
    AffineTransform referenceToNode() const;

    ParticleConfig config_;
    RefPtr<Texture> texture_;
    bool roundTexture_ = false;  // spin is not drawn
    std::vector<Particle> particles_;
    float emissionRate_ = 0.f;
    float emitCounter_ = 0.f;
    float elapsed_ = 0.f;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
};

}  // namespace engine
