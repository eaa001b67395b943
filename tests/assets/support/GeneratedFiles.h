// Reading the generated asset folder in asset tests: scene files through the engine's own
// checks, pictures, and node look-ups by path. A file that cannot be read is a test failure
// with its reason, and the caller gets nothing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/io/SceneReader.h"
#include "engine/render/Image.h"

namespace assettest {

inline std::filesystem::path assetDir() {
    return std::filesystem::path(SALON_BUILD_DIR) / "assets";
}

inline std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::optional<engine::SceneNodeDef> loadScene(const std::string& name) {
    const std::filesystem::path p = assetDir() / name;
    if (!std::filesystem::is_regular_file(p)) {
        ADD_FAILURE() << "missing scene file " << name;
        return std::nullopt;
    }
    engine::SceneNodeDef root;
    std::string error;
    if (!engine::parseSceneJson(readText(p), name, root, &error)) {
        ADD_FAILURE() << error;
        return std::nullopt;
    }
    return root;
}

inline std::optional<engine::Image> loadPicture(const std::string& name) {
    engine::Image image;
    std::string error;
    if (!image.loadPng((assetDir() / name).string(), &error)) {
        ADD_FAILURE() << error;
        return std::nullopt;
    }
    return image;
}

inline const engine::SceneNodeDef* directChild(const engine::SceneNodeDef& parent,
                                               const std::string& name) {
    for (const engine::SceneNodeDef& c : parent.children)
        if (c.name == name) return &c;
    return nullptr;
}

inline const engine::SceneNodeDef* findAnywhere(const engine::SceneNodeDef& node,
                                                const std::string& name) {
    if (node.name == name) return &node;
    for (const engine::SceneNodeDef& c : node.children)
        if (const engine::SceneNodeDef* f = findAnywhere(c, name)) return f;
    return nullptr;
}

// "a/b" is b, a direct child of a, a direct child of the root; "*b" is b anywhere.
inline const engine::SceneNodeDef* lookup(const engine::SceneNodeDef& root,
                                          const std::string& path) {
    if (!path.empty() && path[0] == '*') return findAnywhere(root, path.substr(1));
    const engine::SceneNodeDef* at = &root;
    size_t start = 0;
    while (at) {
        const size_t slash = path.find('/', start);
        at = directChild(*at, path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

}  // namespace assettest
