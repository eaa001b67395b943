// A texture atlas: named rectangles (regions) on one or more page pictures, read from our text
// format (docs/skeleton.md describes it line by line).
//
// In short: pages are separated by blank lines; a page starts with its picture's file name,
// followed by "key: value" lines for the page (size, format, filter, repeat), then each region's
// name on a line of its own followed by its keys (rotate, xy, size, orig, offset, index).
// Leading blank lines and CRLF line ends are fine; an atlas without regions, or whose text is not
// UTF-8, is an error.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

struct AtlasPage {
    std::string name;  // as written in the atlas
    std::string path;  // the picture's name in the texture cache
    int width = 0;     // from "size:", 0 when not given
    int height = 0;
    RefPtr<Texture> texture;  // empty (0 x 0) when the picture could not be read
};

struct AtlasRegion {
    std::string name;
    int page = 0;      // index into Atlas::pages()
    int x = 0, y = 0;  // top-left corner on the page, in texels
    int width = 0;     // the packed picture's size as shown (before any rotation)
    int height = 0;
    bool rotated = false;  // stored turned 90 degrees clockwise: it covers height x width texels
    int origWidth = 0;     // the picture's size before transparent edges were trimmed
    int origHeight = 0;
    int offsetX = 0;  // where the packed picture sits inside orig, from its lower-left corner
    int offsetY = 0;
    int index = -1;  // frame number of a numbered sequence, -1 when none

    // The rectangle the region covers on its page.
    PixelRect pageRect() const {
        return rotated ? PixelRect{x, y, height, width} : PixelRect{x, y, width, height};
    }
};

class Atlas {
  public:
    static constexpr size_t kMaxFileBytes = 1 << 20;
    static constexpr size_t kMaxRegions = 4096;
    static constexpr int kMaxPageSide = 16384;

    // Reads and parses an asset file; page pictures are looked up in the same folder. On failure
    // returns nullptr and sets error to one line naming the file, the line and the fault.
    static std::shared_ptr<Atlas> loadFile(const std::string& file, std::string* error);
    // Parses atlas text. sourceName names it in errors; a page picture's name is pageFolder
    // followed by the name written in the atlas ("" or "fx/"); they are loaded (through the
    // texture cache) only when loadTextures is set.
    static std::shared_ptr<Atlas> parse(const std::string& text, const std::string& sourceName,
                                        const std::string& pageFolder, bool loadTextures,
                                        std::string* error);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    // The first region with the name, or nullptr.
    const AtlasRegion* findRegion(const std::string& name) const;
    const std::string& sourceName() const { return sourceName_; }

  private:
    std::string sourceName_;
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace engine
