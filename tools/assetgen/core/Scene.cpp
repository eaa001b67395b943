/*
 * Turns a tree of nodes into JSON text and checks it on the way. Scene::bytes() calls text(),
 * which calls Node::write on the root; write lists one node's fields, then calls itself for the
 * children with a longer path and a deeper indent, all appending to one string. Fields come in a
 * fixed order and unset ones are left out, except a sprite's size. Sprites and particles are
 * looked up in the Registry, so what they name must be registered before the text is made. The
 * first fault throws and the partial text is dropped.
 */
#include "core/Scene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Error.h"

namespace assetgen {

namespace {

// The shortest of 15 to 17 significant digits that reads back as exactly v, in printf's %g
// form ("1e+16", "-2.5e+300"), which JSON accepts as it is.
std::string shortest(double v) {
    // 17 digits are enough to read back any double, so the loop ends with an exact match.
    // 9007199254740992 fails with 15 digits (it reads back ending in 990) and matches with 16.
    char buf[64];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

// Numbers are written with at most three decimals, and without any when whole, so the files
// read like hand-made layouts and never carry float noise. From 10^15 up a double has no more
// than three decimals anyway (its step is 1/8 or more) and is taken as it is.
std::string num(double v) {
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(v)) throw Error("scene: a number is not finite");
    double r = std::fabs(v) < 1e15 ? std::round(v * 1000.0) / 1000.0 : v;
    if (r == 0) r = 0;  // no "-0"
    char buf[64];
    if (r == std::floor(r)) {
        // As an integer a large one could take 309 digits, so it is written as "1e+16".
        if (std::fabs(r) >= 1e15) return shortest(r);
        // Below 10^15 a whole value fits a long long, so 384.0 is written as "384".
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(r));
        return buf;
    }
    // Not whole, so one of the three decimals is not zero and the point stays.
    std::snprintf(buf, sizeof buf, "%.3f", r);
    // "12.500" becomes "12.5". The loop stops at a nonzero decimal and so cannot reach the point.
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    return s;
}

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string pair(Vec v) {
    return "[" + num(v.x) + ", " + num(v.y) + "]";
}

}  // namespace

// Takes the child by value, so later changes to the caller's own variable do not reach the tree.
Node& Node::add(Node c) {
    children_.push_back(std::move(c));
    return *this;
}

Node& Node::child(Node c) {
    children_.push_back(std::move(c));
    // The children are in a std::list, which does not move its elements when it grows. In a vector
    // this reference would dangle after a later add.
    return children_.back();
}

Node node(std::string name) {
    return Node("node", std::move(name));
}
Node layer(std::string name) {
    return Node("layer", std::move(name));
}
Node sprite(std::string name, std::string picture) {
    Node n("sprite", std::move(name));
    // Only stored here; write() checks it against the Registry, so a node can be built before its
    // picture is registered.
    n.setPicture(std::move(picture));
    return n;
}
Node particle(std::string name, std::string plistFile) {
    Node n("particle", std::move(name));
    n.setFile(std::move(plistFile));
    return n;
}

