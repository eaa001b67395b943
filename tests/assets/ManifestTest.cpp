// Checks the generated asset folder against what the game's code looks up: every file the title,
// logo, loading, menu, hint arrow, lock badge, photo screen and street name, and every node
// their scene files must contain. A missing file or node fails with its name.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// SALON_BUILD_DIR is not set in this source, so the compile command has to supply it as a string.
// Every test resolves its names through this folder, which makes the tests independent of the
// working directory.
fs::path assetDir() {
    return fs::path(SALON_BUILD_DIR) / "assets";
}

// A file that cannot be opened yields an empty vector, not an error, so callers must check the
// length before indexing. Binary mode matters because the PNG signature itself holds a carriage
// return and line feed, which text mode may alter on some platforms.
std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// The width, height and colour type mean something only when ok is true; on any failure they stay
// 0.
struct PngSize {
    bool ok = false;
    uint32_t w = 0, h = 0;
    uint8_t colourType = 0;
};

// Reads only the signature and the IHDR chunk that PNG requires first. The pixel data is neither
// decoded nor checked, so ok means "starts like a PNG", not "the whole picture is intact".
PngSize pngSize(const fs::path& p) {
    std::vector<uint8_t> b = readBytes(p);
    PngSize s;
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes is the signature (8) plus a full IHDR chunk: length 4, type 4, data 13, checksum 4.
    // Testing the length first keeps every fixed offset below in range, including for the empty
    // vector of a missing file.
    if (b.size() < 33 || !std::equal(sig, sig + 8, b.begin())) return s;
    if (std::string(b.begin() + 12, b.begin() + 16) != "IHDR") return s;
    // PNG stores integers with the high byte first: bytes 00 00 05 00 give 5 * 256 = 1280. The
    // casts come before the shifts because a byte of 128 or more, promoted to int, would not fit
    // after a shift by 24.
    auto be = [&](size_t i) {
        return (uint32_t(b[i]) << 24) | (uint32_t(b[i + 1]) << 16) | (uint32_t(b[i + 2]) << 8) |
               b[i + 3];
    };
    s.ok = true;
    s.w = be(16);
    s.h = be(20);
    // IHDR data starts at offset 16: width at 16, height at 20, bit depth at 24, colour type at
    // 25.
    s.colourType = b[25];
    return s;
}

// Never throws for bad content: a missing file gives a null value and malformed JSON gives a
// discarded one, since the last argument turns parse exceptions off. Neither is an object, so one
// is_object() check in the caller covers both.
json loadScene(const std::string& name) {
    std::ifstream in(assetDir() / name);
    if (!in) return json();
    return json::parse(in, nullptr, false);
}

// Returns a pointer into the caller's document, so that document must outlive the result. When
// siblings share a name the first one wins. The contains check is needed because operator[] on a
// const object must not be given an absent key.
const json* directChild(const json& parent, const std::string& name) {
    if (!parent.contains("children")) return nullptr;
    for (const json& c : parent["children"]) {
        if (c.value("name", "") == name) return &c;
    }
    return nullptr;
}

// Searches depth first and tests the node itself before its children, so the root can match too,
// and the first match in file order is returned.
const json* findAnywhere(const json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (node.contains("children")) {
        for (const json& c : node["children"]) {
            if (const json* f = findAnywhere(c, name)) return f;
        }
    }
    return nullptr;
}

