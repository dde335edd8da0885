#pragma once

#include <string_view>

namespace FoundationKit {

// A file name read from a document names one entry inside a known folder, never a path:
// not empty, not "." or "..", no "/" and no NUL.
bool isPlainFileName(std::string_view name);

} // namespace FoundationKit
