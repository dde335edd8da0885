#pragma once

#include <string>

namespace FoundationKit {

// Numbers as text, always in the C locale's form whatever the user's locale or Qt has set.

// The shortest text that reads back to the same double ("0.1", "60", "1e+300").
std::string shortestText(double value);

// Fixed decimals with C rounding of the exact binary value: fixedText(2.5, 0) is "2", fixedText(0.125, 2) is "0.12".
std::string fixedText(double value, int decimals);

} // namespace FoundationKit
