/*
 * Reads XML property lists into a tree of PlistValue. parsePlist checks size and encoding, lets
 * pugixml build the document, finds the one value under the top element and hands it to Converter,
 * which calls itself for nested dicts and arrays. Along the way path_ holds the keys and indexes
 * that lead to the current element, so an error can name the place. The first fault returns false
 * through all levels, and the caller's out receives the tree only after everything has been
 * converted.
 */
#include "engine/io/PlistReader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <pugixml.hpp>

#include "engine/io/AssetFile.h"
#include "engine/io/Base64.h"

namespace engine {

// ---------------------------------------------------------------- PlistValue

PlistValue PlistValue::makeString(std::string s) {
    // The type chosen here is what the accessors test later, so it must match the field that is
    // filled.
    PlistValue v(Type::String);
    v.text_ = std::move(s);
    return v;
}

// A date stays text and is not checked for its form. It shares text_ with strings, and only the
// type tells them apart.
PlistValue PlistValue::makeDate(std::string s) {
    PlistValue v(Type::Date);
    v.text_ = std::move(s);
    return v;
}

PlistValue PlistValue::makeInteger(int64_t i) {
    PlistValue v(Type::Integer);
    v.integer_ = i;
    return v;
}

PlistValue PlistValue::makeReal(double d) {
    PlistValue v(Type::Real);
    v.real_ = d;
    return v;
}

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v(Type::Bool);
    v.bool_ = b;
    return v;
}

PlistValue PlistValue::makeData(std::vector<uint8_t> bytes) {
    PlistValue v(Type::Data);
    v.data_ = std::move(bytes);
    return v;
}

const char* PlistValue::typeName(Type type) {
    switch (type) {
        case Type::None:
            return "nothing";
        case Type::Dict:
            return "dict";
        case Type::Array:
            return "array";
        case Type::String:
            return "string";
        case Type::Integer:
            return "integer";
        case Type::Real:
            return "real";
        case Type::Bool:
            return "true/false";
        case Type::Data:
            return "data";
        case Type::Date:
            return "date";
    }
    // Reached only by a value outside the enum; the switch has no default.
    return "?";
}

// Accepts both numeric types, so callers need not care whether a file wrote 2 or 2.0. Integers
// beyond 2^53 may be rounded by the conversion to double.
std::optional<double> PlistValue::number() const {
    if (type_ == Type::Integer) return static_cast<double>(integer_);
    if (type_ == Type::Real) return real_;
    return std::nullopt;
}

// Strict, unlike number(): a real gives nothing, even when its value is whole.
std::optional<int64_t> PlistValue::integer() const {
    if (type_ == Type::Integer) return integer_;
    return std::nullopt;
}

std::optional<bool> PlistValue::boolean() const {
    if (type_ == Type::Bool) return bool_;
    return std::nullopt;
}

// Serves dates as well as strings. The pointer leads into this value and must not outlive it.
const std::string* PlistValue::string() const {
    return type_ == Type::String || type_ == Type::Date ? &text_ : nullptr;
}

const std::vector<uint8_t>* PlistValue::data() const {
    return type_ == Type::Data ? &data_ : nullptr;
}

// keys_ and items_ run in parallel, so the position of a key is the position of its value. nullptr
// means either that the key is absent or that this is not a dict. A later set may replace or move
// the value found.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (type_ != Type::Dict) return nullptr;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return &items_[i];
    return nullptr;
}

// A key set again replaces the old value in its old place: a=1, b=2, a=3 leaves a=3, b=2. Both
// vectors must grow together, or find would pair keys with the wrong values. On anything but a
// dict the call does nothing.
void PlistValue::set(const std::string& key, PlistValue value) {
    if (type_ != Type::Dict) return;
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) {
            items_[i] = std::move(value);
            return;
        }
    }
    keys_.push_back(key);
    items_.push_back(std::move(value));
}

// ---------------------------------------------------------------- reading

