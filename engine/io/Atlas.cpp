/*
 * Turns atlas text into pages and regions, line by line. Parser::run checks the encoding and hands
 * each trimmed line to handleLine, which uses expectPage_ and inRegion_ to decide whether it names
 * a page, names a region or sets a key. A region is gathered in region_ and is checked and stored
 * by finishRegion only once a new name, a blank line or the end of the text closes it.
 * Atlas::parse runs a checking pass without textures before the pass that loads them.
 */
#include "engine/io/Atlas.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "engine/io/AssetFile.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Strips spaces and tabs only; run takes off the carriage return itself.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Leaves out untouched unless the whole trimmed text is a number that fits an int. The limit of 11
// characters is the length of "-2147483648".
bool parseInt(const std::string& text, int& out) {
    std::string t = trim(text);
    if (t.empty() || t.size() > 11) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a stale value would look
    // like a failure.
    errno = 0;
    long v = std::strtol(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// Needs exactly one comma: "16, 32" gives 16 and 32, while "16" and "1,2,3" are refused. When only
// the second number is bad, a has already been written; the callers then give up the whole parse.
bool parsePair(const std::string& text, int& a, int& b) {
    size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return false;
    return parseInt(text.substr(0, comma), a) && parseInt(text.substr(comma + 1), b);
}

// A value quoted in an error, cut short so that one bad line stays one readable line.
std::string shown(const std::string& value) {
    // The cut counts bytes and may split a multi-byte character; Atlas::parse passes the finished
    // message through readableText, which writes the leftover bytes as codes.
    return value.size() > 40 ? value.substr(0, 40) + "..." : value;
}

bool oneOf(const std::string& v, std::initializer_list<const char*> allowed) {
    return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return v == a; });
}

// Builds the atlas line by line; the first fault stops it.
class Parser {
  public:
    Parser(const std::string& sourceName, const std::string& pageDir, bool loadTextures)
        : source_(sourceName), pageDir_(pageDir), loadTextures_(loadTextures) {}