// Writes from "{" to "}" with no indent before and no newline after, so the caller can place the
// node behind a key or put a comma after it.
void Node::write(std::string& out, int indent, const std::string& path,
                 const std::string& sceneName) const {
    const std::string pad(indent, ' '), in(indent + 2, ' ');
    auto fail = [&](const std::string& what) {
        throw Error(sceneName + ": " + (path.empty() ? std::string("(root)") : path) + ": " + what);
    };
    // Collected first, so that the loop below knows which line is last and takes no comma.
    std::vector<std::string> fields;
    fields.push_back("\"kind\": " + quote(kind_));
    if (!name_.empty()) fields.push_back("\"name\": " + quote(name_));
    // -1 stands for "no tag", so a node given tag(-1) is written without one.
    if (tag_ != -1) fields.push_back("\"tag\": " + std::to_string(tag_));
    if (kind_ == "sprite") {
        if (picture_.empty()) fail("a sprite needs a picture");
        // Asks for a picture, not just any entry, because the size in points is needed below. A
        // particle's file may be any registered entry.
        if (!Registry::instance().hasPicture(picture_)) {
            fail("picture \"" + picture_ + "\" is not made by the generator");
        }
        fields.push_back("\"picture\": " + quote(picture_));
    }
    if (kind_ == "particle") {
        if (file_.empty()) fail("a particle node needs a file");
        if (!Registry::instance().find(file_)) {
            fail("particle file \"" + file_ + "\" is not made by the generator");
        }
        fields.push_back("\"file\": " + quote(file_));
    }
    if (position_) fields.push_back("\"position\": " + pair(*position_));
    if (anchor_) fields.push_back("\"anchor\": " + pair(*anchor_));
    Vec sz;
    bool writeSize = false;
    // An explicit size wins. Otherwise a sprite takes its picture's points: 64 x 64 points drawn
    // at 2x has 128 x 128 pixels but is written as [64, 64]. Other kinds get no size field.
    if (size_) {
        sz = *size_;
        writeSize = true;
    } else if (kind_ == "sprite") {
        // Pictures drawn at 2x would otherwise be read at their pixel size.
        const PictureInfo& info = Registry::instance().picture(picture_);
        sz = Vec{info.width, info.height};
        writeSize = true;
    }
    if (writeSize) {
        if (sz.x < 0 || sz.y < 0) fail("size must not be negative");
        fields.push_back("\"size\": " + pair(sz));
    }
    if (scale_) {
        // Equal factors shrink to one number, so scale(2, 2) gives 2, while scale(-1, 1) stays
        // [-1, 1].
        fields.push_back("\"scale\": " + (scale_->x == scale_->y ? num(scale_->x) : pair(*scale_)));
    }
    if (rotation_ != 0) fields.push_back("\"rotation\": " + num(rotation_));
    if (flipX_) fields.push_back("\"flipX\": true");
    if (flipY_) fields.push_back("\"flipY\": true");
    if (!visible_) fields.push_back("\"visible\": false");
    if (opacity_ < 0 || opacity_ > 255) fail("opacity must be 0 to 255");
    if (opacity_ != 255) fields.push_back("\"opacity\": " + std::to_string(opacity_));
    // A flag, not a comparison with white, decides this: color(255, 255, 255) is still written.
    if (hasColor_) {
        for (int c : color_) {
            if (c < 0 || c > 255) fail("colour components must be 0 to 255");
        }
        fields.push_back("\"color\": [" + std::to_string(color_[0]) + ", " +
                         std::to_string(color_[1]) + ", " + std::to_string(color_[2]) + "]");
    }
    if (cascadeOpacity_) fields.push_back("\"cascadeOpacity\": true");
    if (cascadeColor_) fields.push_back("\"cascadeColor\": true");
    if (z_ != 0) fields.push_back("\"z\": " + std::to_string(z_));

    out += "{\n";
    for (size_t i = 0; i < fields.size(); ++i) {
        out += in + fields[i];
        // The last field also needs a comma when "children" follows it.
        if (i + 1 < fields.size() || !children_.empty()) out += ",";
        out += "\n";
    }
    if (!children_.empty()) {
        out += in + "\"children\": [\n";
        size_t i = 0;
        for (const Node& c : children_) {
            // An unnamed child is labelled by its position from 0, so a message can point to
            // "girl1_start/#2". The root's path is empty, which keeps a leading "/" off the first
            // level.
            std::string label = c.name_.empty() ? "#" + std::to_string(i) : c.name_;
            out += in + "  ";
            c.write(out, indent + 4, path.empty() ? label : path + "/" + label, sceneName);
            if (++i < children_.size()) out += ",";
            out += "\n";
        }
        out += in + "]\n";
    }
    out += pad + "}";
}

Scene::Scene(std::string name, double width, double height)
    : name_(std::move(name)), root_("node", "Scene") {
    root_.size(width, height);
}

std::string Scene::text() const {
    std::string out = "{\n  \"format\": \"salon-scene\",\n  \"version\": 1,\n  \"root\": ";
    root_.write(out, 2, "", name_);
    out += "\n}\n";
    return out;
}

Bytes Scene::bytes() const {
    std::string t = text();
    return Bytes(t.begin(), t.end());
}

Node* findNode(Node& root, const std::string& name) {
    // With repeated names the first match wins. The pointer leads into the tree itself, so changes
    // through it show in the written scene.
    if (root.name() == name) return &root;
    for (Node& c : root.children()) {
        if (Node* f = findNode(c, name)) return f;
    }
    return nullptr;
}

}  // namespace assetgen
