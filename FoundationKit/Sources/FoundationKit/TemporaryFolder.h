#pragma once

#include <filesystem>

namespace FoundationKit {

// The process's own temporary folder: made on first use, readable by the user alone, under the system's
// temporary folder ($TMPDIR, else /tmp) with a name nobody else can take, and removed with everything in it
// when the process ends normally. Files that belong to no document (camera clips not yet attached) go here,
// never under guessable names in the shared folder. Any thread; throws std::filesystem::filesystem_error when
// the folder cannot be made.
std::filesystem::path temporaryFolder();

} // namespace FoundationKit
