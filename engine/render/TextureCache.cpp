#include "engine/render/TextureCache.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

std::string TextureCache::fullPath(const std::string& name) const {
    if (name.empty() || name.front() == '/' || root_.empty()) return name;
    if (root_.back() == '/') return root_ + name;
    return root_ + "/" + name;
}

void TextureCache::setAssetRoot(const std::string& root) {
    root_ = root;
    densities_.clear();
    std::ifstream in(fullPath("pictures.json"));
    if (!in) return;
    nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (!table.is_object()) {
        log("pictures.json: not a table of picture densities; pictures show at one pixel per "
            "point");
        return;
    }
    for (auto& [name, value] : table.items())
        if (value.is_number() && value.get<double>() > 0.0) densities_[name] = value.get<float>();
}

Texture* TextureCache::addImage(const std::string& name) {
    auto found = textures_.find(name);
    if (found != textures_.end()) return found->second.get();

    std::string path = fullPath(name);
    Image image;
    std::string error;
    if (image.loadPng(path, &error)) return addImage(name, image);
    // The loader names the full path; the log names the picture as the game asked for it.
    std::string prefix = path + ": ";
    std::string reason =
        error.compare(0, prefix.size(), prefix) == 0 ? error.substr(prefix.size()) : error;
    log("%s: %s", name.c_str(), reason.c_str());
    // Cached as well, so a missing picture is reported once and not retried every frame.
    Texture* texture = Texture::createEmpty();
    textures_.emplace(name, texture);
    return texture;
}

Texture* TextureCache::addImage(const std::string& name, const Image& decoded) {
    auto found = textures_.find(name);
    if (found != textures_.end()) return found->second.get();
    Texture* texture = Texture::createWithImage(decoded, name);
    if (auto d = densities_.find(name); d != densities_.end()) texture->setDensity(d->second);
    textures_.emplace(name, texture);
    return texture;
}

Texture* TextureCache::getTexture(const std::string& name) const {
    auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : found->second.get();
}

bool TextureCache::hasFailed(const std::string& name) const {
    auto found = textures_.find(name);
    return found != textures_.end() && found->second->width() == 0;
}

void TextureCache::removeAll() {
    textures_.clear();
}

}  // namespace engine
