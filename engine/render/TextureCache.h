// Pictures by file name, decoded once and shared.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
  public:
    static TextureCache& instance();

    // The asset folder that relative names are looked up in.
    // Reads the folder's "pictures.json" (picture name -> pixels per point), when it has one.
    void setAssetRoot(const std::string& root);
    const std::string& assetRoot() const { return root_; }
    // Full path for a name (absolute names are kept as they are).
    std::string fullPath(const std::string& name) const;

    // The texture for a picture file. A missing or corrupt file logs one line naming the file
    // and the reason and yields an empty texture (never nullptr); later calls give the same one.
    Texture* addImage(const std::string& name);
    // The same for a picture the caller has already decoded from that file, so it is not
    // decoded a second time; a picture already cached under the name wins.
    Texture* addImage(const std::string& name, const Image& decoded);
    // nullptr when the picture was never asked for (a failed one gives its empty stand-in).
    Texture* getTexture(const std::string& name) const;
    bool hasFailed(const std::string& name) const;
    void removeAll();
    size_t size() const { return textures_.size(); }

  private:
    std::string root_ = ".";
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_map<std::string, float> densities_;
};

}  // namespace engine
