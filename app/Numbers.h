// The numbers of the command line and of scripts, read strictly: plain decimal only, so that no
// typo, overflow or foreign notation turns silently into some other number. No hexadecimal, no
// exponent, no '+', no spaces, no "inf" or "nan"; a '-' only where negative numbers are allowed.
#pragma once

#include <optional>
#include <string>

namespace runner {

// A whole number from lo to hi ("0042" is 42), or nothing.
std::optional<long long> parseWholeNumber(const std::string& text, long long lo, long long hi);

// A decimal number such as "12", "-3.5" or ".25", from lo to hi, or nothing.
std::optional<double> parseDecimal(const std::string& text, double lo, double hi);

}  // namespace runner
