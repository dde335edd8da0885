#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace FoundationKit {

// Numbers as text, always in the C locale's form whatever the user's locale or Qt has set.

// The shortest text that reads back to the same double ("0.1", "60", "1e+300").
std::string shortestText(double value);

// The shortest text that reads back to the same number, with a decimal when it has no exponent: "2.0", "0.0",
// "-0.5", "1e+300"; "nan" and "inf" stay as they are. The float form reads back as the same float ("59.94006").
std::string decimalText(double value);
std::string decimalText(float value);

// Fixed decimals with C rounding of the exact binary value: fixedText(2.5, 0) is "2", fixedText(0.125, 2) is "0.12".
std::string fixedText(double value, int decimals);

// A fraction as whole percent, truncated: held to 0...1 first (anything not finite is 0), and a hair added
// before truncating so that 0.29, whose product is 28.999999999999996, reads 29.
int wholePercent(double fraction);

// A fraction as whole percent, rounded with halves away from zero (0.005 reads 1, 0.004 reads 0, 1.234 reads
// 123); not held to 0...1, anything not finite is 0, and past a 64-bit integer it saturates.
std::int64_t roundedPercent(double fraction);

// The whole text read as a number ("2", "-0.5", "1e3"), or none when any of it is not part of the number.
// A leading "+" is not part of a number here, and neither "nan", "inf" nor one too large for a double reads.
std::optional<double> readNumber(std::string_view text);

// The whole text read as a decimal 64-bit integer, or none; a leading "+" only when `signPlus` allows it
// ("-" always reads).
std::optional<std::int64_t> readWholeNumber(std::string_view text, bool signPlus = false);

} // namespace FoundationKit