// "a/b" is b, a direct child of a, a direct child of the root; "*b" is b anywhere.
const json* lookup(const json& root, const std::string& path) {
    // Only a leading star is special; the rest of the name is then matched whole, slashes
    // included.
    if (!path.empty() && path[0] == '*') return findAnywhere(root, path.substr(1));
    const json* at = &root;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        // For "mogu/mogu_jiejing" the first slash is at 4, so this looks up "mogu", then start
        // becomes 5. With no further slash the length is huge and substr clamps it, giving
        // "mogu_jiejing". A step that finds nothing sets at to null, which ends the loop before it
        // is dereferenced again.
        at = directChild(*at, path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

// Gathers names from the whole subtree. The sets drop repeats, so a picture used by many nodes is
// checked once per scene. Files named under "file" are recorded but not opened or followed.
void collectFiles(const json& node, std::set<std::string>& pictures, std::set<std::string>& files) {
    if (node.contains("picture")) pictures.insert(node["picture"].get<std::string>());
    if (node.contains("file")) files.insert(node["file"].get<std::string>());
    if (node.contains("children")) {
        for (const json& c : node["children"]) collectFiles(c, pictures, files);
    }
}

// Every file the covered screens name.
const char* const kFiles[] = {
    // logo, loading, title
    "Default.png", "loading.png", "getfree.png", "star.png", "meiguihua.png", "bg_start.csb",
    "start.csb", "bg2_star.csb",
    // menu
    "anniu3.png", "anniu4.png", "anniu5.png", "anniu6.png", "anniu7.png", "anniu8.png",
    "anniu10.png", "map.png", "man.png", "_man.png",
    // hint arrow and lock badge
    "arrow.png",
    // photo screen
    "print_bg.png", "print_white.png", "print_close.png", "print_email.png", "print_facebook.png",
    "print_photos.png",
    // street
    "bg_jiejing.csb", "jiejing.csb", "yinghua.png", "penquan.plist"};

// Node paths use the syntax of lookup(). An empty list still puts the scene through the format,
// size and file-name checks.
struct SceneNeeds {
    const char* file;
    std::vector<std::string> nodes;
};

std::vector<std::string> streetNodes() {
    std::vector<std::string> n = {"jianzhu", "mogu", "street_two_light_1", "street_two_light_2",
                                  "qiqiu"};
    for (int i = 1; i <= 5; ++i) n.push_back("jianzhu/jianzhu" + std::to_string(i) + "_jiejing");
    for (int i = 1; i <= 4; ++i) n.push_back("huaban" + std::to_string(i));
    n.push_back("mogu/mogu_jiejing");
    for (const char* c : {"facial1_jiejing", "facial2_jiejing", "facial3_jiejing",
                          "facial_deng2_jiejing", "facial_shanguang_jiejing"}) {
        n.push_back(std::string("facial/") + c);
    }
    for (const char* c :
         {"makeup_shedeng1_jiejing", "makeup_shedeng2_jiejing", "makeup1_jiejing",
          "makeup2_jiejing", "makeup3_jiejing", "makeup_deng1_jiejing", "makeup_deng2_jiejing",
          "makeup_deng3_jiejing", "makeup_guangtiao1_jiejing", "makeup_guangtiao2_jiejing",
          "makeup_guangtiao3_jiejing", "makeup_pai1_jiejing"}) {
        n.push_back(std::string("makeup/") + c);
    }
    for (const char* c :
         {"dressup1_jiejing", "dressup2_jiejing", "dressup3_jiejing", "dressup_guang_jiejing",
          "dressup_shanguang1_jiejing", "dressup_shanguang2_jiejing"}) {
        n.push_back(std::string("dressup/") + c);
    }
    for (const char* c : {"guangmang_jiejing", "show1_jiejing", "show2_jiejing", "show3_jiejing"}) {
        n.push_back(std::string("show/") + c);
    }
    for (const char* c :
         {"zhaopianqiang2_jiejing", "zhaopianqiang1_1jiejing", "zhaopianqiang1_2jiejing"}) {
        n.push_back(std::string("zhaopianqiang/") + c);
    }
    n.push_back("piaodai/piaodai1_jiejing");
    n.push_back("piaodai/piaodai2_jiejing");
    return n;
}

// Built once on first call and shared by the tests that walk all scenes. Each scene here is also
// listed in kFiles, so a new one belongs in both places.
const std::vector<SceneNeeds>& sceneNeeds() {
    static const std::vector<SceneNeeds> needs = {
        {"start.csb",
         {"girl1_start", "girl2_start", "biaoti_start", "button_start", "*biyan_girl1_start",
          "*biyan_girl2_start", "huaban1", "huaban2", "huaban3"}},
        {"bg_start.csb", {}},
        {"bg2_star.csb", {}},
        {"bg_jiejing.csb", {"yuncai1_jiejing", "yuncai2_jiejing", "yuncai3_jiejing"}},
        {"jiejing.csb", streetNodes()},
    };
    return needs;
}

TEST(AssetManifest, EveryNamedFileIsGenerated) {
    // Stops here if the folder is absent, giving one clear message instead of a failure per file.
    // The checks in the loop use EXPECT so that a single run reports all missing files.
    ASSERT_TRUE(fs::is_directory(assetDir()))
        << assetDir() << " is missing: build the assets target";
    for (const char* name : kFiles) {
        const fs::path p = assetDir() / name;
        EXPECT_TRUE(fs::is_regular_file(p)) << "missing asset " << name;
        // file_size throws for a path that does not exist, hence the second test.
        if (fs::is_regular_file(p)) {
            EXPECT_GT(fs::file_size(p), 0u) << name << " is empty";
        }
    }
}

TEST(AssetManifest, ScenesHaveEveryNamedNode) {
    for (const SceneNeeds& s : sceneNeeds()) {
        json doc = loadScene(s.file);
        // An ASSERT leaves the whole test, so scenes later in the list go unchecked until this one
        // loads.
        ASSERT_TRUE(doc.is_object()) << s.file << " is missing or not JSON";
        EXPECT_EQ(doc.value("format", ""), "salon-scene") << s.file;
        EXPECT_EQ(doc.value("version", 0), 1) << s.file;
        ASSERT_TRUE(doc.contains("root")) << s.file;
        const json& root = doc["root"];
        // Compared as a whole array, so order and length count; a scene without a size falls back
        // to an empty array and fails.
        EXPECT_EQ(root.value("size", json::array()), json::array({768, 1024})) << s.file;
        for (const std::string& path : s.nodes) {
            EXPECT_NE(lookup(root, path), nullptr) << s.file << " lacks node " << path;
        }
    }
}

TEST(AssetManifest, ScenesNameOnlyGeneratedFiles) {
    for (const SceneNeeds& s : sceneNeeds()) {
        json doc = loadScene(s.file);
        ASSERT_TRUE(doc.is_object()) << s.file;
        std::set<std::string> pictures, files;
        collectFiles(doc["root"], pictures, files);
        for (const std::string& p : pictures) {
            EXPECT_TRUE(pngSize(assetDir() / p).ok)
                << s.file << " names picture " << p << ", which is not a generated PNG";
        }
        for (const std::string& f : files) {
            EXPECT_TRUE(fs::is_regular_file(assetDir() / f)) << s.file << " names " << f;
        }
    }
}

TEST(AssetManifest, StreetMarkersCarryTheFourRoomTags) {
    json doc = loadScene("jiejing.csb");
    ASSERT_TRUE(doc.is_object());
    const json* mogu = lookup(doc["root"], "mogu");
    ASSERT_NE(mogu, nullptr);
    // A multiset keeps repeats, so two markers with the same tag fail the final comparison, where
    // a plain set would hide them. The markers share one name, so the loop visits them all;
    // lookup() would return just the first. A marker without a tag counts as -1 and fails too.
    std::multiset<int> tags;
    for (const json& c : (*mogu)["children"]) {
        if (c.value("name", "") != "mogu_jiejing") continue;
        tags.insert(c.value("tag", -1));
        // Markers are what a child taps to open a shop: at least 120 points across.
        ASSERT_TRUE(c.contains("size"));
        EXPECT_GE(c["size"][0].get<double>(), 120);
        EXPECT_GE(c["size"][1].get<double>(), 120);
    }
    EXPECT_EQ(tags, (std::multiset<int>{69, 70, 71, 72}));
}

TEST(AssetManifest, StreetIsWideEnoughForBothFountains) {
    // The street shows its content from x 300 to (sum of building widths - 300); the right
    // fountain stands at 2450 in the shifted content, so the buildings must reach past it.
    json doc = loadScene("jiejing.csb");
    ASSERT_TRUE(doc.is_object());
    double width = 0;
    for (int i = 1; i <= 5; ++i) {
        const json* b = lookup(doc["root"], "jianzhu/jianzhu" + std::to_string(i) + "_jiejing");
        ASSERT_NE(b, nullptr);
        width += (*b)["size"][0].get<double>();
    }
    // The five widths must add up to more than 3200: five buildings of 640 make exactly 3200,
    // leaving 2600, which fails because the comparison is strict.
    EXPECT_GT(width - 600, 2450 + 150);
}

TEST(AssetManifest, PicturesHaveTheirSizes) {
    struct Case {
        const char* file;
        uint32_t w, h;
    };
    const Case cases[] = {
        {"Default.png", 1280, 1920}, {"loading.png", 1536, 2048}, {"bg_start.png", 1536, 2048},
        {"print_white.png", 1, 1},   {"anniu3.png", 176, 176},    {"anniu4.png", 176, 176},
        {"anniu5.png", 176, 176},    {"anniu6.png", 176, 176},    {"anniu7.png", 176, 176},
        {"anniu8.png", 176, 176},    {"anniu10.png", 176, 176},   {"map.png", 176, 176},
        {"man.png", 176, 176},       {"_man.png", 176, 176},
    };
    for (const Case& c : cases) {
        PngSize s = pngSize(assetDir() / c.file);
        // Without a readable header the size would be 0 by 0, so the comparisons below would only
        // add noise.
        ASSERT_TRUE(s.ok) << c.file << " is not a PNG";
        EXPECT_EQ(s.w, c.w) << c.file;
        EXPECT_EQ(s.h, c.h) << c.file;
        // Colour type 6 is truecolour with an alpha channel; a palette or plain RGB picture of the
        // right size still fails.
        EXPECT_EQ(s.colourType, 6) << c.file << " is not RGBA";
    }
}

TEST(AssetManifest, ClosedEyesLieInsideTheirGirl) {
    json doc = loadScene("start.csb");
    ASSERT_TRUE(doc.is_object());
    for (const char* girl : {"girl1_start", "girl2_start"}) {
        const json* g = lookup(doc["root"], girl);
        ASSERT_NE(g, nullptr) << girl;
        // Stricter than the starred entries in sceneNeeds(), which accept the eyes anywhere: here
        // they must hang directly under their own girl, as their position is compared with her
        // size.
        const json* eyes = directChild(*g, std::string("biyan_") + girl);
        ASSERT_NE(eyes, nullptr) << girl << " has no closed-eye child";
        // The default is true, so a node that leaves the flag out fails as well.
        EXPECT_FALSE(eyes->value("visible", true)) << "closed eyes start hidden";
        const double gw = (*g)["size"][0], gh = (*g)["size"][1];
        const double ex = (*eyes)["position"][0], ey = (*eyes)["position"][1];
        EXPECT_GT(ex, 0);
        EXPECT_LT(ex, gw);
        // The eyes are in the upper half of the figure.
        EXPECT_GT(ey, gh / 2);
        EXPECT_LT(ey, gh);
    }
}

TEST(AssetManifest, FountainParticleFileIsModest) {
    std::vector<uint8_t> b = readBytes(assetDir() / "penquan.plist");
    std::string text(b.begin(), b.end());
    ASSERT_NE(text.find("<plist"), std::string::npos);
    // Finds a value by plain text search, without an XML parser. The 11 is the length of the two
    // key tags, so the search resumes right after the closing one. In
    // "<key>maxParticles</key><integer>100</integer>" it skips to the end of the integer tag and
    // takes the text up to the next "<", giving "100". An absent key gives an empty string.
    auto valueOf = [&](const std::string& key) {
        size_t k = text.find("<key>" + key + "</key>");
        if (k == std::string::npos) return std::string();
        size_t open = text.find('>', text.find('<', k + key.size() + 11));
        size_t close = text.find('<', open);
        return text.substr(open + 1, close - open - 1);
    };
    const std::string texture = valueOf("textureFileName");
    EXPECT_TRUE(pngSize(assetDir() / texture).ok) << "texture " << texture;
    const std::string maxParticles = valueOf("maxParticles");
    // stoi throws on empty text, so an absent key is reported here as an ordinary failure first.
    ASSERT_FALSE(maxParticles.empty());
    EXPECT_LE(std::stoi(maxParticles), 150);
    EXPECT_GT(std::stod(valueOf("particleLifespan")), 0);
}

}  // namespace
