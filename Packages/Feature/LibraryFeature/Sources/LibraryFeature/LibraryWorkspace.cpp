/*
 * Fills the workspace's `reveal` with a stateless call into DesignKit.
 */
#include "LibraryFeature/LibraryWorkspace.h"

#include <DesignKit/FileReveal.h>

namespace LibraryFeature {

LibraryWorkspace LibraryWorkspace::live()
{
    return {[](const std::filesystem::path& item) { DesignKit::revealInFiles(item); }};
}

} // namespace LibraryFeature
