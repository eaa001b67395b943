/*
 * Turns the JSON text of a scene file into a tree of engine nodes in two passes. parseSceneJson
 * bounds the size and the bracket nesting, parses the text, then has one Checker walk the JSON
 * recursively and copy its fields into a SceneNodeDef tree; the first fault writes one error line
 * and ends the walk. buildSceneNodes turns a finished tree into nodes without checking it again,
 * so it relies on what the Checker has enforced. The read functions chain these steps, log a
 * failure and return nullptr.
 */
#include "engine/io/SceneReader.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/AssetFile.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Bracket nesting allowed in the text: 64 node levels take two brackets each (the node and its
// "children" array), plus the file object and a field's own array.
constexpr int kMaxJsonDepth = 2 * kMaxSceneDepth + 8;

int lineOfOffset(const std::string& text, size_t offset) {
    if (offset > text.size()) offset = text.size();
    int line = 1;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// Finds nesting too deep for the parser before it runs (it would recurse once per level).
// Returns the offset of the first bracket past the limit, or npos.
size_t findTooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character as well, so that \" does not end the string and brackets
            // after it are still read as text.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The limit works out to 136, so the 137th open bracket is reported. A node at level n
            // opens at depth 2n: level 65 opens at depth 130 and still reaches checkNode, whose
            // message names the node instead of a line.
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            // Stray closing brackets can take depth below zero. The parser stops at such a
            // bracket, so it never gets to the nesting after it.
            --depth;
        }
    }
    return std::string::npos;
}

// The reason part of nlohmann's message, without its "[json.exception...] parse error at ..."
// prefix.
std::string syntaxDetail(const std::string& what) {
    // With the marker present only the text after it is kept ("value - ..."). Otherwise the text
    // after the first ": " is used, or the whole message if there is none.
    const std::string marker = "syntax error while parsing ";
    size_t at = what.find(marker);
    if (at != std::string::npos) return what.substr(at + marker.size());
    at = what.find(": ");
    return at == std::string::npos ? what : what.substr(at + 2);
}

// Copies JSON fields into SceneNodeDef and remembers where it is in the tree for its messages. The
// field helpers share one contract: an absent key leaves out untouched and counts as success, a
// bad value goes through fail. Callers must return on the first false, or a later fault would
// overwrite the first message.
class Checker {
  public:
    // file is kept by reference and must outlive the checker. error may be null, in which case
    // faults are only signalled by the return value.
    Checker(const std::string& file, std::string* error) : file_(file), error_(error) {}

    bool fail(const std::string& reason) {
        if (error_) {
            std::string where;
            for (size_t i = 0; i < path_.size(); ++i) {
                if (i) where += '/';
                where += path_[i];
            }
            // An empty path means the file as a whole until enterRoot() is called, and the root
            // node after it.
            if (where.empty() && inRoot_) where = "root";
            *error_ = readableText(file_ + ": " + (where.empty() ? "" : where + ": ") + reason);
        }
        return false;
    }

