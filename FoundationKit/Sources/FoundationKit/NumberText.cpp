/*
 * Turns numbers into text and back through std::to_chars and std::from_chars, which never consult
 * the locale. Readers accept a text only when parsing succeeds and stops exactly at its end. The
 * percent functions deal with non-finite input before any conversion to an integer, because
 * converting such a value is undefined.
 */
#include "FoundationKit/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace FoundationKit {

std::string shortestText(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace {

// Stays in the caller's type: a float widened to double first would print the extra digits needed
// to tell doubles apart.
template <typename Number> std::string withDecimal(Number value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // 2 prints as "2" and becomes "2.0"; "1e+300" is left alone, and the finite check keeps "inf"
    // from becoming "inf.0".
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

} // namespace

std::string decimalText(double value) { return withDecimal(value); }

std::string decimalText(float value) { return withDecimal(value); }

std::string fixedText(double value, int decimals)
{
    if (decimals < 0) decimals = 0;
    // The largest double has 309 digits before the point, so 350 leaves room for those, a sign and
    // the point, with the decimals added on top.
    std::string text(std::isfinite(value) ? 350 + static_cast<std::size_t>(decimals) : 16, '\0');
    auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc{}) return shortestText(value);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return text;
}

int wholePercent(double fraction)
{
    if (!std::isfinite(fraction)) return 0;
    const double held = std::clamp(fraction, 0.0, 1.0);
    return static_cast<int>(std::trunc(held * 100 + 1e-9));
}

std::int64_t roundedPercent(double fraction)
{
    if (!std::isfinite(fraction)) return 0;
    const double percent = std::round(fraction * 100);
    // 2^63 is exact as a double; at or past either end it saturates rather than convert.
    constexpr double limit = 9223372036854775808.0;
    if (percent >= limit) return std::numeric_limits<std::int64_t>::max();
    // Strictly below, unlike the upper test: -2^63 itself fits the integer, while +2^63 is one
    // past its maximum.
    if (percent < -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(percent);
}

std::optional<double> readNumber(std::string_view text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc{} || result.ptr != end) return std::nullopt;
    // "nan" and "inf" read, but no caller can place anything at such a number.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> readWholeNumber(std::string_view text, bool signPlus)
{
    // With "+-5" the plus is kept, so the parse fails; dropping it would let the text read as -5.
    // A lone "+" fails too.
    if (signPlus && text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc{} || result.ptr != end) return std::nullopt;
    return value;
}

} // namespace FoundationKit
