#pragma once

#include <string>

namespace EditorFeature {

// A number in log lines: the shortest text that reads back to it, whole numbers keeping one zero decimal
// ("3.0", "120.0", "0.25").
std::string decimalText(double value);

} // namespace EditorFeature