    // d must be freshly constructed, because fields absent from the file keep the defaults of
    // SceneNodeDef. The level test also bounds the recursion here and later in buildNode.
    bool checkNode(const Json& j, SceneNodeDef& d, int level) {
        if (!j.is_object()) return fail("must be a node object");
        if (level > kMaxSceneDepth)
            return fail("nodes nested deeper than " + std::to_string(kMaxSceneDepth) + " levels");

        auto kind = j.find("kind");
        // A missing or non-string "kind" becomes an empty text and falls through to the error
        // below.
        std::string kindText = kind != j.end() && kind->is_string() ? kind->get<std::string>() : "";
        if (kindText == "node") {
            d.kind = SceneNodeDef::Kind::Node;
        } else if (kindText == "sprite") {
            d.kind = SceneNodeDef::Kind::Sprite;
        } else if (kindText == "layer") {
            d.kind = SceneNodeDef::Kind::Layer;
        } else if (kindText == "particle") {
            d.kind = SceneNodeDef::Kind::Particle;
        } else {
            return fail("\"kind\" must be \"node\", \"sprite\", \"layer\" or \"particle\"");
        }

        if (!text(j, "name", d.name)) return false;
        if (!integer(j, "tag", d.tag, std::numeric_limits<int>::min(),
                     std::numeric_limits<int>::max(), "an integer"))
            return false;
        if (!pair(j, "position", d.position, "[x, y]")) return false;
        // "anchor" and "size" are set only when given, so buildNode can tell an absent field from
        // (0, 0) and pick the default for the kind.
        if (j.contains("anchor")) {
            Vec2 a;
            if (!pair(j, "anchor", a, "[x, y]")) return false;
            d.anchor = a;
        }
        if (j.contains("size")) {
            Vec2 s;
            if (!pair(j, "size", s, "[w, h]")) return false;
            if (s.x < 0.f || s.y < 0.f) return fail("\"size\" must not be negative");
            d.size = Size(s.x, s.y);
        }
        if (auto s = j.find("scale"); s != j.end()) {
            // One number sets both axes: 2 gives (2, 2), while [2, 3] gives x 2 and y 3. Negative
            // factors pass, unlike a negative "size".
            if (s->is_number()) {
                if (!finite(*s)) return fail("\"scale\" must be a number or [x, y]");
                d.scaleX = d.scaleY = s->get<float>();
            } else {
                Vec2 v;
                if (!pair(j, "scale", v, "a number or [x, y]")) return false;
                d.scaleX = v.x;
                d.scaleY = v.y;
            }
        }
        if (!number(j, "rotation", d.rotation)) return false;
        if (!flag(j, "flipX", d.flipX) || !flag(j, "flipY", d.flipY) ||
            !flag(j, "visible", d.visible) || !flag(j, "cascadeOpacity", d.cascadeOpacity) ||
            !flag(j, "cascadeColor", d.cascadeColor))
            return false;
        // Read through an int because integer() writes one; the 0 to 255 range makes the cast
        // below lossless.
        int opacity = 255;
        if (!integer(j, "opacity", opacity, 0, 255, "an integer from 0 to 255")) return false;
        d.opacity = static_cast<uint8_t>(opacity);
        if (!colour(j, d.color)) return false;
        if (!integer(j, "z", d.z, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                     "an integer"))
            return false;
        // Looked at only for the kind that uses it, so a "picture" on a layer is ignored whatever
        // its type.
        if (d.kind == SceneNodeDef::Kind::Sprite && !text(j, "picture", d.picture)) return false;
        if (d.kind == SceneNodeDef::Kind::Particle && !text(j, "file", d.file)) return false;

        auto children = j.find("children");
        if (children == j.end()) return true;
        if (!children->is_array()) return fail("\"children\" must be an array of nodes");
        // Sized once before the loop: the recursion holds a reference to d.children[i], which
        // growing the vector would invalidate.
        d.children.resize(children->size());
        for (size_t i = 0; i < children->size(); ++i) {
            const Json& c = (*children)[i];
            // Unnamed children are shown by their index from 0, so the third one is "#2".
            std::string segment = "#" + std::to_string(i);
            if (c.is_object()) {
                auto n = c.find("name");
                if (n != c.end() && n->is_string() && !n->get_ref<const std::string&>().empty())
                    segment = n->get<std::string>();
            }
            path_.push_back(segment);
            // On failure the segment stays on path_; the message is already written and the walk
            // is over. An exception skips the pop too, so the catch in parseSceneJson still
            // reports the right node.
            if (!checkNode(c, d.children[i], level + 1)) return false;
            path_.pop_back();
        }
        return true;
    }

    // Faults of the root node itself name it "root"; those of its children start below it.
    void enterRoot() { inRoot_ = true; }

  private:
    // Fields are kept as floats: a number beyond float range would turn into infinity.
    static bool finite(const Json& v) {
        if (!v.is_number()) return false;
        double d = v.get<double>();
        // 1e39 is finite as a double but exceeds the float maximum of about 3.4e38, so it is
        // refused.
        return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
    }

