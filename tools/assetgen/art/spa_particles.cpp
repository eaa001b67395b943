// The facial spa's particle files: each source assets/spa/particles/NAME.particle becomes
// NAME.plist ("penshui_android.plist" and so on, the names the room asks for), and the one
// texture of their own, the plucked hair.
#include <filesystem>
#include <string>

#include "core/Particle.h"
#include "core/Registry.h"
#include "core/Source.h"
#include "draw/Draw.h"

namespace assetgen {
namespace spa {
namespace {

namespace fs = std::filesystem;

void scanSpaParticles(const fs::path& sourceDir) {
    for (const fs::path& file : listSources(sourceDir, "spa/particles", ".particle")) {
        const std::string name = file.stem().string() + ".plist";
        const std::string label = sourceLabel(sourceDir, file);
        Registry::instance().addFile(
            name,
            [file, label](BuildContext&) {
                const std::string text =
                    particlePlist(parseParticleSource(readSourceText(file, label), label));
                return Bytes(text.begin(), text.end());
            },
            label);
    }
}

REGISTER_SCANNER(scanSpaParticles);

// One short curled hair, white so the effect tints it.
void drawHairParticle(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    cairo_move_to(cr, w * 0.3, h * 0.88);
    cairo_curve_to(cr, w * 0.62, h * 0.62, w * 0.34, h * 0.36, w * 0.66, h * 0.12);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

REGISTER_PICTURE_AT("particle_hair.png", 24, 24, 1.0, drawHairParticle);

}  // namespace
}  // namespace spa
}  // namespace assetgen
