// UTF-16 to UTF-8 at the edges of each encoding length and around broken surrogates.
#include <gtest/gtest.h>

#include "host/jni/JniStrings.h"

namespace {

struct Utf16Case {
    const char* name;
    std::u16string in;
    std::string out;
};

// The rows sit on both sides of each length change: 7F and 80, 7FF and 800, FFFF and 10000.
// Surrogates in the wrong order do not pair up, so DC00 D800 gives two replacement characters, six
// bytes in all.
TEST(JniStrings, Utf16BecomesStandardUtf8) {
    const Utf16Case cases[] = {
        {"one byte", u"\u007F", "\x7F"},
        {"two bytes", std::u16string(u"\u0080\u07FF"), "\xC2\x80\xDF\xBF"},
        {"three bytes", u"\u0800\uFFFF", "\xE0\xA0\x80\xEF\xBF\xBF"},
        {"pair, lowest", u"\U00010000", "\xF0\x90\x80\x80"},
        {"pair, highest", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"NUL kept as one byte", std::u16string(1, u'\0'), std::string(1, '\0')},
        {"low before high", std::u16string{char16_t(0xDC00), char16_t(0xD800)},
         "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"high at the end", std::u16string{u'x', char16_t(0xD83D)}, "x\xEF\xBF\xBD"},
    };
    // The length is passed along because the NUL row has no other way to be seen.
    for (const Utf16Case& c : cases)
        EXPECT_EQ(utf8FromUtf16(c.in.data(), c.in.size()), c.out) << c.name;
}

}  // namespace
