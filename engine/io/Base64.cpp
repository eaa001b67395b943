/*
 * Converts between base64 text and bytes. The decoding table is derived from kAlphabet at compile
 * time, so both directions share one alphabet. The decoder packs four 6-bit symbols into 24 bits
 * and writes three bytes, then settles a shorter last group after the loop; the encoder does the
 * reverse.
 */
#include "engine/io/Base64.h"

#include <array>
#include <cstdio>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int8_t kWhitespace = -2;
constexpr int8_t kPad = -3;
constexpr int8_t kBad = -1;

constexpr std::array<int8_t, 256> makeTable() {
    std::array<int8_t, 256> t{};
    // Zero is the value of 'A', so unused entries need an explicit marker. All markers are
    // negative to stay apart from 0 to 63.
    for (auto& v : t) v = kBad;
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    t[' '] = t['\t'] = t['\r'] = t['\n'] = kWhitespace;
    t['='] = kPad;
    return t;
}
constexpr std::array<int8_t, 256> kTable = makeTable();

std::string describe(unsigned char c) {
    if (c >= 0x21 && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02x", c);
    return buf;
}

}  // namespace

bool decodeBase64(std::string_view text, std::vector<uint8_t>& out, std::string* error) {
    out.clear();
    out.reserve(text.size() / 4 * 3 + 3);
    auto fail = [&](const std::string& reason) {
        out.clear();
        if (error) *error = reason;
        return false;
    };
    uint32_t bits = 0;
    int inGroup = 0;  // symbols of the current 4-symbol group
    int pads = 0;     // "=" seen so far; only more "=" and whitespace may follow
    for (size_t i = 0; i < text.size(); ++i) {
        // A signed char above 0x7F would become a negative table index.
        unsigned char c = static_cast<unsigned char>(text[i]);
        int8_t v = kTable[c];
        if (v == kWhitespace) continue;
        if (v == kBad) return fail("bad character " + describe(c) + " at " + std::to_string(i));
        if (v == kPad) {
            // Padding completes a group of 2 or 3 symbols; "==" only after 2.
            if (inGroup < 2 || inGroup + pads >= 4)
                return fail("misplaced '=' at " + std::to_string(i));
            ++pads;
            continue;
        }
        if (pads > 0) return fail("data after padding at " + std::to_string(i));
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++inGroup == 4) {
            // "TWFu" has the symbols 19, 22, 5 and 46, which pack into 0x4D616E, the bytes of
            // "Man".
            out.push_back(static_cast<uint8_t>(bits >> 16));
            out.push_back(static_cast<uint8_t>(bits >> 8));
            out.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            inGroup = 0;
        }
    }
    // One symbol carries 6 bits, too few for a byte.
    if (inGroup == 1) return fail("truncated: one symbol left over at the end");
    // Padding may be absent, but once begun it must fill the group: "QQ" and "QQ==" pass, "QQ="
    // fails.
    if (pads > 0 && inGroup + pads != 4) return fail("incomplete padding at the end");
    if (inGroup == 2) {
        // Two symbols hold 12 bits, so the low 4 are dropped: "QQ" gives 1040, and 1040 >> 4 is
        // 65. Three symbols hold 18 bits and drop 2.
        out.push_back(static_cast<uint8_t>(bits >> 4));
    } else if (inGroup == 3) {
        out.push_back(static_cast<uint8_t>(bits >> 10));
        out.push_back(static_cast<uint8_t>(bits >> 2));
    }
    return true;
}

std::string encodeBase64(const uint8_t* data, size_t size) {
    std::string out;
    // Each started group of three bytes takes four characters: 4 bytes need 8.
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        uint32_t b = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        out += kAlphabet[(b >> 18) & 63];
        out += kAlphabet[(b >> 12) & 63];
        out += kAlphabet[(b >> 6) & 63];
        out += kAlphabet[b & 63];
    }
    // The byte 0x41 becomes two symbols of value 16, giving "QQ==".
    if (size - i == 1) {
        uint32_t b = uint32_t(data[i]) << 16;
        out += kAlphabet[(b >> 18) & 63];
        out += kAlphabet[(b >> 12) & 63];
        out += "==";
    } else if (size - i == 2) {
        uint32_t b = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8);
        out += kAlphabet[(b >> 18) & 63];
        out += kAlphabet[(b >> 12) & 63];
        out += kAlphabet[(b >> 6) & 63];
        out += '=';
    }
    return out;
}

}  // namespace engine
