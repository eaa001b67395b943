// Standard base64 (RFC 4648 alphabet, "=" padding), as used by property-list <data> values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decodes text into out. Whitespace (space, tab, CR, LF) anywhere is skipped, so wrapped lines
// read fine; padding may be left off. Any other character outside the alphabet, a "=" before
// the end, data after the padding, or a lone trailing character makes it return false with out
// empty and error set to a reason naming the offending position ("bad character '%' at 17").
bool decodeBase64(std::string_view text, std::vector<uint8_t>& out, std::string* error = nullptr);

// Padded, no line breaks.
std::string encodeBase64(const uint8_t* data, size_t size);
inline std::string encodeBase64(const std::vector<uint8_t>& data) {
    return encodeBase64(data.data(), data.size());
}

}  // namespace engine
