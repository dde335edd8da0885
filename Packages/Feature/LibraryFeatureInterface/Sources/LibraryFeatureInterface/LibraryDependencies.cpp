/*
 * Supplies the destructor and a default listing(): an empty function, to be tested before it is
 * called.
 */
#include "LibraryFeatureInterface/LibraryDependencies.h"

namespace LibraryFeatureInterface {

LibraryDependencies::~LibraryDependencies() = default;

std::function<AsyncKit::AsyncStream<LibraryListing>()> LibraryDependencies::listing() const
{
    return {};
}

} // namespace LibraryFeatureInterface
