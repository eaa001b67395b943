#include "app/Numbers.h"

#include <cstdlib>

namespace runner {

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

std::optional<long long> parseWholeNumber(const std::string& text, long long lo, long long hi) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        if (lo >= 0) return std::nullopt;
        i = 1;
    }
    if (i == text.size()) return std::nullopt;
    // Accumulated as a magnitude that stops growing past the range, so a hundred digits never
    // wrap round into a number inside it.
    const unsigned long long limit = negative ? static_cast<unsigned long long>(-(lo + 1)) + 1
                                              : static_cast<unsigned long long>(hi);
    unsigned long long value = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) return std::nullopt;
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (value > (limit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    const long long result =
        negative ? -static_cast<long long>(value - 1) - 1 : static_cast<long long>(value);
    if (result < lo || result > hi) return std::nullopt;
    return result;
}

std::optional<double> parseDecimal(const std::string& text, double lo, double hi) {
    size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    size_t digits = 0;
    bool point = false;
    for (size_t k = i; k < text.size(); ++k) {
        if (isDigit(text[k])) {
            ++digits;
        } else if (text[k] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // A decimal point needs a digit beside it; a thousand digits are no one's number.
    if (digits == 0 || text.size() > 40) return std::nullopt;
    const double value = std::strtod(text.c_str(), nullptr);
    if (!(value >= lo && value <= hi)) return std::nullopt;
    return value;
}

}  // namespace runner
