// Pictures by file name, decoded once and shared.
//
// Pictures that something shows (a sprite, an atlas, a particle system holds a reference) always
// stay. Pictures that only the cache holds any more are kept for a return visit up to a budget
// of bytes, and trimUnused() lets the least recently used of them go until the rest fit. Trimming
// is never automatic: the owner of the frame loop calls it at a point where no one holds a bare
// pointer from addImage() without a reference (between ticks, when a scene or room is rebuilt).
// A picture asked for again after it was let go is decoded again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
  public:
    // Bytes of pictures nobody else holds that trimUnused() keeps, unless told otherwise. The
    // street, which every room leads back to, shows 85 MB of pictures, and the loading picture
    // of every move takes 12.6 MB: this keeps both and the menu's buttons while a room is open,
    // so going back to the street decodes little or nothing.
    static constexpr size_t kDefaultUnusedBudget = size_t(104) << 20;

    static TextureCache& instance();

    // The asset folder that relative names are looked up in.
    // Reads the folder's "pictures.json" (picture name -> pixels per point), when it has one.
    void setAssetRoot(const std::string& root);
    const std::string& assetRoot() const { return root_; }
    // Full path for a name (absolute names are kept as they are).
    std::string fullPath(const std::string& name) const;

    // The texture for a picture file. A missing or corrupt file logs one line naming the file
    // and the reason and yields an empty texture (never nullptr); later calls give the same one
    // for the rest of the run (failed pictures are never trimmed, so the line is not repeated).
    // The pointer stays valid until the next trimUnused(); retain it to keep it longer.
    Texture* addImage(const std::string& name);
    // The same for a picture the caller has already decoded from that file, so it is not
    // decoded a second time; a picture already cached under the name wins.
    Texture* addImage(const std::string& name, const Image& decoded);
    // nullptr when the picture was never asked for or was let go (a failed one gives its empty
    // stand-in). Counts as a use.
    Texture* getTexture(const std::string& name) const;
    bool hasFailed(const std::string& name) const;
    void removeAll();
    // Pictures held, failed stand-ins included.
    size_t size() const { return textures_.size(); }

    // Budget of trimUnused(); 0 lets every unused picture go.
    void setUnusedBudget(size_t bytes) { budget_ = bytes; }
    size_t unusedBudget() const { return budget_; }
    // Lets go of pictures only the cache holds, least recently used first, until those left
    // take at most keepBytes (the budget when not given). Pictures named in spare (about to be
    // asked for again) neither go nor count. A picture counts as used when it is asked for and
    // whenever a trim finds something else holding it. Returns how many went.
    size_t trimUnused();
    size_t trimUnused(size_t keepBytes, const std::vector<std::string>& spare = {});

    // Pixel bytes (4 per texel) of every picture held, of those only the cache holds, and of
    // those something else holds too.
    size_t bytes() const;
    size_t unusedBytes() const;
    size_t bytesInUse() const { return bytes() - unusedBytes(); }
    // Names of the pictures something else holds right now (failed stand-ins left out).
    std::vector<std::string> namesInUse() const;
    // Picture files decoded by addImage(name) since the start (failures included).
    size_t filesDecoded() const { return filesDecoded_; }
    // Whether the picture is held (a failed one too); unlike getTexture, not a use.
    bool holds(const std::string& name) const { return textures_.count(name) != 0; }

  private:
    struct Entry {
        RefPtr<Texture> texture;
        mutable uint64_t lastUse = 0;
    };
    Texture* insert(const std::string& name, Texture* texture);
    // A picture just decoded from its file, its pixels taken over rather than copied.
    Texture* insertDecoded(const std::string& name, Image&& decoded);
    // Sets the density pictures.json gives the name, then inserts.
    Texture* withDensity(const std::string& name, Texture* texture);

    std::string root_ = ".";
    std::unordered_map<std::string, Entry> textures_;
    std::unordered_map<std::string, float> densities_;
    size_t budget_ = kDefaultUnusedBudget;
    size_t filesDecoded_ = 0;
    mutable uint64_t clock_ = 0;
};

}  // namespace engine