    bool text(const Json& j, const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_string()) return fail(std::string("\"") + key + "\" must be a string");
        out = it->get<std::string>();
        return true;
    }
    bool number(const Json& j, const char* key, float& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!finite(*it)) return fail(std::string("\"") + key + "\" must be a number");
        out = it->get<float>();
        return true;
    }
    bool flag(const Json& j, const char* key, bool& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_boolean()) return fail(std::string("\"") + key + "\" must be true or false");
        out = it->get<bool>();
        return true;
    }
    bool integer(const Json& j, const char* key, int& out, long long lo, long long hi,
                 const char* what) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        bool ok = false;
        long long v = 0;
        // The parser stores non-negative integers as unsigned 64-bit values. Comparing before the
        // cast keeps 18446744073709551615 from turning into -1 and passing. Only hi is tested
        // here, so lo must not be above zero. A real such as 4.0 matches neither branch and is
        // refused.
        if (it->is_number_unsigned()) {
            uint64_t u = it->get<uint64_t>();
            ok = u <= static_cast<uint64_t>(hi);
            v = static_cast<long long>(u);
        } else if (it->is_number_integer()) {
            v = it->get<long long>();
            ok = v >= lo && v <= hi;
        }
        if (!ok) return fail(std::string("\"") + key + "\" must be " + what);
        out = static_cast<int>(v);
        return true;
    }
    bool pair(const Json& j, const char* key, Vec2& out, const char* what) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        const Json& v = *it;
        // The size test comes first, so v[0] and v[1] are read only when both exist.
        if (!v.is_array() || v.size() != 2 || !finite(v[0]) || !finite(v[1]))
            return fail(std::string("\"") + key + "\" must be " + what);
        out = Vec2(v[0].get<float>(), v[1].get<float>());
        return true;
    }
    bool colour(const Json& j, Color3B& out) {
        auto it = j.find("color");
        if (it == j.end()) return true;
        int c[3] = {0, 0, 0};
        bool ok = it->is_array() && it->size() == 3;
        // The loop stops at the first bad component, and out is written only once all three have
        // passed.
        for (size_t i = 0; ok && i < 3; ++i) {
            const Json& v = (*it)[i];
            ok = v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 255;
            if (ok) c[i] = v.get<int>();
        }
        if (!ok) return fail("\"color\" must be [r, g, b] with integers from 0 to 255");
        out = Color3B(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]),
                      static_cast<uint8_t>(c[2]));
        return true;
    }

    const std::string& file_;
    std::string* error_;
    // Names or "#index" of the nodes from the root's child down to the current one; empty at the
    // root.
    std::vector<std::string> path_;
    bool inRoot_ = false;
};

// Builds one node and then its children recursively. It never reports a fault: every field is
// taken as already checked.
Node* buildNode(const SceneNodeDef& d) {
    Node* node = nullptr;
    switch (d.kind) {
        case SceneNodeDef::Kind::Node:
            node = Node::create();
            break;
        case SceneNodeDef::Kind::Sprite: {
            // Flips are applied here because only the sprite case uses them; for other kinds flipX
            // and flipY have no effect.
            Sprite* sprite = d.picture.empty() ? Sprite::create() : Sprite::create(d.picture);
            sprite->setFlippedX(d.flipX);
            sprite->setFlippedY(d.flipY);
            node = sprite;
            break;
        }
        case SceneNodeDef::Kind::Layer:
            node = Layer::create();
            node->setContentSize(Size());  // a layer in a file is as big as the file says
            break;
        case SceneNodeDef::Kind::Particle: {
            ParticleSystem* particles = d.file.empty() ? nullptr : ParticleSystem::create(d.file);
            // Both an empty file name and a failed create end here, so the setters below still
            // have a node to work on.
            node = particles ? particles : ParticleSystem::createEmpty();
            break;
        }
    }
    const bool centred =
        d.kind == SceneNodeDef::Kind::Sprite || d.kind == SceneNodeDef::Kind::Particle;
    node->setName(d.name);
    node->setTag(d.tag);
    node->setAnchorPoint(d.anchor.value_or(centred ? Vec2(0.5f, 0.5f) : Vec2()));
    // Without a "size" the node keeps what it was created with, such as the size of a sprite's
    // picture or the zero set for a layer.
    if (d.size) node->setContentSize(*d.size);
    node->setPosition(d.position);
    node->setScale(d.scaleX, d.scaleY);
    node->setRotation(d.rotation);
    node->setVisible(d.visible);
    node->setOpacity(d.opacity);
    node->setColor(d.color);
    node->setCascadeOpacityEnabled(d.cascadeOpacity);
    node->setCascadeColorEnabled(d.cascadeColor);
    // The z order of a child is handed over with addChild. The root has no parent here, so
    // buildSceneNodes sets its z itself.
    for (const SceneNodeDef& child : d.children) node->addChild(buildNode(child), child.z);
    return node;
}

}  // namespace

