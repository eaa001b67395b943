// What the readers say about a corrupt file must fit in a log line: the headless dump writes the
// log as JSON, which takes UTF-8 only, and a raw byte quoted from a damaged file used to end the
// run there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/io/AssetFile.h"
#include "engine/io/Atlas.h"
#include "engine/io/PlistReader.h"
#include "engine/io/SceneReader.h"
#include "engine/io/SkeletonData.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

// True when nlohmann::json, strict as the dump is, takes the text as a string.
bool dumpsAsJson(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

TEST(ReaderErrorText, BytesThatAreNotPrintableUtf8AreSpelledOut) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text stays", "mask.csb: line 3: bad", "mask.csb: line 3: bad"},
        {"a new line and a tab", "a\nb\tc", "a<U+000A>b<U+0009>c"},
        {"delete", "a\x7f", "a<U+007F>"},
        {"a lone continuation byte", "x\x94y", "x<0x94>y"},
        {"two-byte letter stays", "caf\xc3\xa9", "caf\xc3\xa9"},
        {"three-byte letter stays", "\xe5\x94\x87", "\xe5\x94\x87"},
        {"four-byte sign stays", "\xf0\x9f\x92\x84", "\xf0\x9f\x92\x84"},
        {"a C1 control", "\xc2\x85", "<U+0085>"},
        {"overlong slash", "\xc0\xaf", "<0xC0><0xAF>"},
        {"overlong three bytes", "\xe0\x80\xaf", "<0xE0><0x80><0xAF>"},
        {"a surrogate", "\xed\xa0\x80", "<0xED><0xA0><0x80>"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "<0xF4><0x90><0x80><0x80>"},
        {"cut short at the end", "ab\xe5\x94", "ab<0xE5><0x94>"},
        {"a sequence broken by ASCII", "\xe5z\x87", "<0xE5>z<0x87>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = readableText(c.text);
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(dumpsAsJson(shown));
    }
}

TEST(ReaderErrorText, EveryReaderQuotesACorruptFileInUtf8) {
    // Each text holds bytes of a damaged file where the reader quotes it in its error.
    const std::string junk = "\x94\xc7J\xcd";
    std::string error;

    SceneNodeDef root;
    EXPECT_FALSE(parseSceneJson("{\"format\": \"salon-scene\", \"version\": 1, " + junk, "bad.csb",
                                root, &error));
    EXPECT_EQ(error.rfind("bad.csb: line 1: JSON syntax error", 0), 0u) << error;
    EXPECT_TRUE(dumpsAsJson(error)) << error;

    // The XML and atlas readers would pass such bytes on into names (a particle's picture, an
    // atlas page), which other parts of the engine quote in lines of their own: they refuse them.
    PlistValue plist;
    EXPECT_FALSE(parsePlist("<plist><dict>\n<key>textureFileName</key><string>star" + junk +
                                ".png</string></dict></plist>",
                            "bad.plist", plist, &error));
    EXPECT_EQ(error, "bad.plist: line 2: not UTF-8 text (byte 0x94)");
    EXPECT_TRUE(
        parsePlist("<plist><string>caf\xc3\xa9</string></plist>", "ok.plist", plist, &error))
        << error;

    EXPECT_EQ(Atlas::parse("page.png\nsize: 4, 4\nr" + junk + "\n  xy: 0, 0\n  size: 2, 2\n",
                           "bad.atlas", "", false, &error),
              nullptr);
    EXPECT_EQ(error, "bad.atlas:3: not UTF-8 text (byte 0x94)");
    EXPECT_EQ(Atlas::parse("page.png\nsize: 4, 4\nr\n  xy: 0, 0\n  size: 2, 2\x07\x01\n",
                           "bad.atlas", "", false, &error),
              nullptr);
    EXPECT_EQ(error,
              "bad.atlas:5: region \"r\": size must be two whole numbers > 0, not \"2, "
              "2<U+0007><U+0001>\"");

    auto atlas = Atlas::parse("page.png\nsize: 4, 4\nr\n  xy: 0, 0\n  size: 2, 2\n", "good.atlas",
                              "", false, &error);
    ASSERT_NE(atlas, nullptr) << error;
    EXPECT_EQ(SkeletonData::parse("{\"bones\": [" + junk, "bad.json", atlas, 1.f, &error), nullptr);
    EXPECT_EQ(error.rfind("bad.json: not valid JSON (", 0), 0u) << error;
    EXPECT_NE(error.find("<0x94>"), std::string::npos) << error;
    EXPECT_TRUE(dumpsAsJson(error)) << error;

    std::string text;
    EXPECT_FALSE(readAssetFile("/no/such/folder/" + junk + ".png", text, &error));
    EXPECT_EQ(error, "/no/such/folder/<0x94><0xC7>J<0xCD>.png: cannot open file");
}

// A broken atlas used to load its page picture before it reached the broken line, so a
// garbled page name came back as a second error from the texture cache.
TEST(ReaderErrorText, ABrokenAtlasAsksForNoPagePicture) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / "salon-reader-error-text";
    std::filesystem::create_directories(root);
    TextureCache& cache = TextureCache::instance();
    cache.removeAll();
    cache.setAssetRoot(root.string());
    std::ofstream(root / "broken.atlas") << "sheet.png\nsize: 4, 4\nr\n  xy: 0, 0\n  size: two\n";

    std::string error;
    EXPECT_EQ(Atlas::loadFile("broken.atlas", &error), nullptr);
    EXPECT_EQ(error,
              "broken.atlas:5: region \"r\": size must be two whole numbers > 0, not "
              "\"two\"");
    EXPECT_EQ(cache.getTexture("sheet.png"), nullptr) << "the page picture was asked for";

    cache.removeAll();
    cache.setAssetRoot("");
    std::filesystem::remove_all(root);
}
