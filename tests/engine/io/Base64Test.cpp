/*
 * Checks encodeBase64 and decodeBase64 against fixed texts and against each other. The decoder
 * answers through its return value, an output vector and an optional error string, and the tests
 * cover each of these: success replaces what the vector held, while refusal empties it and gives a
 * reason. Spaces, line breaks and missing padding are accepted on decoding; foreign characters and
 * misplaced padding are not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Base64.h"

using namespace engine;

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

struct Vector {
    const char* plain;
    const char* encoded;
};

// The test vectors of RFC 4648, section 10.
const Vector kVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

}  // namespace

TEST(Base64Test, StandardVectorsEncodeAndDecode) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.plain);
        EXPECT_EQ(encodeBase64(bytesOf(v.plain)), v.encoded);
        std::vector<uint8_t> out;
        std::string error;
        ASSERT_TRUE(decodeBase64(v.encoded, out, &error)) << error;
        EXPECT_EQ(out, bytesOf(v.plain));
    }
}

TEST(Base64Test, AllByteValuesRoundTrip) {
    std::vector<uint8_t> all;
    // Counting down puts the high bytes first, so even short lengths use the far end of the
    // alphabet: 255, 254, 253 encode to "//79".
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(255 - i));
    // The lengths cover each remainder modulo 3: 3 needs no padding, 2 and 254 need one '=', 1 and
    // 256 need two.
    for (size_t len : {size_t(1), size_t(2), size_t(3), size_t(254), size_t(256)}) {
        std::vector<uint8_t> in(all.begin(), all.begin() + len);
        std::vector<uint8_t> out;
        ASSERT_TRUE(decodeBase64(encodeBase64(in), out)) << len;
        EXPECT_EQ(out, in) << len;
    }
}

TEST(Base64Test, WrappedLinesAndMissingPaddingAreAccepted) {
    std::vector<uint8_t> out;
    ASSERT_TRUE(decodeBase64("  Zm9v\r\n\tYmE=\n", out));
    EXPECT_EQ(out, bytesOf("fooba"));
    // The vector still holds "fooba" here, so getting "foob" shows that decoding replaces the
    // contents instead of appending.
    ASSERT_TRUE(decodeBase64("Zm9vYg", out));
    EXPECT_EQ(out, bytesOf("foob"));
    ASSERT_TRUE(decodeBase64("Zm9vYmE", out));
    EXPECT_EQ(out, bytesOf("fooba"));
}

TEST(Base64Test, BadInputIsRefusedWithAReason) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // Positions in the reasons count from 0 in the text as given. The nul case passes its length,
    // 8, because a string built from the bare literal would end at the nul.
    const Case cases[] = {
        {"character outside the alphabet", "Zm9v!mFy", "bad character '!' at 4"},
        {"url-safe alphabet", "Zm9v-_Fy", "bad character '-' at 4"},
        {"byte above ASCII", std::string("Zm9v\xc3\xa9"), "bad character 0xc3 at 4"},
        {"nul byte", std::string("Zm9v\0mFy", 8), "bad character 0x00 at 4"},
        {"padding first", "=Zm9", "misplaced '='"},
        {"padding after one symbol", "Z===", "misplaced '='"},
        {"three padding symbols", "Zg===", "misplaced '='"},
        {"data after padding", "Zg==Zm9v", "data after padding"},
        {"padding inside a group", "Zm=v", "data after padding"},
        {"lone trailing symbol", "Zm9vY", "one symbol left over"},
        {"padding short of the group", "Zg=", "incomplete padding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts non-empty so that the check below proves the decoder cleared it.
        std::vector<uint8_t> out = {1, 2, 3};
        std::string error;
        EXPECT_FALSE(decodeBase64(c.text, out, &error));
        EXPECT_TRUE(out.empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}
