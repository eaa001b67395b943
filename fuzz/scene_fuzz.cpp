// Scene files (".csb"): the reader, the node builder, drawing the result, and a round trip
// through the generator's writer (tools/assetgen/core/Scene.*).
//
// Checked for every input:
// - a refused file gives an error naming the file, and builds nothing;
// - an accepted file holds only finite numbers (they become node transforms), a size that is
//   not negative and no more than 64 levels;
// - the built tree draws, and every node it made is freed once the pool drains;
// - the writer's text of an accepted tree is read back to the same tree (numbers to the
//   writer's three decimals), and writing that again gives the same text.
#include <cmath>
#include <string>

#include "core/Error.h"
#include "core/Registry.h"
#include "core/Scene.h"
#include "engine/io/SceneReader.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Node.h"
#include "fuzz/FuzzSupport.h"

namespace {

using engine::SceneNodeDef;

const char* const kFile = "fuzz.csb";

// Point sizes the writer gives sprites without a size of their own.
struct KnownPicture {
    const char* name;
    double width, height;
};
// "missing.png" is what every other name is mapped to (fuzz::knownName).
const KnownPicture kKnownPictures[] = {
    {"dot.png", 4, 4}, {"box.png", 8, 6}, {"figure.png", 16, 8}, {"missing.png", 2, 3}};

void registerKnownFiles() {
    assetgen::Registry& registry = assetgen::Registry::instance();
    for (const KnownPicture& p : kKnownPictures)
        registry.addPicture(
            p.name, p.width, p.height, 1.0, [](assetgen::Canvas&) {}, "fuzz");
    for (const char* file : {fuzz::kParticleFile, "missing.plist"})
        registry.addFile(
            file, [](assetgen::BuildContext&) { return assetgen::Bytes(); }, "fuzz");
}

// Picture and particle names go to the known files, so the builder touches only fuzz/data.
void mapNames(SceneNodeDef& d) {
    if (d.kind == SceneNodeDef::Kind::Sprite && !d.picture.empty())
        d.picture = fuzz::knownName(d.picture, true);
    if (d.kind == SceneNodeDef::Kind::Particle && !d.file.empty())
        d.file = fuzz::knownName(d.file, false);
    for (SceneNodeDef& c : d.children) mapNames(c);
}

bool finite(engine::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

void checkAccepted(const SceneNodeDef& d, int level, const std::string& path) {
    FUZZ_CHECK(level <= engine::kMaxSceneDepth, path);
    FUZZ_CHECK(finite(d.position), path + ": position");
    FUZZ_CHECK(!d.anchor || finite(*d.anchor), path + ": anchor");
    FUZZ_CHECK(!d.size || (std::isfinite(d.size->width) && std::isfinite(d.size->height) &&
                           d.size->width >= 0.f && d.size->height >= 0.f),
               path + ": size");
    FUZZ_CHECK(std::isfinite(d.scaleX) && std::isfinite(d.scaleY), path + ": scale");
    FUZZ_CHECK(std::isfinite(d.rotation), path + ": rotation");
    for (size_t i = 0; i < d.children.size(); ++i)
        checkAccepted(d.children[i], level + 1, path + "/#" + std::to_string(i));
}

// ------------------------------------------------------------------ the writer's round trip

const char* kindName(SceneNodeDef::Kind kind) {
    switch (kind) {
        case SceneNodeDef::Kind::Node:
            return "node";
        case SceneNodeDef::Kind::Sprite:
            return "sprite";
        case SceneNodeDef::Kind::Layer:
            return "layer";
        case SceneNodeDef::Kind::Particle:
            return "particle";
    }
    return "node";
}

assetgen::Node toWriter(const SceneNodeDef& d) {
    assetgen::Node n(kindName(d.kind), d.name);
    if (d.kind == SceneNodeDef::Kind::Sprite) n.setPicture(d.picture);
    if (d.kind == SceneNodeDef::Kind::Particle) n.setFile(d.file);
    n.tag(d.tag)
        .at(d.position.x, d.position.y)
        .scale(d.scaleX, d.scaleY)
        .rotation(d.rotation)
        .flipX(d.flipX)
        .flipY(d.flipY)
        .visible(d.visible)
        .opacity(d.opacity)
        .cascadeOpacity(d.cascadeOpacity)
        .cascadeColor(d.cascadeColor)
        .z(d.z);
    if (!d.color.isWhite()) n.color(d.color.r, d.color.g, d.color.b);
    if (d.anchor) n.anchor(d.anchor->x, d.anchor->y);
    if (d.size) n.size(d.size->width, d.size->height);
    for (const SceneNodeDef& c : d.children) n.add(toWriter(c));
    return n;
}

// The writer keeps three decimals.
bool near(float written, float read) {
    return std::fabs(static_cast<double>(written) - read) <=
           0.0005 + 1e-6 * std::fabs(static_cast<double>(written));
}

const KnownPicture* knownPicture(const std::string& name) {
    for (const KnownPicture& p : kKnownPictures)
        if (name == p.name) return &p;
    return nullptr;
}

void checkSame(const SceneNodeDef& a, const SceneNodeDef& b, const std::string& path,
               const std::string& text) {
    auto same = [&](bool ok, const char* field) {
        if (!ok)
            fuzz::fail("the writer's text reads back differently",
                       path + ": " + field + "\n" + text);
    };
    same(a.kind == b.kind, "kind");
    same(a.name == b.name, "name");
    same(a.tag == b.tag, "tag");
    same(near(a.position.x, b.position.x) && near(a.position.y, b.position.y), "position");
    same(a.anchor.has_value() == b.anchor.has_value(), "anchor given");
    if (a.anchor && b.anchor)
        same(near(a.anchor->x, b.anchor->x) && near(a.anchor->y, b.anchor->y), "anchor");
    if (a.size) {
        same(b.size && near(a.size->width, b.size->width) && near(a.size->height, b.size->height),
             "size");
    } else if (a.kind == SceneNodeDef::Kind::Sprite) {
        // The writer gives a sprite without a size its picture's size in points.
        const KnownPicture* p = knownPicture(a.picture);
        same(p && b.size && b.size->width == static_cast<float>(p->width) &&
                 b.size->height == static_cast<float>(p->height),
             "size of the picture");
    } else {
        same(!b.size, "no size");
    }
    same(near(a.scaleX, b.scaleX) && near(a.scaleY, b.scaleY), "scale");
    same(near(a.rotation, b.rotation), "rotation");
    same(a.flipX == b.flipX && a.flipY == b.flipY, "flips");
    same(a.visible == b.visible, "visible");
    same(a.opacity == b.opacity, "opacity");
    same(a.color == b.color, "color");
    same(a.cascadeOpacity == b.cascadeOpacity && a.cascadeColor == b.cascadeColor, "cascade");
    same(a.z == b.z, "z");
    same(a.picture == b.picture, "picture");
    same(a.file == b.file, "file");
    same(a.children.size() == b.children.size(), "children");
    for (size_t i = 0; i < a.children.size(); ++i)
        checkSame(a.children[i], b.children[i], path + "/#" + std::to_string(i), text);
}

void roundTrip(const SceneNodeDef& def) {
    std::string text;
    try {
        assetgen::Scene scene(kFile);
        scene.root() = toWriter(def);
        text = scene.text();
    } catch (const assetgen::Error&) {
        // The writer refuses what the generator never makes (a sprite without a picture, a
        // particle node without a file).
        return;
    }
    SceneNodeDef again;
    std::string error;
    if (!engine::parseSceneJson(text, kFile, again, &error))
        fuzz::fail("the reader refuses the writer's text", error + "\n" + text);
    checkSame(def, again, "root", text);

    assetgen::Scene scene(kFile);
    scene.root() = toWriter(again);
    std::string second = scene.text();
    if (second != text)
        fuzz::fail("writing the read-back tree changes the text", text + "\n----\n" + second);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    registerKnownFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::RenderTarget* target = [] {
        engine::RenderTarget* t = engine::RenderTarget::create(48, 64);
        t->retain();
        return t;
    }();
    const size_t nodesBefore = engine::Node::liveCount();
    const std::string text(reinterpret_cast<const char*>(data), size);
    SceneNodeDef def;
    std::string error;
    bool accepted = false;
    {
        fuzz::AllocFailureScope failures(data, size);
        try {
            accepted = engine::parseSceneJson(text, kFile, def, &error);
            if (!accepted) {
                FUZZ_CHECK(error.rfind(std::string(kFile) + ": ", 0) == 0, error);
            } else {
                checkAccepted(def, 1, "root");
                mapNames(def);
                engine::Node* root = engine::buildSceneNodes(def);
                FUZZ_CHECK(root != nullptr, "no root for an accepted file");
                target->clear({0, 0, 0, 0});
                target->drawNode(root);
            }
        } catch (const std::bad_alloc&) {
            FUZZ_CHECK(fuzz::AllocFailureScope::failures() > 0, "std::bad_alloc without a failure");
            accepted = false;
        }
    }
    fuzz::endInput();
    FUZZ_CHECK(engine::Node::liveCount() == nodesBefore,
               std::to_string(engine::Node::liveCount() - nodesBefore) + " nodes outlive the pool");
    if (accepted && !fuzz::allocFailuresEnabled()) roundTrip(def);
    return 0;
}
