// Scene files (".csb"): our JSON node trees, described in docs/scene-format.md.
//
// Reading is in two steps: the whole file is checked into a tree of SceneNodeDef first, and
// only a file without faults is turned into nodes, so a bad field never leaves half a layout
// (nor a log line from a picture of a refused file).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

class Node;

constexpr int kMaxSceneDepth = 64;  // node levels, the root being level 1

// One node as the file describes it, fields already checked.
struct SceneNodeDef {
    enum class Kind { Node, Sprite, Layer, Particle };

    Kind kind = Kind::Node;
    std::string name;
    int tag = -1;
    Vec2 position;
    std::optional<Vec2> anchor;  // default: sprite and particle (0.5, 0.5), else (0, 0)
    std::optional<Size> size;    // default: a sprite's picture size, else (0, 0)
    float scaleX = 1.f, scaleY = 1.f;
    float rotation = 0.f;
    bool flipX = false, flipY = false;
    bool visible = true;
    uint8_t opacity = 255;
    Color3B color = Color3B::white();
    bool cascadeOpacity = false, cascadeColor = false;
    int z = 0;
    std::string picture;  // sprite
    std::string file;     // particle
    std::vector<SceneNodeDef> children;
};

// Checks a scene file's text. On failure returns false and sets error to the one log line
// ("<file>: line 3: JSON syntax error ...", "<file>: page/#2: \"scale\" must be ...").
bool parseSceneJson(const std::string& text, const std::string& fileNameForErrors,
                    SceneNodeDef& root, std::string* error);

// Builds the nodes of a checked tree; returns the root, autoreleased. Missing pictures and
// particle files log their own line and give an empty sprite or an emitter that never emits.
Node* buildSceneNodes(const SceneNodeDef& root);

// Reads a scene file from the asset folder (name relative to TextureCache's asset root).
// Returns the root, autoreleased, or nullptr after logging exactly one line "<file>: <reason>";
// a room that reads the same broken file on every visit reports it on the first only.
Node* readSceneFile(const std::string& name);
// The same from text already read.
Node* readSceneJson(const std::string& text, const std::string& fileNameForErrors);

}  // namespace engine