    // Good for one run per Parser, because line_ and the flags are not reset. When it returns
    // false, pages and regions may hold whatever was read before the fault.
    bool run(const std::string& text, std::vector<AtlasPage>& pages,
             std::vector<AtlasRegion>& regions) {
        pages_ = &pages;
        regions_ = &regions;
        // Page and region names end up in log lines and picture names.
        if (size_t bad = firstNonUtf8(text); bad != std::string::npos) {
            line_ = 1 + static_cast<int>(std::count(text.begin(), text.begin() + bad, '\n'));
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[bad]));
            return fail(std::string("not UTF-8 text (byte ") + byte + ")");
        }
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            ++line_;
            // getline leaves the carriage return of a CRLF line end in place, and trim would not
            // remove it.
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            if (!handleLine(trim(raw))) return false;
        }
        // The last region has no later line to close it, so without this call it would be lost.
        if (!finishRegion()) return false;
        if (regions.empty()) {
            // Written without a line number, since the fault belongs to the text as a whole.
            error_ = source_ + ": the atlas has no regions" +
                     (pages.empty() ? std::string(" (and no page)") : std::string());
            return false;
        }
        return true;
    }
    const std::string& error() const { return error_; }

  private:
    bool fail(const std::string& what) {
        error_ = source_ + ":" + std::to_string(line_) + ": " + what;
        return false;
    }

    // A colon is what tells a key line from a name line: "xy: 2, 4" splits into "xy" and "2, 4",
    // while "spark" is a name. A blank line closes the open region and makes the next name a page;
    // several in a row do no harm, as finishRegion then has nothing to close.
    bool handleLine(const std::string& l) {
        if (l.empty()) {
            if (!finishRegion()) return false;
            expectPage_ = true;
            return true;
        }
        size_t colon = l.find(':');
        if (colon == std::string::npos) return nameLine(l);
        std::string key = trim(l.substr(0, colon));
        std::string value = trim(l.substr(colon + 1));
        // This test goes first because expectPage_ is also true at the start, where the message
        // about a blank line would mislead. It also ensures that pageKey has a page to work on.
        if (pages_->empty()) return fail("\"" + key + ":\" comes before any page name");
        if (expectPage_)
            return fail("\"" + key + ":\" follows a blank line, where a page name was expected");
        return inRegion_ ? regionKey(key, value) : pageKey(key, value);
    }

    // The same kind of line names a page or a region, depending on expectPage_. The first name in
    // the text is a page because that flag starts out true.
    bool nameLine(const std::string& name) {
        if (expectPage_) {
            if (!finishRegion()) return false;
            AtlasPage page;
            page.name = name;
            page.path = pageDir_ + name;
            if (loadTextures_) page.texture = TextureCache::instance().addImage(page.path);
            pages_->push_back(std::move(page));
            pageKeys_.clear();
            expectPage_ = false;
            inRegion_ = false;
            return true;
        }
        // The previous region must be stored before region_ is overwritten, and before the count
        // below so that the count includes it.
        if (!finishRegion()) return false;
        if (regions_->size() >= Atlas::kMaxRegions)
            return fail("more than " + std::to_string(Atlas::kMaxRegions) + " regions");
        region_ = AtlasRegion();
        region_.name = name;
        // The region belongs to the latest page. There is one by now, since the first name in the
        // text creates it.
        region_.page = static_cast<int>(pages_->size()) - 1;
        // Faults found when the region closes are reported at its name, not at the later line that
        // closed it.
        regionLine_ = line_;
        regionKeys_.clear();
        inRegion_ = true;
        return true;
    }

    // Only size is kept in the page; format, filter and repeat are checked for known values and
    // then dropped. The set insert catches a key given twice for the same page.
    bool pageKey(const std::string& key, const std::string& value) {
        AtlasPage& page = pages_->back();
        if (!pageKeys_.insert(key).second)
            return fail("page \"" + page.name + "\" gives \"" + key + ":\" twice");
        if (key == "size") {
            if (!parsePair(value, page.width, page.height) || page.width <= 0 || page.height <= 0 ||
                page.width > Atlas::kMaxPageSide || page.height > Atlas::kMaxPageSide)
                return fail("page \"" + page.name +
                            "\": size must be \"width, height\" between 1 and " +
                            std::to_string(Atlas::kMaxPageSide) + ", not \"" + shown(value) + "\"");
        } else if (key == "format") {
            if (!oneOf(value, {"RGBA8888", "RGB888", "RGBA4444", "RGB565", "Alpha",
                               "LuminanceAlpha", "Intensity"}))
                return fail("page \"" + page.name + "\": unknown format \"" + shown(value) + "\"");
        } else if (key == "filter") {
            // A single word stands for both filters: "Linear" passes like "Linear, Linear". With
            // no comma, substr takes the whole value.
            size_t comma = value.find(',');
            std::string a = trim(value.substr(0, comma));
            std::string b = comma == std::string::npos ? a : trim(value.substr(comma + 1));
            if (!oneOf(a, {"Nearest", "Linear"}) || !oneOf(b, {"Nearest", "Linear"}))
                return fail("page \"" + page.name +
                            "\": filter must be Nearest or Linear (\"min, mag\"), not \"" +
                            shown(value) + "\"");
        } else if (key == "repeat") {
            if (!oneOf(value, {"none", "x", "y", "xy"}))
                return fail("page \"" + page.name + "\": repeat must be none, x, y or xy, not \"" +
                            shown(value) + "\"");
        } else if (oneOf(key, {"rotate", "xy", "orig", "offset", "index"})) {
            return fail(
                "\"" + key + ":\" is a region key, but \"" + page.name +
                "\" was read as a page name (a blank line or the start of the file precedes it)");
        } else {
            return fail("page \"" + page.name + "\": unknown key \"" + key + ":\"");
        }
        return true;
    }

    // Values go straight into region_ and are checked here only on their own. Checks that compare
    // several keys wait for finishRegion, because the keys may come in any order.
    bool regionKey(const std::string& key, const std::string& value) {
        AtlasRegion& r = region_;
        std::string who = "region \"" + r.name + "\": ";
        if (!regionKeys_.insert(key).second) return fail(who + "\"" + key + ":\" given twice");
        if (key == "rotate") {
            if (value == "true")
                r.rotated = true;
            else if (value == "false")
                r.rotated = false;
            else
                return fail(who + "rotate must be true or false, not \"" + shown(value) + "\"");
        } else if (key == "xy") {
            if (!parsePair(value, r.x, r.y) || r.x < 0 || r.y < 0)
                return fail(who + "xy must be two whole numbers >= 0, not \"" + shown(value) +
                            "\"");
        } else if (key == "size") {
            if (!parsePair(value, r.width, r.height) || r.width <= 0 || r.height <= 0 ||
                r.width > Atlas::kMaxPageSide || r.height > Atlas::kMaxPageSide)
                return fail(who + "size must be two whole numbers > 0, not \"" + shown(value) +
                            "\"");
        } else if (key == "orig") {
            if (!parsePair(value, r.origWidth, r.origHeight) || r.origWidth <= 0 ||
                r.origHeight <= 0 || r.origWidth > Atlas::kMaxPageSide ||
                r.origHeight > Atlas::kMaxPageSide)
                return fail(who + "orig must be two whole numbers > 0, not \"" + shown(value) +
                            "\"");
        } else if (key == "offset") {
            if (!parsePair(value, r.offsetX, r.offsetY) || r.offsetX < 0 || r.offsetY < 0)
                return fail(who + "offset must be two whole numbers >= 0, not \"" + shown(value) +
                            "\"");
        } else if (key == "index") {
            if (!parseInt(value, r.index) || r.index < -1)
                return fail(who + "index must be a whole number >= -1, not \"" + shown(value) +
                            "\"");
        } else {
            return fail(who + "unknown key \"" + key + ":\"");
        }
        return true;
    }

    // Checks the gathered region and appends it to regions_. The flag is cleared at once, so a
    // blank line followed by the end of the text does not store the region twice; with no region
    // open this simply succeeds.
    bool finishRegion() {
        if (!inRegion_) return true;
        inRegion_ = false;
        AtlasRegion& r = region_;
        auto failAt = [&](const std::string& what) {
            error_ =
                source_ + ":" + std::to_string(regionLine_) + ": region \"" + r.name + "\" " + what;
            return false;
        };
        // Presence is read from the set of keys seen, because x and y of 0 are valid and cannot
        // mark a missing key.
        if (!regionKeys_.count("xy")) return failAt("has no xy:");
        if (!regionKeys_.count("size")) return failAt("has no size:");
        // Without orig the region counts as untrimmed: a size of 30, 20 is also its original size.
        if (!regionKeys_.count("orig")) {
            r.origWidth = r.width;
            r.origHeight = r.height;
        }
        if (r.offsetX + r.width > r.origWidth || r.offsetY + r.height > r.origHeight)
            return failAt("does not fit inside its orig size with its offset");
        const AtlasPage& page = (*pages_)[static_cast<size_t>(r.page)];
        // A rotated region swaps its sides on the page: size 30, 20 at xy 100, 0 covers x 100 to
        // 120 and y 0 to 30. Touching the page edge is allowed.
        PixelRect box = r.pageRect();
        auto fits = [&](int w, int h) {
            return static_cast<long>(box.x) + box.w <= w && static_cast<long>(box.y) + box.h <= h;
        };
        // A width of 0 means that the page gave no size, so there is nothing to compare with.
        if (page.width > 0 && !fits(page.width, page.height))
            return failAt("lies outside its page \"" + page.name + "\" (" +
                          std::to_string(page.width) + " x " + std::to_string(page.height) + ")");
        // Only a pass that loads textures gets here with a picture, so this can fail after the
        // checking pass succeeded. A picture of width 0 is skipped and does not reject the atlas.
        if (page.texture && page.texture->width() > 0 &&
            !fits(page.texture->width(), page.texture->height()))
            return failAt("lies outside the picture \"" + page.name + "\" (" +
                          std::to_string(page.texture->width()) + " x " +
                          std::to_string(page.texture->height()) + ")");
        // Name and index together must be unique over all pages. "run" with index 0 and "run" with
        // index 1 can coexist, but two "run" regions without an index clash.
        for (const AtlasRegion& other : *regions_)
            if (other.name == r.name && other.index == r.index) return failAt("is given twice");
        regions_->push_back(r);
        return true;
    }

    std::string source_;
    std::string pageDir_;
    bool loadTextures_;
    // Both point at the vectors given to run and are not owned.
    std::vector<AtlasPage>* pages_ = nullptr;
    std::vector<AtlasRegion>* regions_ = nullptr;
    // Counts from 1, as it is raised before each line is handled.
    int line_ = 0;
    bool expectPage_ = true;
    bool inRegion_ = false;
    AtlasRegion region_;
    int regionLine_ = 0;
    // Keys seen so far for the current page and the current region, each emptied when a new name
    // starts. They catch repeats, and finishRegion uses the second to find missing keys.
    std::set<std::string> pageKeys_, regionKeys_;
    std::string error_;
};

}  // namespace

