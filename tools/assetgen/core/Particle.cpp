/*
 * Turns particle sources into XML property lists. scanParticles registers one output per source,
 * and its callback later reads, parses and prints that source. parseParticleSource lays the given
 * lines over a full table of defaults and then checks the merged result, so particlePlist can
 * print whatever the spec holds without knowing which keys were given. The texture check asks the
 * Registry, so the pictures must be registered before a callback runs.
 */
#include "core/Particle.h"

#include <cmath>
#include <cstdio>

#include "core/Error.h"
#include "core/Source.h"

namespace assetgen {

namespace fs = std::filesystem;

// The table is built on the first call and shared from then on. It also serves as the list of
// accepted numeric keys: parseParticleSource rejects a name that is not in it, so a new numeric
// setting has to be added here before a source can use it.
const std::map<std::string, double>& particleDefaults() {
    static const std::map<std::string, double> defaults = [] {
        std::map<std::string, double> d = {
            {"maxParticles", 50},
            {"duration", -1},    // forever
            {"emitterType", 0},  // 0 gravity, 1 radial
            {"particleLifespan", 1},
            {"particleLifespanVariance", 0},
            {"startParticleSize", 16},
            {"startParticleSizeVariance", 0},
            {"finishParticleSize", 16},
            {"finishParticleSizeVariance", 0},
            {"angle", 90},
            {"angleVariance", 0},
            {"speed", 0},
            {"speedVariance", 0},
            {"gravityx", 0},
            {"gravityy", 0},
            {"radialAcceleration", 0},
            {"radialAccelVariance", 0},
            {"tangentialAcceleration", 0},
            {"tangentialAccelVariance", 0},
            {"rotationStart", 0},
            {"rotationStartVariance", 0},
            {"rotationEnd", 0},
            {"rotationEndVariance", 0},
            {"sourcePositionx", 0},
            {"sourcePositiony", 0},
            {"sourcePositionVariancex", 0},
            {"sourcePositionVariancey", 0},
            {"maxRadius", 0},
            {"maxRadiusVariance", 0},
            {"minRadius", 0},
            {"minRadiusVariance", 0},
            {"rotatePerSecond", 0},
            {"rotatePerSecondVariance", 0},
            {"positionType", 0},     // 0 free, 1 relative, 2 grouped
            {"blendFuncSource", 1},  // premultiplied alpha "over"
            {"blendFuncDestination", 771},
        };
        // Adds 16 keys, from "startColorRed" to "finishColorVarianceAlpha": opaque white at both
        // ends, with no variation.
        for (const char* when : {"start", "finish"}) {
            for (const char* part : {"Red", "Green", "Blue", "Alpha"}) {
                d[std::string(when) + "Color" + part] = 1;
                d[std::string(when) + "ColorVariance" + part] = 0;
            }
        }
        return d;
    }();
    return defaults;
}

namespace {

// "startColor = #RRGGBB alpha" or "startColor = r g b a" (0 to 1) fills the four keys.
void setColour(ParticleSpec& spec, const KeyValueLine& kv, const std::string& label) {
    // The caller passes just these four keys, so the last branch can stand for
    // "finishColorVariance" without a test. Another key sent here would be stored under that name.
    const std::string prefix = kv.key == "startColor"           ? "startColor"
                               : kv.key == "finishColor"        ? "finishColor"
                               : kv.key == "startColorVariance" ? "startColorVariance"
                                                                : "finishColorVariance";
    // Alpha keeps this 1 when the hex form comes without a second value.
    double rgba[4] = {1, 1, 1, 1};
    const auto& v = kv.values;
    if (!v.empty() && v[0][0] == '#') {
        if (v[0].size() != 7 || v.size() > 2) {
            throw SourceError(label, kv.line,
                              "\"" + kv.key + "\" wants \"#RRGGBB [alpha]\" or four numbers");
        }
        unsigned hex = 0;
        if (std::sscanf(v[0].c_str() + 1, "%6x", &hex) != 1) {
            throw SourceError(label, kv.line, "\"" + v[0] + "\" is not a colour");
        }
        // "#FF8000" gives 255 / 255 = 1, 128 / 255 = about 0.502 and 0.
        rgba[0] = ((hex >> 16) & 0xff) / 255.0;
        rgba[1] = ((hex >> 8) & 0xff) / 255.0;
        rgba[2] = (hex & 0xff) / 255.0;
        if (v.size() == 2) rgba[3] = parseNumber(v[1], label, kv.line, kv.key);
    } else if (v.size() == 4) {
        for (int i = 0; i < 4; ++i) rgba[i] = parseNumber(v[i], label, kv.line, kv.key);
    } else {
        throw SourceError(label, kv.line,
                          "\"" + kv.key + "\" wants \"#RRGGBB [alpha]\" or four numbers");
    }
    const char* parts[] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        // Both forms meet here, so an alpha given after a hex colour is held to the same range as
        // four plain numbers.
        if (rgba[i] < 0 || rgba[i] > 1) {
            throw SourceError(label, kv.line, "\"" + kv.key + "\" components must be 0 to 1");
        }
        spec.numbers[prefix + parts[i]] = rgba[i];
    }
}

}  // namespace

