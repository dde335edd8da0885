#include "LibraryFeatureInterface/LibraryDependencies.h"

namespace LibraryFeatureInterface {

LibraryDependencies::~LibraryDependencies() = default;

} // namespace LibraryFeatureInterface