// Returns a complete atlas or nullptr; error is written only on failure and may be null.
std::shared_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& sourceName,
                                    const std::string& pageDir, bool loadTextures,
                                    std::string* error) {
    auto atlas = std::make_shared<Atlas>();
    atlas->sourceName_ = sourceName;
    if (loadTextures) {
        // The whole text is checked before any page picture is loaded, so a broken atlas is
        // reported by its own one line and never asks the texture cache for a garbled name.
        Parser check(sourceName, pageDir, false);
        std::vector<AtlasPage> pages;
        std::vector<AtlasRegion> regions;
        if (!check.run(text, pages, regions)) {
            if (error) *error = readableText(check.error());
            return nullptr;
        }
    }
    Parser parser(sourceName, pageDir, loadTextures);
    if (!parser.run(text, atlas->pages_, atlas->regions_)) {
        if (error) *error = readableText(parser.error());
        return nullptr;
    }
    return atlas;
}

// The atlas file's folder becomes the prefix for its pages: "fx/spark.atlas" with a page
// "spark.png" looks for "fx/spark.png". A read failure has already set error.
std::shared_ptr<Atlas> Atlas::loadFile(const std::string& file, std::string* error) {
    std::string text;
    if (!readAssetFile(file, text, error, kMaxFileBytes)) return nullptr;
    return parse(text, file, assetFolderOf(file), true, error);
}

// The pointer leads into regions_, so it must not outlive the atlas. For a numbered sequence this
// gives the entry that comes first in the text, whatever its index.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace engine
