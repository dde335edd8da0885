#include "LibraryFeature/LibraryWorkspace.h"

#include <IntegrationKit/FileReveal.h>

namespace LibraryFeature {

LibraryWorkspace LibraryWorkspace::live()
{
    return {[](const std::filesystem::path& item) { IntegrationKit::revealInFiles(item); }};
}

} // namespace LibraryFeature