namespace {

// Limits how deep convert can call itself, and with it the stack used. The outermost value has
// depth 0, so 64 nested containers pass and the 65th is refused.
constexpr int kMaxDepth = 64;

// Lines count from 1. An offset past the end is cut back to the text's length and gives the last
// line.
int lineOfOffset(const std::string& text, size_t offset) {
    if (offset > text.size()) offset = text.size();
    int line = 1;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// Line breaks are stripped too, since an element's text may be spread over several lines.
std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Shortens a value quoted in an error so one bad line stays one readable line.
std::string quoted(const std::string& s) {
    std::string shown = s.size() > 40 ? s.substr(0, 40) + "..." : s;
    return "\"" + shown + "\"";
}

// Builds a PlistValue from one XML element and everything below it. A fault leaves path_ as it
// stood, so a Converter is not meant to go on after a failure.
class Converter {
  public:
    Converter(const std::string& file, std::string* error) : file_(file), error_(error) {}

    // Picks the conversion by element name; depth is the number of containers around the node.
    // Containers and booleans are handled before textOf, which refuses child elements. On failure
    // out may hold a partly filled dict or array, so callers pass a temporary.
    bool convert(pugi::xml_node node, PlistValue& out, int depth) {
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return convertDict(node, out, depth);
        if (std::strcmp(name, "array") == 0) return convertArray(node, out, depth);
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            out = PlistValue::makeBool(name[0] == 't');
            return true;
        }
        std::string text;
        if (!textOf(node, text)) return false;
        if (std::strcmp(name, "string") == 0) {
            out = PlistValue::makeString(std::move(text));
            return true;
        }
        if (std::strcmp(name, "date") == 0) {
            out = PlistValue::makeDate(trimmed(text));
            return true;
        }
        if (std::strcmp(name, "integer") == 0) {
            std::string t = trimmed(text);
            const char* b = t.data();
            const char* e = t.data() + t.size();
            // from_chars accepts a leading minus but no plus, so "+5" would fail without this
            // step.
            if (b != e && *b == '+') ++b;
            int64_t v = 0;
            auto [p, ec] = std::from_chars(b, e, v);
            // Overflow is tested first to get its own message. After that, "abc" fails through ec,
            // and "12x" because the parse stops before the end.
            if (ec == std::errc::result_out_of_range)
                return fail("<integer> " + quoted(t) + " is out of range");
            if (t.empty() || ec != std::errc() || p != e)
                return fail("<integer> " + quoted(t) + " is not a whole number");
            out = PlistValue::makeInteger(v);
            return true;
        }
        if (std::strcmp(name, "real") == 0) {
            std::string t = trimmed(text);
            const char* b = t.data();
            const char* e = t.data() + t.size();
            if (b != e && *b == '+') ++b;
            double v = 0;
            auto [p, ec] = std::from_chars(b, e, v);
            if (t.empty() || ec != std::errc() || p != e)
                return fail("<real> " + quoted(t) + " is not a number");
            // from_chars reads "inf" and "nan" successfully, so those have to be refused
            // separately.
            if (!std::isfinite(v)) return fail("<real> " + quoted(t) + " is not a finite number");
            out = PlistValue::makeReal(v);
            return true;
        }
        if (std::strcmp(name, "data") == 0) {
            std::vector<uint8_t> bytes;
            std::string reason;
            // The text goes in untrimmed because the decoder skips whitespace, so positions in its
            // message count from the start of the element's text.
            if (!decodeBase64(text, bytes, &reason)) return fail("<data> is not base64: " + reason);
            out = PlistValue::makeData(std::move(bytes));
            return true;
        }
        return fail(std::string("unknown element <") + name + ">");
    }

    // Builds the message and returns false, so callers can leave in one statement. With the path
    // "frames", "[2]", "size" the message reads file, then "frames/[2]/size", then the reason;
    // with an empty path the middle part is left out.
    bool fail(const std::string& reason) {
        if (error_) {
            std::string where;
            for (size_t i = 0; i < path_.size(); ++i) {
                if (i) where += '/';
                where += path_[i];
            }
            *error_ = readableText(file_ + ": " + (where.empty() ? "" : where + ": ") + reason);
        }
        return false;
    }

  private:
    // The text content of a leaf element; elements inside it are an error.
    bool textOf(pugi::xml_node node, std::string& text) {
        // Plain text and CDATA arrive as separate children, so the pieces are joined. They are
        // appended, which means the caller must pass an empty string.
        for (pugi::xml_node c : node.children()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                text += c.value();
            } else if (c.type() == pugi::node_element) {
                return fail(std::string("<") + node.name() + "> holds an element <" + c.name() +
                            ">");
            }
        }
        return true;
    }

    bool checkDepth(const char* what, int depth) {
        if (depth >= kMaxDepth)
            return fail(std::string("<") + what + "> nested deeper than " +
                        std::to_string(kMaxDepth) + " levels");
        return true;
    }