// The size and nesting limits must come before the parse, which they protect from huge or deeply
// nested text. root is assigned only after all checks, so a failed call leaves the caller's value
// as it was.
bool parseSceneJson(const std::string& text, const std::string& fileNameForErrors,
                    SceneNodeDef& root, std::string* error) {
    Checker checker(fileNameForErrors, error);
    if (text.size() > kMaxAssetFileBytes) return checker.fail("file is larger than 16 MB");
    if (size_t at = findTooDeep(text); at != std::string::npos) {
        return checker.fail("line " + std::to_string(lineOfOffset(text, at)) +
                            ": JSON nested deeper than " + std::to_string(kMaxJsonDepth) +
                            " levels");
    }
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        size_t at = e.byte > 0 ? e.byte - 1 : 0;
        return checker.fail("line " + std::to_string(lineOfOffset(text, at)) +
                            ": JSON syntax error (" + syntaxDetail(e.what()) + ")");
    } catch (const Json::exception& e) {
        return checker.fail(std::string("JSON error (") + e.what() + ")");
    }
    if (!doc.is_object()) return checker.fail("the file must hold a JSON object");
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get<std::string>() != "salon-scene")
        return checker.fail("\"format\" must be \"salon-scene\"");
    auto version = doc.find("version");
    // The number must be stored as an integer, so 1.0 and "1" are refused too.
    if (version == doc.end() || !version->is_number_integer() || version->get<long long>() != 1)
        return checker.fail("\"version\" must be 1");
    auto top = doc.find("root");
    if (top == doc.end() || !top->is_object())
        return checker.fail("\"root\" must be a node object");
    SceneNodeDef def;
    checker.enterRoot();
    try {
        if (!checker.checkNode(*top, def, 1)) return false;
    } catch (const Json::exception& e) {
        // The checks test types before reading, so this is a fault of ours, not of the file.
        return checker.fail(std::string("unexpected JSON error (") + e.what() + ")");
    }
    root = std::move(def);
    return true;
}

// Expects a tree that parseSceneJson has accepted, since kinds, ranges and depth are not tested
// again.
Node* buildSceneNodes(const SceneNodeDef& root) {
    Node* node = buildNode(root);
    node->setLocalZOrder(root.z);
    return node;
}

Node* readSceneJson(const std::string& text, const std::string& fileNameForErrors) {
    SceneNodeDef root;
    std::string error;
    if (!parseSceneJson(text, fileNameForErrors, root, &error)) {
        logOnce(error);
        return nullptr;
    }
    return buildSceneNodes(root);
}

// A file that cannot be read ends here with its own log line; faults in the text are logged by
// readSceneJson, so a failure is reported by one of them and not both.
Node* readSceneFile(const std::string& name) {
    std::string text;
    std::string error;
    if (!readAssetFile(name, text, &error)) {
        logOnce(error);
        return nullptr;
    }
    return readSceneJson(text, name);
}

}  // namespace engine
