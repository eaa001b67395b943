/*
 * Paints scene files onto one window-sized surface and saves it as a PNG. writePreview turns the y
 * axis upward, then parses and places the scenes in list order, so later ones cover earlier ones.
 * Previewer::draw walks each node tree recursively: position, rotation and scale travel down
 * through cairo's transform, while opacity travels as an argument. One Previewer serves all the
 * scenes, so a picture they share is loaded once.
 */
#include "core/Preview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/Error.h"
#include "core/Output.h"
#include "core/Png.h"

namespace assetgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Borrows the cairo context but owns the surfaces in pictures_. It must not be copied, because
// both copies would destroy the same surfaces.
class Previewer {
  public:
    Previewer(const fs::path& dir, cairo_t* cr) : dir_(dir), cr_(cr) {}
    ~Previewer() {
        for (auto& [name, s] : pictures_) {
            if (s) cairo_surface_destroy(s);
        }
    }

    // Draws a node and its subtree. An invisible node returns at once, so its children are hidden
    // with it.
    void draw(const json& n, double parentOpacity) {
        if (!n.value("visible", true)) return;
        const std::string kind = n.value("kind", "node");
        // Sprites and particles are anchored at their centre unless the node says otherwise, and
        // other kinds at their lower-left corner.
        const bool centred = kind == "sprite" || kind == "particle";
        double px = 0, py = 0, ax = centred ? 0.5 : 0, ay = centred ? 0.5 : 0, w = 0, h = 0;
        double sx = 1, sy = 1;
        if (n.contains("position")) px = n["position"][0], py = n["position"][1];
        if (n.contains("anchor")) ax = n["anchor"][0], ay = n["anchor"][1];
        cairo_surface_t* pic = nullptr;
        if (kind == "sprite") pic = picture(n.value("picture", ""));
        // A size in the scene wins over the picture's pixel size. With neither, the node is 0 by 0
        // and its anchor shifts nothing.
        if (n.contains("size")) {
            w = n["size"][0], h = n["size"][1];
        } else if (pic) {
            w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
        }
        if (n.contains("scale")) {
            if (n["scale"].is_array()) {
                sx = n["scale"][0], sy = n["scale"][1];
            } else {
                sx = sy = n["scale"].get<double>();
            }
        }
        const double rotation = n.value("rotation", 0.0);
        const double opacity = n.value("opacity", 255) / 255.0;
        const double own = (n.value("cascadeOpacity", false) ? 1.0 : 1.0) * opacity * parentOpacity;
        // Children inherit this node's opacity only if it cascades. With a parent opacity of 0.5
        // and an own value of 51, the node is drawn at 0.1; its children receive 0.1 when
        // cascading and 0.5 otherwise.
        const double passOn = n.value("cascadeOpacity", false) ? own : parentOpacity;

        cairo_save(cr_);
        // cairo applies the last of these steps to the points first. The anchor is thus moved to
        // the origin before scaling and rotation, which makes it the pivot, and the position comes
        // last.
        cairo_translate(cr_, px, py);
        cairo_rotate(cr_, -rotation * M_PI / 180);  // y is up: clockwise is negative
        cairo_scale(cr_, sx, sy);
        cairo_translate(cr_, -ax * w, -ay * h);

        std::vector<const json*> kids;
        if (n.contains("children")) {
            for (const json& c : n["children"]) kids.push_back(&c);
        }
        // The sort is stable, so children with equal z keep their order in the file.
        std::stable_sort(kids.begin(), kids.end(), [](const json* a, const json* b) {
            return a->value("z", 0) < b->value("z", 0);
        });
        // Children with negative z go beneath the node's own picture. The rest are drawn after it.
        for (const json* c : kids) {
            if (c->value("z", 0) < 0) draw(*c, passOn);
        }
        if (pic && w > 0 && h > 0) {
            const double pw = cairo_image_surface_get_width(pic);
            const double ph = cairo_image_surface_get_height(pic);
            cairo_save(cr_);
            // Picture rows run downward while the scene's y runs up, so the origin moves to the
            // top edge and the y scale is negative. A 200x100 picture shown at 100x50 is scaled by
            // 0.5 and -0.5, with its first row at y = 50.
            cairo_translate(cr_, 0, h);
            cairo_scale(cr_, w / pw, -h / ph);
            // Mirroring alone would throw the picture out of its box. With the shift by its width,
            // x becomes pw - x and stays inside.
            if (n.value("flipX", false)) {
                cairo_translate(cr_, pw, 0);
                cairo_scale(cr_, -1, 1);
            }
            if (n.value("flipY", false)) {
                cairo_translate(cr_, 0, ph);
                cairo_scale(cr_, 1, -1);
            }
            cairo_set_source_surface(cr_, pic, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
            cairo_paint_with_alpha(cr_, own);
            cairo_restore(cr_);
        }
        if (kind == "particle") {
            // The ring's centre is the anchor point, which is where the node's position falls.
            cairo_arc(cr_, ax * w, ay * h, 10, 0, 2 * M_PI);
            cairo_set_source_rgba(cr_, 0.2, 0.5, 1, 0.8);
            cairo_set_line_width(cr_, 3);
            cairo_stroke(cr_);
        }
        for (const json* c : kids) {
            if (c->value("z", 0) >= 0) draw(*c, passOn);
        }
        cairo_restore(cr_);
    }

  private:
    cairo_surface_t* picture(const std::string& name) {
        auto it = pictures_.find(name);
        if (it != pictures_.end()) return it->second;
        cairo_surface_t* s = cairo_image_surface_create_from_png((dir_ / name).c_str());
        // A failed load is remembered as null, so the file is not tried again and the sprite is
        // left unpainted without stopping the preview.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            s = nullptr;
        }
        pictures_[name] = s;
        return s;
    }

    fs::path dir_;
    cairo_t* cr_;
    std::map<std::string, cairo_surface_t*> pictures_;
};

}  // namespace

void writePreview(const fs::path& assetDir, const std::vector<PreviewScene>& scenes,
                  int windowWidth, int windowHeight, const fs::path& outFile) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, windowWidth, windowHeight),
        cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    cairo_paint(cr);
    // Moves the origin to the lower-left corner and turns y upward, as draw expects.
    cairo_translate(cr, 0, windowHeight);
    cairo_scale(cr, 1, -1);
    {
        Previewer p(assetDir, cr);
        for (const PreviewScene& s : scenes) {
            // A scene outside the folder (a scratch layout) may be given by its full path.
            const fs::path file =
                fs::path(s.file).is_absolute() ? fs::path(s.file) : assetDir / s.file;
            std::ifstream in(file);
            // Unlike a missing picture, a scene that cannot be opened ends the preview with an
            // error.
            if (!in) throw Error("preview: cannot open " + file.string());
            json doc = json::parse(in);
            cairo_save(cr);
            cairo_translate(cr, s.x, s.y);
            cairo_scale(cr, s.scale, s.scale);
            p.draw(doc.at("root"), 1.0);
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    writeIfChanged(outFile, encodePng(surface.get()));
}

}  // namespace assetgen