    // Children must alternate between a key and its value, and haveKey says which of the two is
    // due. Each value is converted one level deeper and stored under the key read just before it.
    bool convertDict(pugi::xml_node node, PlistValue& out, int depth) {
        if (!checkDepth("dict", depth)) return false;
        out = PlistValue::makeDict();
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node c : node.children()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                // A dict with nothing but blanks inside still has one text node, because of the
                // whitespace option used in parsePlist. It must count as empty, not as stray text.
                if (trimmed(c.value()).empty()) continue;
                return fail("unexpected text " + quoted(trimmed(c.value())) + " in <dict>");
            }
            if (c.type() != pugi::node_element) continue;
            if (!haveKey) {
                if (std::strcmp(c.name(), "key") != 0)
                    return fail(std::string("<dict> holds <") + c.name() +
                                "> where a <key> was expected");
                key.clear();
                if (!textOf(c, key)) return false;
                haveKey = true;
                continue;
            }
            // Two keys in a row: the first is put on the path so that the message names the key
            // left without a value.
            if (std::strcmp(c.name(), "key") == 0) {
                path_.push_back(key);
                return fail("<key> has no value");
            }
            PlistValue value;
            // Pushed before the conversion so that faults inside the value carry this key. On
            // failure it is not popped, as the message is already built and the whole parse ends.
            path_.push_back(key);
            if (!convert(c, value, depth + 1)) return false;
            path_.pop_back();
            // A repeated key is no error; the later value wins, as set replaces it.
            out.set(key, std::move(value));
            haveKey = false;
        }
        // Catches a key at the very end of the dict, which the loop cannot see as incomplete.
        if (haveKey) {
            path_.push_back(key);
            return fail("<key> has no value");
        }
        return true;
    }

    bool convertArray(pugi::xml_node node, PlistValue& out, int depth) {
        if (!checkDepth("array", depth)) return false;
        out = PlistValue::makeArray();
        size_t index = 0;
        for (pugi::xml_node c : node.children()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                if (trimmed(c.value()).empty()) continue;
                return fail("unexpected text " + quoted(trimmed(c.value())) + " in <array>");
            }
            if (c.type() != pugi::node_element) continue;
            PlistValue value;
            // Array places show as "[0]", "[1]" and so on. Only elements are counted, so blanks do
            // not shift the numbers.
            path_.push_back("[" + std::to_string(index) + "]");
            if (!convert(c, value, depth + 1)) return false;
            path_.pop_back();
            out.push(std::move(value));
            ++index;
        }
        return true;
    }

    // Held by reference, so the name given to the constructor must outlive the Converter.
    const std::string& file_;
    std::string* error_;
    std::vector<std::string> path_;
};

}  // namespace

bool parsePlist(const std::string& text, const std::string& fileNameForErrors, PlistValue& out,
                std::string* error) {
    // Reset first, so after any failure the caller finds a default value and not an old result.
    out = PlistValue();
    Converter converter(fileNameForErrors, error);
    // The converter is made before these checks so that their messages take the same form; its
    // path is still empty, so they name only the file. Text may come straight from a caller, which
    // is why the limit that readAssetFile applies is tested here too.
    if (text.size() > kMaxAssetFileBytes) return converter.fail("file is larger than 16 MB");
    // The XML reader passes any bytes through; names read from here end up in log lines.
    if (size_t bad = firstNonUtf8(text); bad != std::string::npos) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[bad]));
        return converter.fail("line " + std::to_string(lineOfOffset(text, bad)) +
                              ": not UTF-8 text (byte " + byte + ")");
    }

    pugi::xml_document doc;
    // By default pugixml drops text that is only whitespace. The extra option keeps it when it is
    // an element's sole content, so a string of one blank does not turn into an empty one. The
    // encoding is fixed to UTF-8, as just checked, instead of being detected.
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(),
                        pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!parsed) {
        if (parsed.status == pugi::status_no_document_element)
            return converter.fail("no XML document (empty or truncated file)");
        return converter.fail("line " + std::to_string(lineOfOffset(text, parsed.offset)) +
                              ": XML error: " + parsed.description());
    }
    pugi::xml_node top = doc.document_element();
    if (std::strcmp(top.name(), "plist") != 0)
        return converter.fail(std::string("the top element is <") + top.name() + ">, not <plist>");
    // An empty node handle tests as false, so it also records whether a value has been found yet.
    pugi::xml_node value;
    for (pugi::xml_node c : top.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            if (trimmed(c.value()).empty()) continue;
            return converter.fail("unexpected text " + quoted(trimmed(c.value())) + " in <plist>");
        }
        if (c.type() != pugi::node_element) continue;
        if (value) return converter.fail("<plist> holds more than one value");
        value = c;
    }
    if (!value) return converter.fail("<plist> is empty");
    // Conversion fills this local, so a fault halfway through does not leave a partial tree in
    // out.
    PlistValue result;
    if (!converter.convert(value, result, 0)) return false;
    out = std::move(result);
    return true;
}

bool readPlistFile(const std::string& name, PlistValue& out, std::string* error) {
    std::string text;
    if (!readAssetFile(name, text, error)) {
        // Matches parsePlist, which also leaves a default value behind on failure. The error text
        // is already set by readAssetFile.
        out = PlistValue();
        return false;
    }
    return parsePlist(text, name, out, error);
}

}  // namespace engine
