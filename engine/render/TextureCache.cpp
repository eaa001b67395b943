#include "engine/render/TextureCache.h"

#include <algorithm>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/RegularFile.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

size_t pixelBytes(const Texture& texture) {
    return static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height()) * 4;
}

// The cache's own reference is the only one: nothing shows the picture, no pool holds it.
bool onlyCached(const Texture& texture) {
    return texture.getReferenceCount() == 1;
}

}  // namespace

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
    std::string text, reason;
    if (!readRegularFile(fullPath("pictures.json"), kMaxPictureTableBytes, text, reason)) {
        // Without the table every picture shows at one pixel per point; only a table that is
        // there but cannot be read is worth a line.
        if (reason != kNoSuchFile)
            log("pictures.json: %s; pictures show at one pixel per point", reason.c_str());
        return;
    }
    nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
    if (!table.is_object()) {
        log("pictures.json: not a table of picture densities; pictures show at one pixel per "
            "point");
        return;
    }
    for (auto& [name, value] : table.items())
        if (value.is_number() && value.get<double>() > 0.0) densities_[name] = value.get<float>();
}

Texture* TextureCache::insert(const std::string& name, Texture* texture) {
    Entry& entry = textures_[name];
    entry.texture = texture;
    entry.lastUse = ++clock_;
    return texture;
}

Texture* TextureCache::addImage(const std::string& name) {
    if (Texture* cached = getTexture(name)) return cached;

    std::string path = fullPath(name);
    Image image;
    std::string error;
    ++filesDecoded_;
    if (image.loadPng(path, &error)) return insertDecoded(name, std::move(image));
    // The loader names the full path; the log names the picture as the game asked for it.
    std::string prefix = path + ": ";
    std::string reason =
        error.compare(0, prefix.size(), prefix) == 0 ? error.substr(prefix.size()) : error;
    log("%s: %s", name.c_str(), reason.c_str());
    // Cached as well, so a missing picture is reported once and not retried every frame.
    return insert(name, Texture::createEmpty());
}

Texture* TextureCache::addImage(const std::string& name, const Image& decoded) {
    if (Texture* cached = getTexture(name)) return cached;
    return withDensity(name, Texture::createWithImage(decoded, name));
}

Texture* TextureCache::insertDecoded(const std::string& name, Image&& decoded) {
    return withDensity(name, Texture::createWithImage(std::move(decoded), name));
}

Texture* TextureCache::withDensity(const std::string& name, Texture* texture) {
    if (auto d = densities_.find(name); d != densities_.end()) texture->setDensity(d->second);
    return insert(name, texture);
}

Texture* TextureCache::getTexture(const std::string& name) const {
    auto found = textures_.find(name);
    if (found == textures_.end()) return nullptr;
    found->second.lastUse = ++clock_;
    return found->second.texture.get();
}

bool TextureCache::hasFailed(const std::string& name) const {
    auto found = textures_.find(name);
    return found != textures_.end() && found->second.texture->width() == 0;
}

void TextureCache::removeAll() {
    textures_.clear();
}

size_t TextureCache::trimUnused() {
    return trimUnused(budget_);
}

size_t TextureCache::trimUnused(size_t keepBytes, const std::vector<std::string>& spare) {
    // Whatever is held elsewhere right now is in use now.
    const uint64_t now = ++clock_;
    const std::unordered_set<std::string> spared(spare.begin(), spare.end());
    struct Candidate {
        uint64_t lastUse;
        const std::string* name;
        size_t bytes;
    };
    std::vector<Candidate> unused;
    size_t unusedTotal = 0;
    for (auto& [name, entry] : textures_) {
        const Texture& texture = *entry.texture;
        if (!onlyCached(texture)) {
            entry.lastUse = now;
            continue;
        }
        // Failed stand-ins cost nothing and keep their failure remembered.
        if (texture.width() == 0) continue;
        if (spared.count(name)) continue;
        unused.push_back({entry.lastUse, &name, pixelBytes(texture)});
        unusedTotal += unused.back().bytes;
    }
    if (unusedTotal <= keepBytes) return 0;
    // Oldest use first; of pictures last used together (a room left as a whole), the largest
    // first, so fewer files are decoded again for the same bytes and small ones asked for
    // everywhere (buttons) tend to stay.
    std::sort(unused.begin(), unused.end(), [](const Candidate& a, const Candidate& b) {
        if (a.lastUse != b.lastUse) return a.lastUse < b.lastUse;
        if (a.bytes != b.bytes) return a.bytes > b.bytes;
        return *a.name < *b.name;
    });
    std::vector<std::string> going;
    for (const Candidate& c : unused) {
        if (unusedTotal <= keepBytes) break;
        going.push_back(*c.name);
        unusedTotal -= c.bytes;
    }
    for (const std::string& name : going) textures_.erase(name);
    return going.size();
}

size_t TextureCache::bytes() const {
    size_t total = 0;
    for (const auto& [name, entry] : textures_) total += pixelBytes(*entry.texture);
    return total;
}

std::vector<std::string> TextureCache::namesInUse() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : textures_)
        if (!onlyCached(*entry.texture) && entry.texture->width() > 0) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

size_t TextureCache::unusedBytes() const {
    size_t total = 0;
    for (const auto& [name, entry] : textures_)
        if (onlyCached(*entry.texture)) total += pixelBytes(*entry.texture);
    return total;
}

}  // namespace engine
