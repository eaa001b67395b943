/*
 * Feeds property-list text and files to parsePlist() and readPlistFile() and checks the values
 * that come back, or the one error line a refused input gives. Most faults are built in memory:
 * plist() adds the header, parseError() insists on a refusal and hands back its text, and the
 * tests compare that text with the file name and key path they expect. Reading from disk is
 * covered through a fixture file in the test data folder, by full path and by a name relative to
 * the asset root. That root belongs to the shared TextureCache, so the test that changes it has to
 * put it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/PlistReader.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

// Both parts are string literals joined by the compiler, so SALON_TEST_DATA has to be defined as a
// quoted path by the build.
const std::string kData = SALON_TEST_DATA "/io";

// Wraps the inside of a <plist> element in the usual header.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body +
           "\n</plist>\n";
}

// For input that must be refused: a text that parses fails the calling test here, though the
// caller still goes on with whatever error text there is.
std::string parseError(const std::string& text, const std::string& file = "fx.plist") {
    PlistValue value;
    std::string error;
    EXPECT_FALSE(parsePlist(text, file, value, &error));
    EXPECT_TRUE(value.isNone()) << "a refused file gives no value";
    return error;
}

}  // namespace

TEST(PlistReaderTest, ReadsEveryValueType) {
    PlistValue root;
    std::string error;
    // A failed load has to end the test, because the lines below follow the pointers find()
    // returns.
    ASSERT_TRUE(readPlistFile(kData + "/all_types.plist", root, &error)) << error;
    ASSERT_TRUE(root.isDict());

    // find() gives nullptr for a missing key and string() gives nullptr for a value that holds no
    // text, so these lines count on the fixture file having each key with the type shown.
    EXPECT_EQ(*root.find("name")->string(), "salt & pepper");
    EXPECT_EQ(*root.find("spaces")->string(), "  ");
    EXPECT_EQ(*root.find("empty")->string(), "");
    EXPECT_EQ(*root.find("cdata")->string(), "<not a tag>");
    EXPECT_EQ(root.find("count")->integer(), -42);
    // Too large for 32 bits, so a reader that went through a 32-bit int would lose it.
    EXPECT_EQ(root.find("big")->integer(), 9000000000LL);
    // 0.125 is a power of two and exact in binary, which is why plain equality works here.
    EXPECT_EQ(root.find("ratio")->number(), 0.125);
    EXPECT_FALSE(root.find("ratio")->integer()) << "a real is no integer";
    EXPECT_EQ(root.find("count")->number(), -42.0) << "an integer is a number";
    EXPECT_EQ(root.find("whole real")->type(), PlistValue::Type::Real);
    EXPECT_EQ(root.find("on")->boolean(), true);
    EXPECT_EQ(root.find("off")->boolean(), false);
    // The zero byte comes first to show that the data is kept by length and does not end at a
    // zero; 255 is the top of the range.
    EXPECT_EQ(*root.find("blob")->data(), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(root.find("when")->type(), PlistValue::Type::Date);
    // A date keeps its text as written, so string() answers for this type too and type() is what
    // tells the two apart.
    EXPECT_EQ(*root.find("when")->string(), "2020-02-29T12:00:00Z");

    const PlistValue* list = root.find("list");
    ASSERT_TRUE(list && list->isArray());
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(list->at(0).integer(), 1);
    EXPECT_EQ(*list->at(1).find("inner")->string(), "deep");
    EXPECT_TRUE(list->at(2).isArray());
    EXPECT_EQ(list->at(2).size(), 0u);
    EXPECT_TRUE(root.find("nothing")->isDict());

    // Typed getters say "no" for another type instead of converting.
    EXPECT_FALSE(root.find("name")->number());
    EXPECT_EQ(root.find("count")->string(), nullptr);
    EXPECT_EQ(root.find("missing"), nullptr);
    EXPECT_EQ(list->find("inner"), nullptr) << "an array has no keys";
    EXPECT_EQ(root.keys().front(), "name") << "keys keep file order";
}

TEST(PlistReaderTest, RepeatedKeyKeepsTheLastValue) {
    PlistValue root;
    std::string error;
    ASSERT_TRUE(parsePlist(plist("<dict><key>a</key><integer>1</integer><key>b</key><true/>"
                                 "<key>a</key><integer>2</integer></dict>"),
                           "fx.plist", root, &error))
        << error;
    // "a" is given as 1, then "b", then "a" again as 2. The value is the later one, but the key
    // keeps its first place, so the order is a, b and not b, a.
    EXPECT_EQ(root.find("a")->integer(), 2);
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"a", "b"}));
}

// The path joins dict keys with "/" and writes an array item as its index in brackets, counted
// from 0: emitters/[1]/speed is the key "speed" in the second dict of "emitters".
TEST(PlistReaderTest, FaultsNameTheFileAndTheKeyPath) {
    struct Case {
        const char* name;
        std::string text;
        // The start of the expected error. The row for mismatched tags stops after "XML error: ",
        // where the parser's own wording begins.
        std::string error;
    };
    const Case cases[] = {
        {"integer that is text", plist("<dict><key>speed</key><integer>abc</integer></dict>"),
         "fx.plist: speed: <integer> \"abc\" is not a whole number"},
        {"integer with a fraction", plist("<dict><key>n</key><integer>1.5</integer></dict>"),
         "fx.plist: n: <integer> \"1.5\" is not a whole number"},
        {"integer out of range",
         plist("<dict><key>n</key><integer>99999999999999999999</integer></dict>"),
         "fx.plist: n: <integer> \"99999999999999999999\" is out of range"},
        {"empty integer", plist("<dict><key>n</key><integer/></dict>"),
         "fx.plist: n: <integer> \"\" is not a whole number"},
        {"real that is text", plist("<dict><key>x</key><real>fast</real></dict>"),
         "fx.plist: x: <real> \"fast\" is not a number"},
        {"real that is not finite", plist("<dict><key>x</key><real>inf</real></dict>"),
         "fx.plist: x: <real> \"inf\" is not a finite number"},
        {"nested key path",
         plist("<dict><key>emitters</key><array><dict/><dict><key>speed</key>"
               "<real>1..2</real></dict></array></dict>"),
         "fx.plist: emitters/[1]/speed: <real> \"1..2\" is not a number"},
        {"bad base64", plist("<dict><key>pic</key><data>AA*A</data></dict>"),
         "fx.plist: pic: <data> is not base64: bad character '*' at 2"},
        {"unknown element", plist("<dict><key>v</key><float>1</float></dict>"),
         "fx.plist: v: unknown element <float>"},
        {"key without a value", plist("<dict><key>a</key><integer>1</integer><key>b</key></dict>"),
         "fx.plist: b: <key> has no value"},
        {"two keys in a row", plist("<dict><key>a</key><key>b</key><true/></dict>"),
         "fx.plist: a: <key> has no value"},
        {"value without a key", plist("<dict><integer>1</integer></dict>"),
         "fx.plist: <dict> holds <integer> where a <key> was expected"},
        {"text in a dict", plist("<dict>loose<key>a</key><true/></dict>"),
         "fx.plist: unexpected text \"loose\" in <dict>"},
        {"element inside a string", plist("<dict><key>s</key><string>a<b/>c</string></dict>"),
         "fx.plist: s: <string> holds an element <b>"},
        {"top element is not plist", "<dict><key>a</key><true/></dict>",
         "fx.plist: the top element is <dict>, not <plist>"},
        {"empty plist", plist(""), "fx.plist: <plist> is empty"},
        {"two top values", plist("<dict/><dict/>"), "fx.plist: <plist> holds more than one value"},
        {"empty file", "", "fx.plist: no XML document (empty or truncated file)"},
        {"not XML", "maxParticles = 3\n", "fx.plist: no XML document (empty or truncated file)"},
        {"mismatched tags on line 3", "<plist>\n<dict>\n</array>\n</plist>",
         "fx.plist: line 3: XML error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error = parseError(c.text);
        // Cuts the actual error to the expected length before comparing. An actual error that is
        // shorter is compared whole and so fails.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    }
}

TEST(PlistReaderTest, EveryTruncationIsRefused) {
    const std::string full = plist(
        "<dict>\n  <key>maxParticles</key>\n  <integer>50</integer>\n  <key>list</key>\n"
        "  <array><real>1.5</real><string>a</string></array>\n</dict>");
    PlistValue value;
    std::string error;
    // The uncut text must parse first, or the refusals below could come from a mistake in the text
    // and prove nothing about cutting.
    ASSERT_TRUE(parsePlist(full, "cut.plist", value, &error)) << error;
    // The offset just past the closing tag. Only a new line follows it, and a text without that
    // new line is still a complete document, so the loop must stop before this length.
    const size_t end = full.rfind("</plist>") + std::string("</plist>").size();
    // Goes from the empty text at 0 to the one that lacks just the final ">".
    for (size_t cut = 0; cut < end; ++cut) {
        std::string text = full.substr(0, cut);
        std::string why;
        PlistValue v;
        EXPECT_FALSE(parsePlist(text, "cut.plist", v, &why)) << "cut at " << cut;
        // rfind() with position 0 looks at the start only, so this checks that the error begins
        // with the file name.
        EXPECT_EQ(why.rfind("cut.plist: ", 0), 0u) << why;
    }
}

TEST(PlistReaderTest, DeepNestingIsRefusedWithoutRecursingEveryLevel) {
    // Builds arrays one inside the other: nested(2) is two opening tags followed by two closing
    // ones. The <plist> element around them does not count as a level, since 64 arrays pass and 65
    // do not.
    auto nested = [](int levels) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += "<array>";
            close += "</array>";
        }
        return plist(open + close);
    };
    PlistValue value;
    std::string error;
    EXPECT_TRUE(parsePlist(nested(64), "deep.plist", value, &error)) << error;
    std::string deep = parseError(nested(65), "deep.plist");
    EXPECT_NE(deep.find("nested deeper than 64 levels"), std::string::npos) << deep;
    // Far past the limit, so the reader has to give up at the limit and not follow the nesting to
    // its end.
    std::string deeper = parseError(nested(10000), "deep.plist");
    EXPECT_NE(deeper.find("nested deeper than 64 levels"), std::string::npos) << deeper;
    EXPECT_EQ(deeper.rfind("deep.plist: [0]/[0]/", 0), 0u) << "the path shows where";
}

TEST(PlistReaderTest, FileFaultsNameTheFile) {
    PlistValue value;
    std::string error;
    EXPECT_FALSE(readPlistFile(kData + "/no_such.plist", value, &error));
    EXPECT_EQ(error, kData + "/no_such.plist: cannot open file");
    // kData is the folder itself: it exists, so the reason differs from that of a missing file.
    EXPECT_FALSE(readPlistFile(kData, value, &error));
    EXPECT_EQ(error, kData + ": is not a regular file (a folder)");

    // One byte over the cap of 16 * 1024 * 1024 = 16777216. Blank text has no XML in it either, so
    // getting the size message shows that the length is checked before parsing.
    std::string huge(16u * 1024u * 1024u + 1u, ' ');
    EXPECT_EQ(parseError(huge, "huge.plist"), "huge.plist: file is larger than 16 MB");
}

TEST(PlistReaderTest, RelativeNamesAreLookedUpInTheAssetRoot) {
    TextureCache& cache = TextureCache::instance();
    // The root is shared by the whole process. The checks below are EXPECT and not ASSERT, so a
    // failure still reaches the line that restores it.
    const std::string old = cache.assetRoot();
    cache.setAssetRoot(kData);
    PlistValue value;
    std::string error;
    EXPECT_TRUE(readPlistFile("all_types.plist", value, &error)) << error;
    EXPECT_FALSE(readPlistFile("missing.plist", value, &error));
    // The error shows the name as it was asked for, without the asset root in front.
    EXPECT_EQ(error, "missing.plist: cannot open file");
    cache.setAssetRoot(old);
}