// Works in two passes: the lines are merged into the defaults first, and the limits are tested
// afterwards. A check may therefore look at a key that was not given, and the order of lines does
// not affect it.
ParticleSpec parseParticleSource(const std::string& text, const std::string& label) {
    ParticleSpec spec;
    spec.numbers = particleDefaults();
    // Serves twice: a failed insertion reveals a repeated key, and the stored line later tells
    // check where to point.
    std::map<std::string, int> lineOf;
    bool sawFinishSize = false;
    for (const KeyValueLine& kv : parseKeyValueSource(text, label)) {
        if (!lineOf.emplace(kv.key, kv.line).second) {
            throw SourceError(label, kv.line, "\"" + kv.key + "\" is given twice");
        }
        if (kv.key == "textureFileName") {
            if (kv.values.size() != 1) {
                throw SourceError(label, kv.line, "\"textureFileName\" wants one picture name");
            }
            spec.textureFileName = kv.values[0];
            continue;
        }
        if (kv.key == "startColor" || kv.key == "finishColor" || kv.key == "startColorVariance" ||
            kv.key == "finishColorVariance") {
            setColour(spec, kv, label);
            continue;
        }
        // The expanded colour keys are in the table too, so "startColorRed = 0.5" is accepted as a
        // plain number. It overrides a "startColor" line above it and is overridden by one below
        // it.
        auto it = spec.numbers.find(kv.key);
        if (it == spec.numbers.end()) {
            throw SourceError(label, kv.line, "unknown key \"" + kv.key + "\"");
        }
        if (kv.values.size() != 1) {
            throw SourceError(label, kv.line, "\"" + kv.key + "\" wants one number");
        }
        it->second = parseNumber(kv.values[0], label, kv.line, kv.key);
        if (kv.key == "finishParticleSize") sawFinishSize = true;
    }
    // Without its own value the finish size follows the start size. A source that gives just
    // "startParticleSize = 40" keeps its particles at 40 instead of shrinking them to the default
    // 16.
    if (!sawFinishSize) spec.numbers["finishParticleSize"] = spec.numbers["startParticleSize"];

    auto& n = spec.numbers;
    // Faults of a given key point at its line; a missing key at line 0, the whole file.
    auto check = [&](bool ok, const std::string& key, const std::string& message) {
        if (ok) return;
        auto it = lineOf.find(key);
        throw SourceError(label, it == lineOf.end() ? 0 : it->second, message);
    };
    // Tested before the Registry lookup, so that a missing name gets its own message and not one
    // about an unknown texture.
    check(!spec.textureFileName.empty(), "textureFileName", "\"textureFileName\" is missing");
    check(Registry::instance().hasPicture(spec.textureFileName), "textureFileName",
          "texture \"" + spec.textureFileName + "\" is not made by the generator");
    // Numbers are held as doubles, so wholeness needs its own test: 12.5 is within the limits but
    // differs from its floor, 12.
    check(n["maxParticles"] >= 1 && n["maxParticles"] <= 150 &&
              n["maxParticles"] == std::floor(n["maxParticles"]),
          "maxParticles", "\"maxParticles\" must be a whole number from 1 to 150");
    // The lifespan is the divisor in the emission rate, so zero cannot be allowed.
    check(n["particleLifespan"] > 0, "particleLifespan", "\"particleLifespan\" must be above 0");
    check(n["emitterType"] == 0 || n["emitterType"] == 1, "emitterType",
          "\"emitterType\" must be 0 or 1");
    check(n["positionType"] == 0 || n["positionType"] == 1 || n["positionType"] == 2,
          "positionType", "\"positionType\" must be 0, 1 or 2");
    check(n["startParticleSize"] >= 0, "startParticleSize",
          "\"startParticleSize\" must not be negative");
    return spec;
}

std::string particlePlist(const ParticleSpec& spec) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    // Numbers and the texture name are gathered in one map, so the name falls into its sorted
    // place among the other keys.
    std::map<std::string, std::string> entries;
    for (const auto& [key, value] : spec.numbers) {
        char buf[64];
        // Rounding comes before the choice of tag, so 0.99999 becomes 1 and is written as an
        // integer, while 0.50196 is written as 0.5020.
        double r = std::round(value * 10000.0) / 10000.0;
        if (r == 0) r = 0;
        // The 1e12 bound keeps the cast within the range of long long. Larger whole values are
        // written as reals.
        if (r == std::floor(r) && std::fabs(r) < 1e12) {
            std::snprintf(buf, sizeof buf, "<integer>%lld</integer>", static_cast<long long>(r));
        } else {
            std::snprintf(buf, sizeof buf, "<real>%.4f</real>", r);
        }
        entries[key] = buf;
    }
    entries["textureFileName"] = "<string>" + spec.textureFileName + "</string>";
    for (const auto& [key, value] : entries) {
        out += "  <key>" + key + "</key>\n  " + value + "\n";
    }
    out += "</dict>\n</plist>\n";
    return out;
}

namespace {

void scanParticles(const fs::path& sourceDir) {
    for (const fs::path& file : listSources(sourceDir, "particles", ".particle")) {
        std::string name = file.stem().string() + ".plist";
        std::string label = sourceLabel(sourceDir, file);
        // The callback holds its own copies of the path and label because it runs after this loop
        // has ended. The source is read at that point, so a fault in its text is thrown while its
        // file is being made and not during the scan.
        Registry::instance().addFile(
            name,
            [file, label](BuildContext&) {
                std::string text =
                    particlePlist(parseParticleSource(readSourceText(file, label), label));
                return Bytes(text.begin(), text.end());
            },
            label);
    }
}

}  // namespace

REGISTER_SCANNER(scanParticles);

}  // namespace assetgen
