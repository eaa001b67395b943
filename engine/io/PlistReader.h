// XML property lists: dict, array, string, integer, real, true, false, data (base64) and date
// (kept as its text).
//
// Errors name the file and the key path from the top value, dict keys and array indices joined
// by "/" ("emitters/[2]/speed"), for example
//     fx.plist: emitters/[2]/speed: <real> "fast" is not a number
// The reader refuses files over 16 MB and values nested deeper than 64 levels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class PlistValue {
  public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool, Data, Date };

    PlistValue() = default;
    static PlistValue makeDict() { return PlistValue(Type::Dict); }
    static PlistValue makeArray() { return PlistValue(Type::Array); }
    static PlistValue makeString(std::string s);
    static PlistValue makeDate(std::string s);
    static PlistValue makeInteger(int64_t v);
    static PlistValue makeReal(double v);
    static PlistValue makeBool(bool v);
    static PlistValue makeData(std::vector<uint8_t> bytes);

    Type type() const { return type_; }
    // "dict", "array", "string", "integer", "real", "true/false", "data", "date", "nothing".
    static const char* typeName(Type type);
    const char* typeName() const { return typeName(type_); }
    bool isNone() const { return type_ == Type::None; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isData() const { return type_ == Type::Data; }

    // Typed getters: empty when the value has another type. number() takes integers and reals.
    std::optional<double> number() const;
    std::optional<int64_t> integer() const;
    std::optional<bool> boolean() const;
    // Strings and dates.
    const std::string* string() const;
    const std::vector<uint8_t>* data() const;

    // --- dict ---
    // The value under key, or nullptr (also when this is no dict).
    const PlistValue* find(const std::string& key) const;
    // Adds or replaces (a repeated key keeps the last value, in the first one's place).
    void set(const std::string& key, PlistValue value);
    const std::vector<std::string>& keys() const { return keys_; }

    // --- array (and a dict's values, in key order) ---
    size_t size() const { return items_.size(); }
    const PlistValue& at(size_t i) const { return items_[i]; }
    void push(PlistValue value) { items_.push_back(std::move(value)); }
    const std::vector<PlistValue>& items() const { return items_; }

  private:
    explicit PlistValue(Type type) : type_(type) {}

    Type type_ = Type::None;
    bool bool_ = false;
    int64_t integer_ = 0;
    double real_ = 0.0;
    std::string text_;
    std::vector<uint8_t> data_;
    std::vector<std::string> keys_;  // dict keys, parallel to items_
    std::vector<PlistValue> items_;  // array items or dict values
};

// Parses a property list held in text. On failure returns false and sets error to one line
// "<fileNameForErrors>: <reason>" (with "line N" for XML faults, the key path for value faults).
// The text must be UTF-8 ("line N: not UTF-8 text (byte 0x94)" otherwise).
bool parsePlist(const std::string& text, const std::string& fileNameForErrors, PlistValue& out,
                std::string* error);

// Reads and parses a property list from the asset folder (see AssetFile.h for names).
bool readPlistFile(const std::string& name, PlistValue& out, std::string* error);

}  // namespace engine
