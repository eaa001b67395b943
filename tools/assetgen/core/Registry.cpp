/*
 * Keeps the table of outputs and renders registered pictures to PNG bytes. Registering stores a
 * function per output; no drawing happens until that function is called. Scanners receive the
 * source folder and can add further entries through the same calls. Lookups walk the vector that
 * registration grows, so a pointer or reference from find(), picture() or sorted() is good only
 * until the next registration.
 */
#include "core/Registry.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Error.h"
#include "core/Png.h"

namespace assetgen {

int PictureInfo::pixelWidth() const {
    // Rounds to the nearest pixel, halves away from zero: 33 points at scale 1.5 is 49.5, which
    // gives 50.
    return static_cast<int>(std::lround(width * scale));
}
int PictureInfo::pixelHeight() const {
    return static_cast<int>(std::lround(height * scale));
}

Registry& Registry::instance() {
    // Built on the first call, so static registrations in other source files work in whatever
    // order they run.
    static Registry registry;
    return registry;
}

bool Registry::addFile(std::string name, MakeFn make, std::string origin) {
    // The first registration stays and the clash is only recorded. An exception here, during
    // static initialisation, would end the program before main could report it.
    if (const AssetEntry* old = find(name)) {
        conflicts_.push_back("\"" + name + "\" is registered by " + old->origin + " and by " +
                             origin);
        return false;
    }
    AssetEntry entry;
    entry.name = std::move(name);
    entry.origin = std::move(origin);
    entry.make = std::move(make);
    entries_.push_back(std::move(entry));
    return true;
}

bool Registry::addPicture(std::string name, double width, double height, double scale, DrawFn draw,
                          std::string origin) {
    PictureInfo info{width, height, scale};
    // The drawing function needs its own copy, because `name` is moved into addFile below.
    std::string key = name;
    MakeFn make = [key, info, draw = std::move(draw)](BuildContext&) {
        return renderPicture(key, info, draw);
    };
    if (!addFile(std::move(name), std::move(make), std::move(origin))) return false;
    // addFile appends on success, so back() is the new entry; after a refusal it would be another
    // output's.
    entries_.back().isPicture = true;
    entries_.back().picture = info;
    return true;
}

bool Registry::addScanner(ScanFn scan) {
    scanners_.push_back(std::move(scan));
    return true;
}

void Registry::runScanners(const std::filesystem::path& sourceDir) {
    for (auto& scan : scanners_) scan(sourceDir);
}

const AssetEntry* Registry::find(std::string_view name) const {
    for (const auto& e : entries_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

bool Registry::hasPicture(std::string_view name) const {
    const AssetEntry* e = find(name);
    return e && e->isPicture;
}

const PictureInfo& Registry::picture(std::string_view name) const {
    const AssetEntry* e = find(name);
    if (!e || !e->isPicture) {
        throw Error("picture \"" + std::string(name) + "\" is not made by the generator");
    }
    return e->picture;
}

std::vector<const AssetEntry*> Registry::sorted() const {
    std::vector<const AssetEntry*> list;
    for (const auto& e : entries_) list.push_back(&e);
    std::sort(list.begin(), list.end(),
              [](const AssetEntry* a, const AssetEntry* b) { return a->name < b->name; });
    return list;
}

Bytes renderPicture(const std::string& name, const PictureInfo& info, const DrawFn& draw) {
    const int pw = info.pixelWidth(), ph = info.pixelHeight();
    if (pw <= 0 || ph <= 0 || pw > 8192 || ph > 8192) {
        throw Error(name + ": picture size " + std::to_string(pw) + " x " + std::to_string(ph) +
                    " pixels is out of range");
    }
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph), cairo_surface_destroy);
    // Cairo reports a failed creation through the status of the surface, not by a null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw Error(name + ": cannot create a " + std::to_string(pw) + " x " + std::to_string(ph) +
                    " surface");
    }
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                          cairo_destroy);
    cairo_scale(cr.get(), info.scale, info.scale);
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    Rng rng(Rng::seedFor(name));
    Canvas canvas{cr.get(), info.width, info.height, info.scale, rng, name};
    draw(canvas);
    // A cairo error sticks to the context, so one check after drawing covers every call made by
    // draw.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        throw Error(name + ": drawing failed: " + cairo_status_to_string(cairo_status(cr.get())));
    }
    cr.reset();
    return encodePng(surface.get());
}

}  // namespace assetgen
