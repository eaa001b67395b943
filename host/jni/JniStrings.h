// Java strings to UTF-8.
//
// JNI's own UTF conversion (GetStringUTFChars) hands out "modified UTF-8": a character outside
// the BMP comes out as two three-byte surrogates and NUL as two bytes, which is not a file path
// the C library can open. These functions read the UTF-16 code units instead and encode them
// as standard UTF-8.
#pragma once

#include <jni.h>

#include <cstddef>
#include <string>

// Encodes UTF-16 code units as UTF-8. A surrogate pair becomes one four-byte sequence; a
// surrogate without its partner becomes U+FFFD.
std::string utf8FromUtf16(const char16_t* units, size_t count);

// The Java string as UTF-8; empty for null. Leaves no local reference and no exception behind
// (an OutOfMemoryError while reading the characters is cleared and gives "").
std::string utf8FromJava(JNIEnv* env, jstring text);
