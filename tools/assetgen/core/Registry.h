// The list of everything the generator makes. Each source file registers its own outputs with
// the macros below, so a new room's art is one more file under art/ and no table is edited:
//
//   static void drawStar(assetgen::Canvas& c) { ... }
//   REGISTER_PICTURE("star.png", 64, 64, drawStar);          // 64 x 64 points, drawn at 2x
//   REGISTER_ASSET("start.csb", makeStartScene);              // any file: a function giving bytes
//   REGISTER_SCANNER(scanParticles);                          // outputs found from assets/ sources
//
// Every output is made in memory first; the folder is written only when all of them succeeded.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Random.h"

namespace assetgen {

using Bytes = std::vector<uint8_t>;

// What a generator may use while it makes one file.
struct BuildContext {
    std::filesystem::path sourceDir;  // the repository's assets/ folder
    std::string name;                 // the file being made
    Rng rng;                          // seeded from the file name
};

using MakeFn = std::function<Bytes(BuildContext&)>;

// A picture being drawn: the cairo context is already scaled so that one unit is one point
// (the design space is 768 x 1024 points), and the surface is clear.
struct Canvas {
    cairo_t* cr;
    double width;   // points
    double height;  // points
    double scale;   // pixels per point
    Rng& rng;
    const std::string& name;
};

using DrawFn = std::function<void(Canvas&)>;

struct PictureInfo {
    double width = 0;   // points
    double height = 0;  // points
    double scale = 1;   // pixels per point
    int pixelWidth() const;
    int pixelHeight() const;
};

struct AssetEntry {
    std::string name;    // file name in the asset folder
    std::string origin;  // where it was registered, for messages
    MakeFn make;
    bool isPicture = false;
    PictureInfo picture;
};

// Finds assets/ sources and registers the files made from them (for example one ".plist" per
// particle source). Runs after the static registrations, before anything is generated.
using ScanFn = std::function<void(const std::filesystem::path& sourceDir)>;

class Registry {
  public:
    static Registry& instance();

    bool addFile(std::string name, MakeFn make, std::string origin);
    // Registers a PNG of width x height points drawn at `scale` pixels per point.
    bool addPicture(std::string name, double width, double height, double scale, DrawFn draw,
                    std::string origin);
    bool addScanner(ScanFn scan);

    void runScanners(const std::filesystem::path& sourceDir);

    const AssetEntry* find(std::string_view name) const;
    // The size of a registered picture, or an Error naming the picture when there is none.
    const PictureInfo& picture(std::string_view name) const;
    bool hasPicture(std::string_view name) const;

    // Every entry, sorted by name.
    std::vector<const AssetEntry*> sorted() const;
    // Names registered twice, with both origins; the generator refuses to run with any.
    const std::vector<std::string>& conflicts() const { return conflicts_; }

  private:
    std::vector<AssetEntry> entries_;
    std::vector<ScanFn> scanners_;
    std::vector<std::string> conflicts_;
};

// Draws a picture into a fresh surface and encodes it as PNG (used by addPicture, and by tools
// that want the pixels of a registered drawing).
Bytes renderPicture(const std::string& name, const PictureInfo& info, const DrawFn& draw);

}  // namespace assetgen

#define ASSETGEN_CONCAT_INNER(a, b) a##b
#define ASSETGEN_CONCAT(a, b) ASSETGEN_CONCAT_INNER(a, b)
#define ASSETGEN_UNIQUE(prefix) ASSETGEN_CONCAT(prefix, __LINE__)

#define REGISTER_ASSET(NAME, FN)                                        \
    static const bool ASSETGEN_UNIQUE(assetgen_reg_) [[maybe_unused]] = \
        ::assetgen::Registry::instance().addFile(NAME, FN, __FILE__)

// Pictures are drawn at twice their point size unless REGISTER_PICTURE_AT gives the factor.
#define REGISTER_PICTURE(NAME, W, H, FN)                                \
    static const bool ASSETGEN_UNIQUE(assetgen_reg_) [[maybe_unused]] = \
        ::assetgen::Registry::instance().addPicture(NAME, W, H, 2.0, FN, __FILE__)

#define REGISTER_PICTURE_AT(NAME, W, H, SCALE, FN)                      \
    static const bool ASSETGEN_UNIQUE(assetgen_reg_) [[maybe_unused]] = \
        ::assetgen::Registry::instance().addPicture(NAME, W, H, SCALE, FN, __FILE__)

#define REGISTER_SCANNER(FN)                                             \
    static const bool ASSETGEN_UNIQUE(assetgen_scan_) [[maybe_unused]] = \
        ::assetgen::Registry::instance().addScanner(FN)
