// Builder for scene files (".csb"), the JSON node trees of docs/scene-format.md.
//
//   Scene scene;                                   // root "Scene", 768 x 1024 points
//   scene.root().add(sprite("bg_start", "bg_start.png").at(384, 512));
//   Node& girl = scene.root().child(sprite("girl1_start", "girl1_start.png").at(562, 400));
//   girl.add(sprite("biyan_girl1_start", "biyan_girl1_start.png").at(...));
//   return scene.bytes();                          // validated, stable JSON
//
// A sprite's size defaults to its picture's size in points, taken from the registry, so pictures
// drawn at 2x keep their point size in the layout. Every picture and particle file a scene names
// must be made by the generator too; bytes() throws an Error naming the node otherwise.
#pragma once

#include <list>
#include <optional>
#include <string>

#include "core/Registry.h"

namespace assetgen {

struct Vec {
    double x = 0, y = 0;
};

class Node {
  public:
    Node() = default;
    Node(std::string kind, std::string name) : kind_(std::move(kind)), name_(std::move(name)) {}

    Node& at(double x, double y) {
        position_ = Vec{x, y};
        return *this;
    }
    Node& anchor(double x, double y) {
        anchor_ = Vec{x, y};
        return *this;
    }
    Node& size(double w, double h) {
        size_ = Vec{w, h};
        return *this;
    }
    Node& scale(double s) {
        scale_ = Vec{s, s};
        return *this;
    }
    Node& scale(double sx, double sy) {
        scale_ = Vec{sx, sy};
        return *this;
    }
    Node& rotation(double degrees) {
        rotation_ = degrees;
        return *this;
    }
    Node& flipX(bool f = true) {
        flipX_ = f;
        return *this;
    }
    Node& flipY(bool f = true) {
        flipY_ = f;
        return *this;
    }
    Node& visible(bool v) {
        visible_ = v;
        return *this;
    }
    Node& hidden() {
        visible_ = false;
        return *this;
    }
    Node& opacity(int o) {
        opacity_ = o;
        return *this;
    }
    Node& color(int r, int g, int b) {
        color_[0] = r;
        color_[1] = g;
        color_[2] = b;
        hasColor_ = true;
        return *this;
    }
    Node& cascadeOpacity(bool c = true) {
        cascadeOpacity_ = c;
        return *this;
    }
    Node& cascadeColor(bool c = true) {
        cascadeColor_ = c;
        return *this;
    }
    Node& tag(int t) {
        tag_ = t;
        return *this;
    }
    Node& z(int z) {
        z_ = z;
        return *this;
    }

    // Adds a child and returns this node, for chaining.
    Node& add(Node child);
    // Adds a child and returns it, to fill it further. The reference stays valid.
    Node& child(Node child);

    const std::string& kind() const { return kind_; }
    const std::string& name() const { return name_; }
    const std::string& picture() const { return picture_; }
    std::optional<Vec> position() const { return position_; }
    std::optional<Vec> explicitSize() const { return size_; }
    std::list<Node>& children() { return children_; }
    const std::list<Node>& children() const { return children_; }

    // For sprite() and particle().
    void setPicture(std::string p) { picture_ = std::move(p); }
    void setFile(std::string f) { file_ = std::move(f); }

    // The JSON text of this subtree; `path` names it in messages.
    void write(std::string& out, int indent, const std::string& path,
               const std::string& sceneName) const;

  private:
    std::string kind_ = "node";
    std::string name_;
    int tag_ = -1;
    std::optional<Vec> position_, anchor_, size_, scale_;
    double rotation_ = 0;
    bool flipX_ = false, flipY_ = false, visible_ = true;
    int opacity_ = 255;
    int color_[3] = {255, 255, 255};
    bool hasColor_ = false;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    int z_ = 0;
    std::string picture_, file_;
    std::list<Node> children_;
};

Node node(std::string name);
Node layer(std::string name);
Node sprite(std::string name, std::string picture);
Node particle(std::string name, std::string plistFile);

class Scene {
  public:
    // `name` is the file name, used in messages. The root has the design size 768 x 1024.
    explicit Scene(std::string name, double width = 768, double height = 1024);
    Node& root() { return root_; }
    Bytes bytes() const;
    std::string text() const;

  private:
    std::string name_;
    Node root_;
};

// Finds a node by name, depth first, pre-order (the root first); nullptr when absent.
Node* findNode(Node& root, const std::string& name);

}  // namespace assetgen
