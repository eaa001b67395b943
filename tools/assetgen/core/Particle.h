// Particle files (".plist"): XML property lists with the usual emitter keys. Each source
// assets/particles/NAME.particle ("key = value" lines, see docs/assets.md) becomes NAME.plist.
// The engine derives the emission rate as maxParticles / particleLifespan.
#pragma once

#include <map>
#include <string>

#include "core/Registry.h"

namespace assetgen {

struct ParticleSpec {
    std::map<std::string, double> numbers;  // every numeric plist key, defaults filled in
    std::string textureFileName;
};

// The numeric keys with their defaults, in the order they are written.
const std::map<std::string, double>& particleDefaults();

// Parses a particle source; faults are SourceErrors with the line.
ParticleSpec parseParticleSource(const std::string& text, const std::string& label);

// The plist text for a spec. Keys are written sorted, numbers with at most four decimals.
std::string particlePlist(const ParticleSpec& spec);

}  // namespace assetgen
